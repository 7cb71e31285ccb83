#pragma once

// The reply envelope every Web API operation answers with:
//   {"code": 0, "message": null, "model": {...}}
// `Result` holds the code and the message; the model goes straight into the
// typed response's `payload` (HttpResponse.h), so a large model is kept once.
// `hasCode` tells whether the reply carried a code at all; it is never read from
// or written to JSON, and assigning `code` sets it. The JSON service reads the
// envelope by its ordinary rules ("code" through the property below).

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/ApiResultCode.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace Palquin::WebApi::Infrastructure {

using Domain::Enums::ApiResultCode;

class Result {
public:
    ApiResultCode code() const { return code_; }
    void code(ApiResultCode value) {
        code_ = value;
        hasCode = true;
    }

    bool hasCode = false;
    std::optional<std::string> message;

    static constexpr auto JsonProperties() {
        return std::make_tuple(Core::Json::Property("code", &Result::code, &Result::code),
                               Core::Json::Property("message", &Result::messageText, &Result::messageText));
    }

private:
    std::optional<std::string> messageText() const { return message; }
    void messageText(std::optional<std::string> value) { message = std::move(value); }

    ApiResultCode code_ = ApiResultCode::Error;
};

}  // namespace Palquin::WebApi::Infrastructure
