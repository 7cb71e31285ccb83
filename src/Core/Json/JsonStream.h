#pragma once

// The streaming side of the JSON reader: the text is parsed event by event and each
// value is written straight into its place in the model, with no parsed tree between.
// The rules are the tree reader's (JsonCodec.h), and so are the results: where the
// streaming read meets anything whose tree result it does not reproduce (an error, a
// member met twice, a raw JSON member holding a container, very deep nesting), it
// stops and the caller reads the text again through the tree.
//
// A destination is a Slot: the address of a value and the operations of its type
// (StreamOps<T> in JsonCodec.h makes them). This header is light on purpose: the
// reply classifier takes slots from its callers.

#include <boost/json/kind.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Palquin::Core::Json::Detail {

// One scalar as the parser reports it, with the accessors of boost::json::value the
// scalar readers use, so one reader serves both sides.
class Scalar {
public:
    static Scalar Int64(std::int64_t value) {
        Scalar s(boost::json::kind::int64);
        s.int64_ = value;
        return s;
    }
    static Scalar Uint64(std::uint64_t value) {
        Scalar s(boost::json::kind::uint64);
        s.uint64_ = value;
        return s;
    }
    static Scalar Double(double value) {
        Scalar s(boost::json::kind::double_);
        s.double_ = value;
        return s;
    }
    static Scalar Bool(bool value) {
        Scalar s(boost::json::kind::bool_);
        s.bool_ = value;
        return s;
    }
    static Scalar String(std::string_view value) {
        Scalar s(boost::json::kind::string);
        s.string_ = value;
        return s;
    }

    boost::json::kind kind() const { return kind_; }
    bool is_null() const { return false; }
    bool is_string() const { return kind_ == boost::json::kind::string; }
    std::int64_t get_int64() const { return int64_; }
    std::uint64_t get_uint64() const { return uint64_; }
    double get_double() const { return double_; }
    bool get_bool() const { return bool_; }
    std::string_view get_string() const { return string_; }

private:
    explicit Scalar(boost::json::kind kind) : kind_(kind) {}
    boost::json::kind kind_;
    union {
        std::int64_t int64_ = 0;
        std::uint64_t uint64_;
        double double_;
        bool bool_;
    };
    std::string_view string_;
};

struct StreamFrame;

// The operations of one destination type. Both throw (JsonError or StreamFallback)
// where the value cannot be read here; the read then falls back to the tree.
struct SlotOps {
    // A scalar (never null: a null keeps the destination as it is).
    void (*scalar)(void* target, const Scalar& value);
    // The start of an object (array == false) or an array: makes `frame` the
    // reader of its members or elements.
    void (*open)(void* target, StreamFrame& frame, bool array);
};

struct Slot {
    void* target = nullptr;
    const SlotOps* ops = nullptr;  // null: the value is skipped
};

// Thrown where the streaming read cannot give the tree reader's result.
struct StreamFallback {};

// One open object or array.
struct StreamFrame {
    void* target = nullptr;
    // An object's member (raw key text): sets `next`, left empty to skip the value.
    void (*key)(StreamFrame& frame, std::string_view key) = nullptr;
    // An array's next element (any value, null included): sets `next`.
    void (*element)(StreamFrame& frame) = nullptr;
    Slot next;
    std::size_t hint = 0;                  // the entry after the last one matched
    std::uint64_t seen = 0;                // entries 0..63 already met
    std::vector<std::uint64_t>* more = nullptr;  // entries from 64 on, for large tables
    std::size_t moreBase = 0;

    // Marks the entry met; a second meeting (an exact duplicate or the same member
    // in another letter case) is left to the tree reader, which keeps the duplicate's
    // first position.
    void Meet(std::size_t index) {
        std::uint64_t& word = index < 64 ? seen : (*more)[moreBase + (index - 64) / 64];
        const std::uint64_t bit = std::uint64_t{1} << (index % 64);
        if (word & bit) [[unlikely]] Fallback();
        word |= bit;
    }
    [[noreturn, gnu::cold, gnu::noinline]] static void Fallback() { throw StreamFallback{}; }
    // Room for the marks of a table of `entries` members (the reader sets `more`
    // and `moreBase` before it opens a frame and gives the room back on its end).
    void Reserve(std::size_t entries) {
        if (entries > 64) more->resize(moreBase + (entries - 64 + 63) / 64, 0);
    }
};

// Reads the whole text into `root` (a null text leaves it untouched). False when
// the text must be read through the tree instead; `root` is then partly written
// and must be discarded.
//
// A small loop reads the plain JSON replies are made of; a text it does not take
// (a far exponent, a long number, an error) is read again from the start by the full
// parser, after `restart` has emptied the root (it may be null only for a root
// that keeps nothing, such as a skipped one).
bool StreamRead(std::string_view text, Slot root, void (*restart)(void* target) = nullptr);

// The two passes of StreamRead apart, for tests. The plain pass gives Read, Tree (a
// destination refused a value: the tree must read it) or Full (the text is the full
// parser's to read); the full parser gives StreamRead's own answer.
enum class PlainOutcome { Read, Tree, Full };
PlainOutcome StreamReadPlain(std::string_view text, Slot root);
bool StreamReadFull(std::string_view text, Slot root);

}  // namespace Palquin::Core::Json::Detail
