#pragma once

// A reply whose model holds one long array (the game data's matches: megabytes for a
// long history) read with the array's elements on several threads, for the background
// decode of large replies (ApiClient). The answer is the one ClassifyModel gives for the
// same outcome: a scan of the text's structure finds the array, the envelope is read with
// the array left empty and the elements are read one by one, in shares side by side;
// wherever that could differ from reading the whole text (an error anywhere, a null
// element, a member met twice, very deep nesting, a key with an escape) the whole text
// is read as ClassifyModel reads it.
//
// A model declares its long array by a specialization beside it:
//
//   template <> struct LongArrayOf<GameDataApiOutput> {
//       static constexpr auto member = &GameDataApiOutput::games;
//       static constexpr std::string_view name = "games";
//   };
//
// Any thread; the shares run on threads of their own (Platform/Engine/Shares.h).

#include "Core/Json/JsonCodec.h"
#include "Platform/Engine/Shares.h"
#include "WebApi/Infrastructure/LongArray.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Palquin::WebApi::Infrastructure {

template <typename M, typename = void>
inline constexpr bool HasLongArray = false;
template <typename M>
inline constexpr bool HasLongArray<M, std::void_t<decltype(LongArrayOf<M>::member)>> = true;

// Where the array `name` of the envelope's model lies in `body`: its brackets and the
// start of each element's text. Found only when the body is one JSON object with one
// member "model" (any letter case) holding an object with one member `name` holding an
// array of at least one element; the scan checks the structure, not the values.
struct LongArraySpan {
    std::size_t open = 0;   // the '['
    std::size_t close = 0;  // the ']'
    std::vector<std::size_t> starts;
    // Element i's text (without the comma after it).
    std::string_view Element(std::string_view body, std::size_t i) const {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : close;
        return body.substr(starts[i], end - starts[i]);
    }
};
std::optional<LongArraySpan> FindLongArray(std::string_view body, std::string_view name);

// A text still arriving, for a scan that follows it: `more(had)` waits until more than
// `had` characters are in (or all of them) and answers what is in so far, where it
// was before; an answer with no more that has not ended stops the scan.
struct TextSoFar {
    std::string_view bytes;
    bool ended = false;
};
using MoreText = std::function<TextSoFar(std::size_t had)>;
// A scan made ahead of the reading (while the text arrived): its answer for `text`,
// which is null when the scan gave none.
struct ScannedLongArray {
    std::string_view text;
    std::optional<LongArraySpan> span;
};
// The same scan over a text while it arrives, which returns once all of it is in: the
// answer for that text, or none (a null text) when the scan was stopped or the text
// moved.
ScannedLongArray FindLongArray(const MoreText& more, std::string_view name);

// Fewer elements than this are read with the rest of the text.
inline constexpr std::size_t kLongArrayElements = 64;

// `inShares`, when given, is set to whether the elements were read side by side;
// `scanned`, a scan of the very same text made ahead, saves scanning it here.
template <typename M>
HttpResponse<M> ClassifyLongModel(const TransferOutcome& outcome, bool* inShares = nullptr,
                                  const ScannedLongArray* scanned = nullptr) {
    if (inShares) *inShares = false;
    if constexpr (!HasLongArray<M>) {
        return ClassifyModel<M>(outcome);
    } else {
        using Array = std::remove_cvref_t<decltype(std::declval<M&>().*LongArrayOf<M>::member)>;
        using Element = typename Array::value_type::value_type;
        if (!outcome.body) return ClassifyModel<M>(outcome);
        const std::string_view body = *outcome.body;
        const bool same = scanned && scanned->text.data() == body.data() && scanned->text.size() == body.size();
        std::optional<LongArraySpan> span = same ? scanned->span : FindLongArray(body, LongArrayOf<M>::name);
        if (!span || span->starts.size() < kLongArrayElements) return ClassifyModel<M>(outcome);

        // The envelope with the array empty; no model, or none with the array, is the
        // whole text's to tell.
        std::string envelope;
        envelope.reserve(span->open + 1 + body.size() - span->close);
        envelope.append(body.substr(0, span->open + 1));
        envelope.append(body.substr(span->close));
        TransferOutcome shell = outcome;
        shell.body = std::string_view(envelope);
        HttpResponse<M> response = ClassifyModel<M>(shell);
        if (!response.payload || !((*response.payload).*LongArrayOf<M>::member)) return ClassifyModel<M>(outcome);

        // The elements in shares of about equal text, read side by side.
        const std::size_t count = span->starts.size();
        const std::size_t shares = std::min(Platform::Engine::WorkerShares(), count / (kLongArrayElements / 2));
        std::vector<std::size_t> firsts{0};
        for (std::size_t k = 1; k < shares; ++k) {
            const std::size_t at = span->open + (span->close - span->open) * k / shares;
            std::size_t i = firsts.back();
            while (i < count && span->starts[i] < at) ++i;
            if (i > firsts.back() && i < count) firsts.push_back(i);
        }
        firsts.push_back(count);
        std::vector<Element> elements(count);
        std::vector<char> read(firsts.size() - 1, 0);
        Platform::Engine::RunShares(read.size(), [&](std::size_t k) {
            try {
                for (std::size_t i = firsts[k]; i < firsts[k + 1]; ++i) {
                    std::optional<Element> element = Core::Json::Read<Element>(span->Element(body, i));
                    if (!element) return;  // null, which the array's own reading judges
                    elements[i] = std::move(*element);
                }
                read[k] = 1;
            } catch (...) {
            }
        });
        for (char ok : read)
            if (!ok) return ClassifyModel<M>(outcome);
        ((*response.payload).*LongArrayOf<M>::member) = std::move(elements);
        if (inShares) *inShares = true;
        return response;
    }
}

}  // namespace Palquin::WebApi::Infrastructure
