/*
 * Keeps a request's headers in two parts, a block held by pointer and a list of its own, and
 * merges them when they can no longer stay apart. SetIn does the writing, replacing by name
 * without regard to case or else appending, so a name stands once in a list. Set and SetShared
 * fold the block into the own list through Unshare when they must, and both mark the joined copy
 * that All() caches as stale.
 */
#include "Platform/Http/RequestHeaders.h"

#include "Platform/Text/Ascii.h"

#include <tuple>

namespace Palquin::Platform::Http {

namespace {

using Text::EqualsIgnoreCase;

HeaderList::iterator FindIn(HeaderList& list, std::string_view name) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (EqualsIgnoreCase(it->first, name)) return it;
    return list.end();
}

void SetIn(HeaderList& list, std::string_view name, std::string&& value) {
    if (auto it = FindIn(list, name); it != list.end()) {
        it->second = std::move(value);
        return;
    }
    // A request carries a handful of headers (the hook's three, the pending slot's two).
    if (list.empty()) list.reserve(6);
    list.emplace_back(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(std::move(value)));
}

}  // namespace

bool SameHeaderNames(const HeaderList& a, const HeaderList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first) return false;
    return true;
}

std::string HeaderProblem(std::string_view name, std::string_view value) {
    if (name.empty()) return "Header name is empty";
    if (Text::HasLineBreakOrNul(name) || name.find(':') != std::string_view::npos ||
        name.find(' ') != std::string_view::npos)
        return "Header name \"" + std::string(name) + "\" is not a valid header name";
    if (Text::HasLineBreakOrNul(value)) return "Header value of \"" + std::string(name) + "\" holds a line break";
    return {};
}

SharedHeaders::SharedHeaders(HeaderList headers) {
    for (auto& [name, value] : headers) SetIn(list_, name, std::move(value));
    for (const auto& [name, value] : list_) {
        problem_ = HeaderProblem(name, value);
        if (!problem_.empty()) break;
    }
}

// Puts the block's headers before the request's own, which keeps the order All() gave, and copies
// them because other requests may hold the block. Plain appending is enough, as no name is in both
// parts.
void RequestHeaders::Unshare() {
    if (!shared_) return;
    HeaderList merged = shared_->list();
    merged.reserve(merged.size() + own_.size() + 2);
    for (auto& header : own_) merged.push_back(std::move(header));
    own_ = std::move(merged);
    shared_.reset();
}

void RequestHeaders::Set(std::string_view name, std::string value) {
    allBuilt_ = false;
    if (shared_) {
        bool inBlock = false;
        for (const auto& [n, v] : shared_->list()) inBlock |= EqualsIgnoreCase(n, name);
        // Without this the name would be appended to own_ and stand in both parts. With a block
        // {A, B} and own {C}, setting b gives own {A, B, C} with B's new value in its old place.
        if (inBlock) Unshare();
    }
    SetIn(own_, name, std::move(value));
}

void RequestHeaders::SetShared(SharedHeadersPtr block) {
    if (!block) return;
    allBuilt_ = false;
    // Swapping the pointer equals setting header by header only if the names match exactly: SetIn
    // keeps the old spelling, so a block {a} followed by {A} has to be merged to stay a.
    if (own_.empty() && (!shared_ || shared_ == block || SameHeaderNames(shared_->list(), block->list()))) {
        shared_ = std::move(block);
        return;
    }
    Unshare();
    for (const auto& [name, value] : block->list()) SetIn(own_, name, std::string(value));
}

// The view points into the stored value, so it must not be used after the headers change.
std::optional<std::string_view> RequestHeaders::Find(std::string_view name) const {
    // A name is never in both parts: setting a block's name unshares it.
    for (const auto& [n, v] : own_)
        if (EqualsIgnoreCase(n, name)) return std::string_view(v);
    if (shared_)
        for (const auto& [n, v] : shared_->list())
            if (EqualsIgnoreCase(n, name)) return std::string_view(v);
    return std::nullopt;
}

std::string RequestHeaders::Problem() const {
    if (shared_ && !shared_->problem().empty()) return shared_->problem();
    for (const auto& [name, value] : own_)
        if (std::string problem = HeaderProblem(name, value); !problem.empty()) return problem;
    return {};
}

const HeaderList& RequestHeaders::All() const {
    if (!shared_) return own_;
    if (!allBuilt_) {
        all_ = shared_->list();
        all_.insert(all_.end(), own_.begin(), own_.end());
        allBuilt_ = true;
    }
    return all_;
}

}  // namespace Palquin::Platform::Http
