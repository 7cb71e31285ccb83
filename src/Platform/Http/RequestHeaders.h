#pragma once

// The request headers of one transfer, in the order they go out: first a block
// shared with other requests, then the request's own.
//
//   auto block = std::make_shared<const SharedHeaders>(HeaderList{{"Authorization", "Bearer ..."}});
//   RequestHeaders headers;
//   headers.SetShared(block);                 // held, not copied
//   headers.Set("RequestId", id);             // the request's own
//   headers.All();                            // {Authorization, RequestId}
//
// A block is made once for headers that many requests send alike (a bearer token,
// the client's identity) and never changes, so a transport can tell by its address
// that it already holds the block's lines. Setting a name the block holds copies
// the block into the request first, so the block stays as it was. Plain values:
// whoever owns the request owns its headers; a block may be shared across threads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Palquin::Platform::Http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Why a header cannot go on the wire (an empty name; a name holding ':', a space or
// a line break; a value holding a line break), or empty when it can.
std::string HeaderProblem(std::string_view name, std::string_view value);
// The same names (exactly, case included) in the same order.
bool SameHeaderNames(const HeaderList& a, const HeaderList& b);

class SharedHeaders {
public:
    // A name given twice (ignoring case) keeps its first place and its last value.
    explicit SharedHeaders(HeaderList headers);

    const HeaderList& list() const { return list_; }
    // The first header's HeaderProblem, or empty when all can go on the wire.
    const std::string& problem() const { return problem_; }

private:
    HeaderList list_;
    std::string problem_;
};
using SharedHeadersPtr = std::shared_ptr<const SharedHeaders>;

class RequestHeaders {
public:
    // Replaces a header of the same name (ignoring case) where it stands, else appends.
    void Set(std::string_view name, std::string value);
    // The same as Set for each of the block's headers in order. The block is held
    // instead of copied when this holds nothing of its own and either no block or
    // one with exactly the same names in the same order.
    void SetShared(SharedHeadersPtr block);

    std::optional<std::string_view> Find(std::string_view name) const;
    bool empty() const { return !shared_ && own_.empty(); }
    // The first HeaderProblem, the block's before the request's own, or empty when
    // every header can go on the wire.
    std::string Problem() const;

    // The two parts, for transports: the block (may be null), then the request's own.
    const SharedHeadersPtr& shared() const { return shared_; }
    const HeaderList& own() const { return own_; }
    // Everything in order; built on demand while a block is held.
    const HeaderList& All() const;

private:
    void Unshare();

    SharedHeadersPtr shared_;
    HeaderList own_;
    mutable HeaderList all_;
    mutable bool allBuilt_ = false;
};

}  // namespace Palquin::Platform::Http
