// No box where a letter should be: every character of every text the app's
// screens and dialogs carry (each string literal of the presentation and the
// framework, the shared text table among them) and every symbol of the
// theme's pictures is drawn by one of the packaged fonts, the symbol fonts
// included. Skipped without the fonts.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Render/TextShaper.h"
#include "Platform/UI/SpriteArt.h"
#include "Platform/UI/TextLayout.h"
#include "Presentation/Avatars/AvatarDescriptor.h"
#include "Presentation/Installers/PalquinGameSettingsInstaller.h"
#include "Presentation/Theme/Sprites.h"

namespace {

namespace fs = std::filesystem;
using Palquin::Platform::Render::FontFiles;
using Palquin::Platform::Render::TextShaper;
using Palquin::Platform::UI::TextLayout::DecodeUtf8;
using Palquin::Platform::UI::TextLayout::EncodeUtf8;

// Texts the app hands to other apps (the share sheet) and never draws itself,
// known by how they start.
const char* const kNotDrawn[] = {
    "🎉📣",  // the invitation's promotion text, shared with the invitation links
};

// The ordinary string literals of a C++ source, comments left out.
std::vector<std::string> Literals(const std::string& code) {
    std::vector<std::string> out;
    std::size_t lastEnd = 0;  // where the last ordinary literal closed
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            i = code.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            i = code.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
        } else if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(code[i - 1])) &&
                   i + 1 < code.size() && std::isxdigit(static_cast<unsigned char>(code[i + 1]))) {
            continue;  // a digit separator
        } else if (c == '"' && i > 0 && code[i - 1] == 'R') {
            // A raw literal: R"delimiter( ... )delimiter"
            const std::size_t open = code.find('(', i);
            if (open == std::string::npos) break;
            const std::string close = ")" + code.substr(i + 1, open - i - 1) + "\"";
            const std::size_t end = code.find(close, open);
            if (end == std::string::npos) break;
            out.push_back(code.substr(open + 1, end - open - 1));
            i = end + close.size() - 1;
        } else if (c == '\'') {
            const std::size_t end = code.find('\'', i + (code[i + 1] == '\\' ? 3 : 2));
            if (end == std::string::npos) break;
            i = end;
        } else if (c == '"') {
            // Pieces written one after the other ("a" "b") are one text.
            const bool continues = lastEnd > 0 && code.find_first_not_of(" \t\r\n", lastEnd + 1) == i;
            std::string literal;
            std::size_t k = i + 1;
            for (; k < code.size() && code[k] != '"'; ++k) {
                if (code[k] == '\\' && k + 1 < code.size()) {
                    ++k;  // escapes are ASCII here: the next character is not a letter of the text
                    continue;
                }
                literal += code[k];
            }
            if (continues && !out.empty()) {
                out.back() += literal;
            } else {
                out.push_back(literal);
            }
            i = k;
            lastEnd = k;
        }
    }
    return out;
}

TEST(GlyphCoverage, EveryCharacterOfTheAppsTextsAndPicturesIsDrawn) {
    std::string error;
    auto fonts = FontFiles::Find(&error);
    if (!fonts) GTEST_SKIP() << error;
    TextShaper shaper(*fonts);

    std::set<std::string> missing;  // "character in file"
    std::size_t literals = 0;
    const fs::path src = fs::path(PALQUIN_SOURCE_DIR) / "src";
    for (const char* layer : {"Presentation", "Core"}) {
        for (const auto& entry : fs::recursive_directory_iterator(src / layer)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream code;
            code << in.rdbuf();
            for (const auto& literal : Literals(code.str())) {
                bool drawn = true;
                for (const char* start : kNotDrawn) drawn = drawn && literal.rfind(start, 0) != 0;
                if (!drawn) continue;
                ++literals;
                for (char32_t c : shaper.MissingGlyphs(DecodeUtf8(literal))) {
                    missing.insert(EncodeUtf8(std::u32string(1, c)) + " in " +
                                   fs::relative(entry.path(), src).string());
                }
            }
        }
    }
    EXPECT_GT(literals, 1000u) << "the sources were read";

    // The theme's pictures, the avatars and stickers among them.
    Palquin::Presentation::Theme::Sprites::Register();
    (void)Palquin::Presentation::Avatars::AvatarDescriptor::Packaged();
    (void)Palquin::Presentation::Installers::PalquinGameSettingsInstaller::PackagedStickers();
    std::size_t glyphs = 0;
    for (const auto& [name, art] : Palquin::Platform::UI::SpriteArts::All()) {
        for (const auto& layer : art->layers) {
            if (layer.kind != Palquin::Platform::UI::ArtLayer::Kind::Glyph) continue;
            ++glyphs;
            for (char32_t c : shaper.MissingGlyphs(std::u32string(1, layer.glyph))) {
                missing.insert(EncodeUtf8(std::u32string(1, c)) + " in the picture " + name);
            }
        }
    }
    EXPECT_GT(glyphs, 10u) << "the pictures were registered";

    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "characters no font draws:" << list;
}

}  // namespace
