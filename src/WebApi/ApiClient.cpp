/*
 * Holds the out-of-line parts of QueryPairs: moving its strings to another object and writing the
 * pairs onto a URL. Both branch on the mode, which tells what the raw storage currently contains.
 */
#include "WebApi/ApiClient.h"

namespace Palquin::WebApi {

void QueryPairs::MoveTextsFrom(QueryPairs& other) noexcept {
    if (mode_ == Mode::List) {
        ::new (static_cast<void*>(storage_)) std::vector<std::string>(std::move(other.list()));
        return;
    }
    // The move constructor has already copied the count, but Emplace uses it as the next slot
    // index, so it must restart at zero or the strings would land past their places.
    count_ = 0;
    for (std::size_t i = 0; i < other.count_; ++i) Emplace(std::move(other.texts()[i]));
}

std::string QueryPairs::AppendTo(std::string url) const {
    switch (mode_) {
        case Mode::Texts:
            return Infrastructure::AppendQuery(std::move(url), std::span<const std::string>(texts(), count_));
        case Mode::List: return Infrastructure::AppendQuery(std::move(url), list());
        case Mode::Kept: break;
    }
    if (count_ == 0) return url;
    // The kept items as the texts they stand for, made on the stack for this once.
    struct Made {
        alignas(std::string) unsigned char bytes[kInPlace * sizeof(std::string)];
        std::size_t count = 0;
        std::string* first() { return std::launder(reinterpret_cast<std::string*>(bytes)); }
        void* next() { return bytes + count * sizeof(std::string); }
        ~Made() {
            for (std::size_t i = 0; i < count; ++i) std::destroy_at(first() + i);
        }
    } made;
    for (std::size_t i = 0; i < count_; ++i) {
        const KeptItem& item = kept()[i];
        if (item.size != kNumber) {
            ::new (made.next()) std::string(item.text, item.size);
        } else {
            ::new (made.next()) std::string(DecimalText(item.value, item.negative));
        }
        // Counted only once the string exists, so if making the third one throws, the destructor
        // destroys just the first two.
        ++made.count;
    }
    return Infrastructure::AppendQuery(std::move(url), std::span<const std::string>(made.first(), made.count));
}

}  // namespace Palquin::WebApi
