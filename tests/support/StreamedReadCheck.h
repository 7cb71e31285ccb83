#pragma once

// Checks that the streaming JSON read of a model agrees with the tree read: for
// each text, both give the same model (compared through the writer, which writes
// every member) or the same error, and the streaming read takes the text itself
// exactly when the case says it should.
//
//   using Palquin::Testing::StreamedRead::ExpectSameAsTree;
//   ExpectSameAsTree<Player>({{"a player", R"({"id":1})", Path::Stream}});
//
// Reports through gtest's EXPECT macros, one SCOPED_TRACE per case. Tests only;
// the thread of the calling test.

#include "Core/Json/JsonService.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Palquin::Testing::StreamedRead {

// What one read gave: the model as written, or the error's text.
struct Reading {
    std::optional<std::string> written;
    std::string error;
    bool operator==(const Reading&) const = default;
};
inline void PrintTo(const Reading& r, std::ostream* os) {
    if (!r.error.empty()) *os << "error: " << r.error;
    else *os << (r.written ? *r.written : std::string("nothing"));
}

template <class Read>
Reading Capture(Read&& read) {
    Reading r;
    try {
        if (auto model = read()) r.written = Core::Json::Write(*model);
    } catch (const Core::Json::JsonError& e) {
        r.error = e.what();
    }
    return r;
}

enum class Path { Stream, Tree };

struct Case {
    const char* name;
    std::string text;
    Path path;  // the way the read is expected to take
};

template <class T>
void ExpectSameAsTree(const std::vector<Case>& cases) {
    namespace Json = Core::Json;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading tree = Capture([&] { return Json::Detail::ReadThroughTree<T>(c.text); });
        const Reading read = Capture([&] { return Json::Read<T>(c.text); });
        EXPECT_EQ(read, tree);
        std::optional<T> streamed;
        const bool took = Json::Detail::ReadStreamed(c.text, streamed);
        EXPECT_EQ(took, c.path == Path::Stream);
        if (took) {
            EXPECT_EQ(Capture([&] { return streamed; }), tree);
        }
    }
}

}  // namespace Palquin::Testing::StreamedRead
