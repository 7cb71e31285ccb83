#pragma once

// What a named picture without pixels of its own looks like: layers of flat,
// optionally rounded boxes and of symbol glyphs, placed in the image's
// rectangle and drawn in order, each in its colour times the image's tint. The
// app registers one art per sprite name once, at start-up (its sprite table);
// the renderer draws an image whose sprite has no texture from the art of the
// sprite's name, and as a flat box of the image's colour when there is none.
//
//   SpriteArts::Register("Coin", {{SpriteArt::Disc({1, 0.72f, 0.17f, 1}),
//                                   SpriteArt::Glyph(U'$', {0.5f, 0.35f, 0, 1}, 0.6f)}});
//   image->sprite = Sprite::Create("Coin");   // drawn as a gold disc with a dollar sign
//
// Registration and lookup are main-thread only; an art is immutable once registered.

#include <string>
#include <string_view>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {

class Image;

struct ArtLayer {
    enum class Kind { Box, Glyph };
    Kind kind = Kind::Box;
    // The layer's part of the image's rectangle, in fractions of it (x, y from
    // the lower left, width, height).
    Rect area{0, 0, 1, 1};
    Color color = Color::white();
    // Box: corner radius as a fraction of the area's shorter side (0.5 makes a
    // disc or a pill); below 0, the image's own corner radius.
    float radius = -1;
    // Glyph: the character, drawn centred in the area at `scale` of its height.
    char32_t glyph = 0;
    float scale = 0.7f;
    bool bold = false;
    // False: drawn in its own colour whatever the image's tint (only the tint's
    // alpha applies), as a mark on a picture the screen colours.
    bool tinted = true;
};

struct SpriteArt {
    std::vector<ArtLayer> layers;

    // A box over the whole picture with the image's own corners.
    static ArtLayer Fill(Color color);
    // A disc (a pill in a box that is not square) in `area`.
    static ArtLayer Disc(Color color, Rect area = {0, 0, 1, 1});
    static ArtLayer Box(Color color, Rect area, float radius = 0);
    static ArtLayer Glyph(char32_t glyph, Color color, float scale = 0.7f, Rect area = {0, 0, 1, 1});
    // A glyph in its own colour over a picture the image tints.
    static ArtLayer Mark(char32_t glyph, Color color, float scale = 0.7f, Rect area = {0, 0, 1, 1});
    // The colour a text drawn over the picture's middle stands on: its first
    // box's colour (white when it has none).
    Color BaseColor() const;
};

namespace SpriteArts {
// Under the sprite's name; replaces an earlier art of that name.
void Register(std::string name, SpriteArt art);
// The art of that sprite name, or null.
const SpriteArt* Find(std::string_view name);
// The art the image's sprite is drawn from: null without a sprite, for a
// sprite with pixels of its own, or for a name without an art.
const SpriteArt* Of(const Image& image);
// Every registered art by name, in name order (what the glyph check walks).
std::vector<std::pair<std::string, const SpriteArt*>> All();
void Clear();
}  // namespace SpriteArts

}  // namespace Palquin::Platform::UI
