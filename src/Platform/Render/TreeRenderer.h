#pragma once

// Draws the widget tree of the current runtime into an SDL renderer: the
// renderer only reads the widgets, it never changes them.
//
//   TreeRenderer tree(sdlRenderer, shaper);
//   tree.Draw();                 // then SDL_RenderPresent or read the pixels
//
// What it draws, per layer (a root canvas, or a nested canvas that sorts
// itself), layers in their canvases' render order and, at equal order, in
// tree order; inside a layer, parents before children and siblings in order:
// images (a packaged PNG when the sprite carries one, else a flat rectangle
// of the image's colour, its corners rounded by the image's radius and
// smoothed by coverage, or the layers of the art of the sprite's name, see
// SpriteArt.h; filled images partly), raw images, texts shaped by
// the TextShaper, lines through points (mitred corners, bevelled where a
// corner is too sharp), each in its drawn colour (tint and canvas-group alpha
// included). A rich-text label draws each run of its markup in the run's
// colour (times the tint; its alpha times the label's), weight, slant and size. A mask clips its subtree to its rectangle. The immediate-mode
// development overlay (Gui) is drawn above everything. Inactive objects,
// disabled components and disabled canvases draw nothing. World space is the
// output's pixels with the origin at the lower left, as the UI toolkit's.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Engine/GameObject.h"
#include "Platform/Render/TextShaper.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/TextLayoutCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_Surface;

namespace Palquin::Platform::UI {
struct Affine2D;
struct SpriteArt;
class Graphic;
class Image;
class RawImage;
class Text;
class UILineRenderer;
}  // namespace Palquin::Platform::UI

namespace Palquin::Platform::Render {

// The canvas scaler's rule: the scale that fits a design resolution into a
// screen, blending width and height logarithmically (`match` 0 follows the
// width, 1 the height).
float CanvasScale(UI::Vector2 screen, UI::Vector2 reference = {1080, 1920}, float match = 0.5f);
// Gives the current runtime a screen of `width` x `height` pixels and every
// root canvas the scale of the design resolution on it.
void ApplyScreen(int width, int height);

// How much of each pixel of one rounded corner a shape covers, for a radius in
// pixels: `size` rows of `size` pixels, row 0 along the box's edge, column 0 at
// its side, 0 (outside) to 255 (inside). Along a row the pixels are clear up to
// `clear`, partly covered up to `solid`, then wholly covered, so a fill blends
// only the pixels in between. Made once per radius and kept by the renderer.
struct CornerCoverage {
    explicit CornerCoverage(float radius);
    int size = 0;
    std::vector<std::uint8_t> alpha;
    std::vector<std::uint16_t> clear, solid;
};

class TreeRenderer {
public:
    // `target`, when given, answers the surface a software renderer draws
    // into, so translucent fills can be blended there directly.
    TreeRenderer(SDL_Renderer* renderer, TextShaper& shaper, std::function<SDL_Surface*()> target = {});
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // Clears the output and draws every layer.
    void Draw();

    // Text entry being composed (IME), drawn on a strip at the bottom with the
    // open keyboard's text when no field on the screen shows that text itself.
    std::string composition;

    struct Stats {
        int graphics = 0;
        int textLines = 0;
        std::size_t cachedLines = 0;
    };
    const Stats& lastFrame() const { return stats_; }
    // Label layouts made so far (a label unchanged since the last frame makes none).
    std::size_t textLayouts() const { return layouts_.layouts(); }

    // A clipping rectangle in output pixels, y down.
    struct Clip {
        float x0, y0, x1, y1;  // output pixels, y down
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

private:
    // A shaped line: its pixels (ARGB8888), and an SDL texture of them made
    // only when the line goes through SDL's own drawing.
    struct LineTexture {
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int ascent = 0, baseAscent = 0, baseDescent = 0;
        int inkTop = -1, inkBottom = -1;  // the rows that hold ink, once a picture asked
        long usedFrame = 0;
    };
    struct PictureTexture {
        std::weak_ptr<const UI::Texture2D> source;
        SDL_Texture* texture = nullptr;
    };

    struct Command {
        const UI::Graphic* graphic;
        Clip clip;
    };
    bool CoversOutput(const Command& command) const;
    void DrawLayer(Engine::GameObject& root);
    void DrawNode(Engine::GameObject& object, Clip clip, bool layerRoot);
    void DrawImage(const UI::Image& image, const Clip& clip);
    // A box of the image's space, rounded by `radius` output pixels where it can be.
    void DrawBox(const UI::Affine2D& m, UI::Rect part, SDL_Color c, float radius, SDL_Texture* texture = nullptr,
                 UI::Rect uv = {0, 0, 1, 1});
    void DrawArt(const UI::Image& image, const UI::SpriteArt& art, UI::Color tint);
    void DrawRawImage(const UI::RawImage& image, const Clip& clip);
    void DrawText(const UI::Text& text, Clip clip);
    // A caret for a label that shows one, where typing goes next.
    void DrawCaret(float x, float top, float height, SDL_Color color);
    void DrawEmptyCaret(const UI::Text& text, Clip clip);
    void DrawPolyline(const UI::UILineRenderer& line, const Clip& clip);
    void DrawOverlay();
    void DrawComposition(const Clip& clip);
    void SetClip(const Clip& clip);
    Clip ClipOf(const Engine::GameObject& object) const;
    SDL_Texture* Picture(const UI::TexturePtr& texture);
    LineTexture& Line(std::u32string_view line, int pixelSize, LineStyle style, SDL_Color color);
    // A line of spans, coloured by the shaper.
    LineTexture& Line(std::u32string_view line, int pixelSize, const std::vector<LineSpan>& spans,
                            bool rightToLeft);
    LineTexture& Cache(std::string key, const std::function<TextShaper::Line()>& rasterize,
                       std::optional<SDL_Color> tint);
    // Draws `line` with its top left at output pixel (x, y), its alpha times `alpha`.
    void DrawLine(LineTexture& line, int x, int y, std::uint8_t alpha);
    void TrimCaches();
    SDL_Surface* Target() const;

    SDL_Renderer* renderer_;
    TextShaper& shaper_;
    std::function<SDL_Surface*()> target_;
    int width_ = 0, height_ = 0;
    long frame_ = 0;
    Stats stats_;
    std::vector<Command> commands_;  // this frame's graphics in drawing order
    bool caretDrawn_ = false;        // a focused field showed its own text this frame
    std::unordered_map<std::string, LineTexture> lines_;
    std::unordered_map<const UI::Texture2D*, PictureTexture> pictures_;
    // Corner coverage by radius in quarter pixels: a screen uses a handful of radii.
    std::unordered_map<int, CornerCoverage> corners_;
    const CornerCoverage& Corner(float radius);
    UI::TextLayoutCache layouts_;  // each label's layout, kept while it is drawn
};

}  // namespace Palquin::Platform::Render
