#include "Platform/Http/QueryString.h"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

#include <stdexcept>

namespace Palquin::Platform::Http {

std::string EncodeQueryComponent(std::string_view text) {
    return boost::urls::encode(text, boost::urls::unreserved_chars);
}

std::string AppendQuery(std::string url, const std::vector<std::string>& keyValues) {
    if (keyValues.empty()) return url;
    if (keyValues.size() % 2 != 0) throw std::invalid_argument("keyValues has to be even");
    url.push_back('?');
    for (std::size_t i = 0; i < keyValues.size(); i += 2) {
        if (i > 0) url.push_back('&');
        url.append(EncodeQueryComponent(keyValues[i]));
        url.push_back('=');
        url.append(EncodeQueryComponent(keyValues[i + 1]));
    }
    return url;
}

}  // namespace Palquin::Platform::Http
