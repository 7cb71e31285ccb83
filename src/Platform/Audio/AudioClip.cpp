#include "Platform/Audio/AudioClip.h"

#include <cstring>

namespace Palquin::Platform::Audio {

namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

// Walks the RIFF chunks for "fmt " and "data"; a data chunk cut short by the end
// of the file counts what is there.
bool ReadWav(AudioClip& clip) {
    const auto& b = clip.encoded;
    std::uint32_t byteRate = 0;
    std::optional<std::size_t> dataBytes;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = ReadLe32(&b[at + 4]);
        const std::size_t body = at + 8;
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) return false;
            clip.channels = ReadLe16(&b[body + 2]);
            clip.frequency = static_cast<int>(ReadLe32(&b[body + 4]));
            byteRate = ReadLe32(&b[body + 8]);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            dataBytes = std::min<std::size_t>(size, b.size() - body);
            break;
        }
        if (size > b.size() - body) break;
        at = body + size + (size & 1u);
    }
    if (byteRate == 0 || clip.channels <= 0 || clip.frequency <= 0 || !dataBytes) return false;
    clip.length = static_cast<double>(*dataBytes) / byteRate;
    return true;
}

}  // namespace

AudioClipPtr AudioClip::Create(std::string name, double length, int channels, int frequency) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.length = length > 0 ? length : 0;
    clip.channels = channels;
    clip.frequency = frequency;
    return std::make_shared<const AudioClip>(std::move(clip));
}

std::optional<AudioClip> AudioClip::Decode(std::string name, std::vector<std::uint8_t> bytes) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.encoded = std::move(bytes);
    const auto& b = clip.encoded;
    if (StartsWith(b, 0, "RIFF") && StartsWith(b, 8, "WAVE")) {
        clip.type = AudioType::Wav;
        if (!ReadWav(clip)) return std::nullopt;
    } else if (StartsWith(b, 0, "OggS")) {
        clip.type = AudioType::OggVorbis;
    } else if (StartsWith(b, 0, "fLaC")) {
        clip.type = AudioType::Flac;
    } else if (StartsWith(b, 0, "ID3") || (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) {
        clip.type = AudioType::Mpeg;
    } else {
        return std::nullopt;
    }
    return clip;
}

}  // namespace Palquin::Platform::Audio
