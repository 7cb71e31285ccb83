#include "Core/Json/JsonStream.h"

#include "Core/Json/JsonCodec.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string.hpp>

#include <new>
#include <string>
#include <type_traits>

namespace Palquin::Core::Json::Detail {

namespace {

// Objects and arrays open at once; deeper text (which no model reaches) is left
// to the tree reader and its own limit.
constexpr std::size_t kMaxFrames = 48;

class Handler {
public:
    // The tree parser's limits, so the same texts are refused.
    static constexpr std::size_t max_object_size = boost::json::object::max_size();
    static constexpr std::size_t max_array_size = boost::json::array::max_size();
    static constexpr std::size_t max_key_size = boost::json::string::max_size();
    static constexpr std::size_t max_string_size = boost::json::string::max_size();

    explicit Handler(Slot root) : root_(root) {}

    bool on_document_begin(boost::system::error_code&) { return true; }
    bool on_document_end(boost::system::error_code&) { return true; }

    bool on_object_begin(boost::system::error_code& ec) { return Open(false, ec); }
    bool on_object_end(std::size_t, boost::system::error_code&) { return Close(); }
    bool on_array_begin(boost::system::error_code& ec) { return Open(true, ec); }
    bool on_array_end(std::size_t, boost::system::error_code&) { return Close(); }

    bool on_key_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        if (skip_ == 0) AppendPart(s);
        return true;
    }
    bool on_key(boost::json::string_view s, std::size_t, boost::system::error_code& ec) {
        if (skip_ > 0) return true;
        const std::string_view key = Whole(s);
        StreamFrame& frame = Frame(depth_ - 1);
        try {
            frame.key(frame, key);
        } catch (...) {
            return Fail(ec);
        }
        return true;
    }

    bool on_string_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        if (skip_ == 0) AppendPart(s);
        return true;
    }
    bool on_string(boost::json::string_view s, std::size_t, boost::system::error_code& ec) {
        if (skip_ > 0) return true;
        return Put(Scalar::String(Whole(s)), ec);
    }

    bool on_number_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_int64(std::int64_t i, boost::json::string_view, boost::system::error_code& ec) {
        return skip_ > 0 || Put(Scalar::Int64(i), ec);
    }
    bool on_uint64(std::uint64_t u, boost::json::string_view, boost::system::error_code& ec) {
        return skip_ > 0 || Put(Scalar::Uint64(u), ec);
    }
    bool on_double(double d, boost::json::string_view, boost::system::error_code& ec) {
        return skip_ > 0 || Put(Scalar::Double(d), ec);
    }
    bool on_bool(bool b, boost::system::error_code& ec) { return skip_ > 0 || Put(Scalar::Bool(b), ec); }
    bool on_null(boost::system::error_code& ec) {
        if (skip_ > 0) return true;
        try {
            (void)Take();  // an array's element is still made; the value stays as it is
        } catch (...) {
            return Fail(ec);
        }
        return true;
    }

    bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

private:
    // Where the value now starting goes.
    Slot Take() {
        if (depth_ == 0) {
            Slot root = root_;
            root_ = {};
            return root;
        }
        StreamFrame& frame = Frame(depth_ - 1);
        if (frame.element) frame.element(frame);
        Slot next = frame.next;
        frame.next = {};
        return next;
    }

    bool Put(const Scalar& value, boost::system::error_code& ec) {
        try {
            const Slot slot = Take();
            if (slot.ops) slot.ops->scalar(slot.target, value);
        } catch (...) {
            return Fail(ec);
        }
        return true;
    }

    bool Open(bool array, boost::system::error_code& ec) {
        if (skip_ > 0) {
            ++skip_;
            return true;
        }
        try {
            const Slot slot = Take();
            if (!slot.ops) {
                skip_ = 1;
                return true;
            }
            if (depth_ == kMaxFrames) return Fail(ec);
            // Frames are made as they open: a short reply touches only the few it uses.
            StreamFrame& frame = *new (&frames_[depth_]) StreamFrame{};
            frame.more = &more_;
            frame.moreBase = more_.size();
            slot.ops->open(slot.target, frame, array);
            ++depth_;
        } catch (...) {
            return Fail(ec);
        }
        return true;
    }

    bool Close() {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        --depth_;
        more_.resize(Frame(depth_).moreBase);
        return true;
    }

    void AppendPart(boost::json::string_view s) { part_.append(s.data(), s.size()); }

    // The whole key or string: the last part joined to the earlier ones, if any.
    std::string_view Whole(boost::json::string_view last) {
        if (part_.empty()) return {last.data(), last.size()};
        part_.append(last.data(), last.size());
        whole_.swap(part_);
        part_.clear();
        return whole_;
    }

    StreamFrame& Frame(std::size_t index) { return *std::launder(reinterpret_cast<StreamFrame*>(&frames_[index])); }

    static bool Fail(boost::system::error_code& ec) {
        ec = boost::json::error::exception;
        return false;
    }

    Slot root_;
    std::size_t depth_ = 0;
    std::size_t skip_ = 0;  // levels of a skipped container still open
    static_assert(std::is_trivially_destructible_v<StreamFrame>);
    struct FrameStorage {
        alignas(StreamFrame) unsigned char bytes[sizeof(StreamFrame)];
    };
    FrameStorage frames_[kMaxFrames];
    std::vector<std::uint64_t> more_;
    std::string part_;
    std::string whole_;
};

}  // namespace

bool StreamRead(std::string_view text, Slot root) {
    boost::json::basic_parser<Handler> parser(ParseOptions(), root);
    boost::system::error_code ec;
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    return !ec && used == text.size() && parser.done();
}

}  // namespace Palquin::Core::Json::Detail
