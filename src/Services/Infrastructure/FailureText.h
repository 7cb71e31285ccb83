#pragma once

// The text a screen shows for a failed response.
//
//   Prompt(FailureText(response));   // "ارتباط با سرور ممکن نیست", the server's message, ...
//
// First matching rule: network error (unreachable internet or not); HTTP 503;
// another HTTP error (the server's own message only for result code -1 and a
// message that is not blank); any other failure (the server's message only for
// result code 24). A message the classification wrote (English, for the log) is
// never shown: every text here is Persian unless the server wrote it.

#include "Services/Infrastructure/ServiceResponse.h"

#include <string>

namespace Palquin::Services::Infrastructure {

namespace FailureTexts {
inline constexpr const char* NoInternet = "ارتباط با اینترنت نداری";
inline constexpr const char* ServerUnreachable = "ارتباط با سرور ممکن نیست";
inline constexpr const char* ServerUnavailable = "سرور قادر به پاسخگویی نیست";
inline constexpr const char* SomethingWentWrong = "متاسفانه خطایی رخ داده";
}  // namespace FailureTexts

// Throws std::invalid_argument for a succeeded response (a caller's fault).
std::string FailureText(const ServiceResponse<>& response);

}  // namespace Palquin::Services::Infrastructure
