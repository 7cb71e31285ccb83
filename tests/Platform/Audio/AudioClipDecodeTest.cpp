// Clips from downloaded bytes: the formats recognised and the WAV length.

#include "Platform/Audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace std::string_literals;
using Palquin::Platform::Audio::AudioClip;
using Palquin::Platform::Audio::AudioType;

namespace {

// Appends the value low byte first, the order RIFF uses: the shifts are 0, 8, 16 and 24, and the
// cast keeps the low eight bits, so 16000 (0x3E80) becomes 80 3E 00 00 on any host.
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so a shorter text would be read past its end;
// "fmt " needs its trailing space for this.
void PutText(std::vector<std::uint8_t>& b, const char* text) { b.insert(b.end(), text, text + 4); }

// A PCM WAV of 16-bit samples; `claimed` is the data size its header states.
std::vector<std::uint8_t> Wav(int channels, int rate, std::uint32_t dataBytes, std::uint32_t claimed,
                              bool withList = false) {
    std::vector<std::uint8_t> b;
    PutText(b, "RIFF");
    // The RIFF size stays 0 in each WAV built here, so the decoded cases hold only while Decode
    // accepts that.
    Put32(b, 0);
    PutText(b, "WAVE");
    if (withList) {
        PutText(b, "LIST");
        // The size says 3 but four bytes follow; a reader that skips just three lands on the pad
        // byte and misses "fmt ".
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size, padded
    }
    PutText(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<std::uint16_t>(channels));
    Put32(b, static_cast<std::uint32_t>(rate));
    // Bytes per second, at two bytes a sample: 44100 * 2 * 2 = 176400, so 88200 bytes of stereo
    // last 0.5 seconds.
    Put32(b, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(b, static_cast<std::uint16_t>(channels * 2));
    Put16(b, 16);
    PutText(b, "data");
    Put32(b, claimed);
    // Adds silent samples by the real count, whatever `claimed` says, which lets a case build a
    // file cut short.
    b.resize(b.size() + dataBytes);
    return b;
}

// Takes a std::string because the callers' `s` literals carry their length; a plain char pointer
// would end at the first embedded zero.
std::vector<std::uint8_t> Bytes(std::string text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(AudioClipDecode, RecognisedFormatsBecomeClipsAndOthersDoNot) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool decoded;
        AudioType type;
        double length;
    };
    // The cut-short row has 8000 of 16000 claimed bytes at 16000 a second, hence 0.5. Dropping the
    // last 8 bytes removes the "data" tag and its size. Recognised compressed formats expect
    // length 0.
    const Case cases[] = {
        {"mono wav", Wav(1, 8000, 16000, 16000), true, AudioType::Wav, 1.0},
        {"stereo wav after a list chunk", Wav(2, 44100, 88200, 88200, true), true, AudioType::Wav, 0.5},
        {"wav cut short counts what came", Wav(1, 8000, 8000, 16000), true, AudioType::Wav, 0.5},
        {"wav without data chunk", [] { auto b = Wav(1, 8000, 0, 0); b.resize(b.size() - 8); return b; }(), false,
         AudioType::Unknown, 0},
        {"wav with a zero rate", Wav(1, 0, 100, 100), false, AudioType::Unknown, 0},
        {"wav header alone", Bytes("RIFF\0\0\0\0WAVE"s), false, AudioType::Unknown, 0},
        {"ogg", Bytes("OggS\0\2rest"s), true, AudioType::OggVorbis, 0},
        {"mp3 with a tag", Bytes("ID3\3\0rest"s), true, AudioType::Mpeg, 0},
        {"mp3 frame", {0xFF, 0xFB, 0x90, 0x44}, true, AudioType::Mpeg, 0},
        {"flac", Bytes("fLaC...."s), true, AudioType::Flac, 0},
        {"html error page", Bytes("<html>Not found</html>"s), false, AudioType::Unknown, 0},
        {"empty", {}, false, AudioType::Unknown, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Decode("clip", c.bytes);
        ASSERT_EQ(clip.has_value(), c.decoded);
        // A rejected row ends here, so its type and length are never compared.
        if (!clip) continue;
        EXPECT_EQ(clip->type, c.type);
        EXPECT_NEAR(clip->length, c.length, 1e-9);
        EXPECT_EQ(clip->encoded, c.bytes) << "the bytes are kept";
        EXPECT_EQ(clip->name, "clip");
    }
}
