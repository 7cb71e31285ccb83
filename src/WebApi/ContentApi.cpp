#include "WebApi/ContentApi.h"

#include <unicode/ustring.h>

#include <stdexcept>

namespace Palquin::WebApi {

using namespace Models::Contents;

namespace {

// The server counts UTF-16 code units. Invalid UTF-8 counts one unit per
// replaced sequence; a missing text counts as empty.
std::int32_t Utf16Length(const Models::Text& text) {
    if (!text || text->empty()) return 0;
    std::int32_t length = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(nullptr, 0, &length, text->data(), static_cast<std::int32_t>(text->size()), 0xFFFD, nullptr,
                         &error);
    return length;
}

void CheckLength(const Models::Text& text, std::int32_t limit, const char* message) {
    if (Utf16Length(text) > limit) throw std::invalid_argument(message);
}

}  // namespace

Routine ContentApi::AddInformativeGame(AddInformativeGameApiInput input, ApiCallback<> callback) {
    CheckLength(input.choiceA, 100, "choiceA max length is 100");
    CheckLength(input.choiceB, 100, "choiceB max length is 100");
    CheckLength(input.choiceC, 100, "choiceC max length is 100");
    CheckLength(input.choiceD, 100, "choiceD max length is 100");
    CheckLength(input.question, 300, "question max length is 300");
    co_await Post("Contents/AddTriviaQuestion", std::move(input), Replayed::Yes, std::move(callback));
}

Routine ContentApi::ReportTriviaQuestion(ReportInformativeGameApiInput input, ApiCallback<> callback) {
    return Post("Supports/ReportTriviaQuestion", std::move(input), Replayed::Yes, std::move(callback));
}

Routine ContentApi::GetInformativeGames(ApiCallback<std::vector<InformativeGameApiOutput>> callback) {
    return Get<std::vector<InformativeGameApiOutput>>("Contents/GetTriviaQuestions", {}, Replayed::No,
                                                      std::move(callback));
}

}  // namespace Palquin::WebApi
