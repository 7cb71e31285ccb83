#include "Services/Infrastructure/FailureText.h"

#include <stdexcept>

namespace Palquin::Services::Infrastructure {

namespace {

bool IsBlank(const std::optional<std::string>& text) {
    if (!text) return true;
    for (char c : *text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    }
    return true;
}

}  // namespace

std::string FailureText(const ServiceResponse<>& r) {
    if (r.isSucceeded) throw std::invalid_argument("A succeeded response has no failure text.");
    if (r.isNetworkError) return r.isInternetNotReachable ? FailureTexts::NoInternet : FailureTexts::ServerUnreachable;
    if (r.httpStatusCode == 503) return FailureTexts::ServerUnavailable;
    // A message is shown only when the server wrote it (its envelope's code was not
    // Ok); the classification's own texts are English, for the log alone.
    if (r.isHttpError) {
        if (r.isServiceError && r.resultCode == ApiResultCode::Error && !IsBlank(r.errorMessage))
            return *r.errorMessage;
        return FailureTexts::SomethingWentWrong;
    }
    if (r.isServiceError && r.resultCode == ApiResultCode::ServerStopped && !IsBlank(r.errorMessage))
        return *r.errorMessage;
    return FailureTexts::SomethingWentWrong;
}

}  // namespace Palquin::Services::Infrastructure
