#include "Platform/Render/TreeRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Engine/Runtime.h"
#include "Platform/Render/Png.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Gui.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/SpriteArt.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/TouchScreenKeyboard.h"
#include "Platform/UI/UILineRenderer.h"

namespace Palquin::Platform::Render {

using Engine::GameObject;
using UI::Color;
using UI::Rect;
using UI::Vector2;
namespace RG = UI::RectGeometry;

namespace {

constexpr long kTrimPeriod = 120;  // frames a cached line may go unused

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool IsSortingCanvas(const GameObject& o, bool underCanvas) {
    auto* c = o.GetComponent<UI::Canvas>();
    return c && c->enabled() && (!underCanvas || c->overrideSorting);
}

}  // namespace

float CanvasScale(Vector2 screen, Vector2 reference, float match) {
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

void ApplyScreen(int width, int height) {
    auto* rt = Engine::Runtime::TryCurrent();
    if (!rt || width <= 0 || height <= 0) return;
    UI::Screen::SetSize(static_cast<float>(width), static_cast<float>(height));
    float scale = CanvasScale({static_cast<float>(width), static_cast<float>(height)});
    for (std::size_t i = 0; i < rt->rootCount(); ++i) {
        if (auto* c = rt->GetRoot(i)->GetComponent<UI::Canvas>()) c->scaleFactor = scale;
    }
}

TreeRenderer::TreeRenderer(SDL_Renderer* renderer, TextShaper& shaper, std::function<SDL_Surface*()> target)
    : renderer_(renderer), shaper_(shaper), target_(std::move(target)) {}

SDL_Surface* TreeRenderer::Target() const { return target_ ? target_() : nullptr; }

TreeRenderer::~TreeRenderer() {
    for (auto& [key, line] : lines_) {
        SDL_DestroyTexture(line.texture);
        SDL_FreeSurface(line.pixels);
    }
    for (auto& [key, picture] : pictures_) SDL_DestroyTexture(picture.texture);
}

void TreeRenderer::Draw() {
    ++frame_;
    stats_ = {};
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    auto* rt = Engine::Runtime::TryCurrent();
    if (!rt) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        return;
    }

    // Layers: root canvases and nested canvases that sort themselves.
    struct Layer {
        GameObject* object;
        int order;
    };
    std::vector<Layer> layers;
    auto collect = [&](auto&& self, GameObject& o, bool underCanvas) -> void {
        if (!o.activeInHierarchy()) return;
        auto* canvas = o.GetComponent<UI::Canvas>();
        if (canvas && !canvas->enabled()) return;
        if (IsSortingCanvas(o, underCanvas)) layers.push_back({&o, canvas->renderOrder()});
        for (std::size_t i = 0; i < o.childCount(); ++i) self(self, *o.GetChild(i), underCanvas || canvas);
    };
    for (std::size_t i = 0; i < rt->rootCount(); ++i) collect(collect, *rt->GetRoot(i), false);
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    commands_.clear();
    caretDrawn_ = false;
    for (const auto& layer : layers) DrawLayer(*layer.object);
    // What lies under the last opaque picture covering the whole output is never seen.
    std::size_t first = commands_.size();
    while (first > 0 && !CoversOutput(commands_[first - 1])) --first;
    if (first == 0) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    } else {
        --first;
    }
    for (std::size_t i = first; i < commands_.size(); ++i) {
        const auto& command = commands_[i];
        if (auto* text = dynamic_cast<const UI::Text*>(command.graphic)) {
            DrawText(*text, command.clip);
        } else if (auto* image = dynamic_cast<const UI::Image*>(command.graphic)) {
            DrawImage(*image, command.clip);
        } else if (auto* raw = dynamic_cast<const UI::RawImage*>(command.graphic)) {
            DrawRawImage(*raw, command.clip);
        } else if (auto* polyline = dynamic_cast<const UI::UILineRenderer*>(command.graphic)) {
            DrawPolyline(*polyline, command.clip);
        }
    }
    DrawOverlay();
    DrawComposition({0, 0, static_cast<float>(width_), static_cast<float>(height_)});
    stats_.cachedLines = lines_.size();
    layouts_.Sweep();
    if (frame_ % kTrimPeriod == 0) TrimCaches();
}

TreeRenderer::Clip TreeRenderer::ClipOf(const GameObject& object) const {
    Rect b = RG::GetWorldBounds(object.rectTransform());
    return {b.xMin(), static_cast<float>(height_) - b.yMax(), b.xMax(), static_cast<float>(height_) - b.yMin()};
}

namespace {
TreeRenderer::Clip Intersect(const auto& a, const auto& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
}  // namespace

void TreeRenderer::DrawLayer(GameObject& root) {
    Clip clip{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    // A sorting canvas under a mask is still clipped by it.
    for (auto* o = root.parent(); o; o = o->parent()) {
        if (auto* m = o->GetComponent<UI::Mask>(); m && m->enabled()) clip = Intersect(clip, ClipOf(*o));
    }
    if (!clip.Empty()) DrawNode(root, clip, true);
}

void TreeRenderer::DrawNode(GameObject& object, Clip clip, bool layerRoot) {
    if (!object.activeInHierarchy()) return;
    if (!layerRoot) {
        auto* canvas = object.GetComponent<UI::Canvas>();
        if (canvas && (!canvas->enabled() || canvas->overrideSorting)) return;  // drawn as its own layer, or not at all
    }
    auto* mask = object.GetComponent<UI::Mask>();
    bool clips = mask && mask->enabled();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        auto* c = object.GetComponentAt(i);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (clips && !mask->showMaskGraphic) break;
        if (auto* graphic = dynamic_cast<const UI::Graphic*>(c)) commands_.push_back({graphic, clip});
    }
    if (clips) {
        clip = Intersect(clip, ClipOf(object));
        if (clip.Empty()) return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) DrawNode(*object.GetChild(i), clip, false);
}

bool TreeRenderer::CoversOutput(const Command& command) const {
    const auto* image = dynamic_cast<const UI::Image*>(command.graphic);
    if (!image || (image->sprite && image->sprite->texture && !image->sprite->texture->encoded.empty())) return false;
    if (UI::SpriteArts::Of(*image)) return false;
    if (image->type == UI::Image::Type::Filled && image->fillAmount() < 1.0f) return false;
    if (image->drawnColor().a < 1.0f || image->cornerRadius > 0) return false;
    const auto& c = command.clip;
    if (c.x0 > 0 || c.y0 > 0 || c.x1 < static_cast<float>(width_) || c.y1 < static_cast<float>(height_)) return false;
    auto corners = RG::GetWorldCorners(image->rectTransform());
    bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x && corners[1].y == corners[2].y &&
                   corners[0].y == corners[3].y;
    return upright && corners[0].x <= 0 && corners[0].y <= 0 && corners[2].x >= static_cast<float>(width_) &&
           corners[2].y >= static_cast<float>(height_);
}

void TreeRenderer::SetClip(const Clip& clip) {
    SDL_Rect r{static_cast<int>(std::floor(clip.x0)), static_cast<int>(std::floor(clip.y0)),
               static_cast<int>(std::ceil(clip.x1) - std::floor(clip.x0)),
               static_cast<int>(std::ceil(clip.y1) - std::floor(clip.y0))};
    SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* TreeRenderer::Picture(const UI::TexturePtr& texture) {
    if (!texture || texture->encoded.empty()) return nullptr;
    auto it = pictures_.find(texture.get());
    if (it != pictures_.end() && it->second.source.lock() == texture) return it->second.texture;
    if (it != pictures_.end()) {  // the address was reused by another picture
        SDL_DestroyTexture(it->second.texture);
        pictures_.erase(it);
    }
    SDL_Texture* made = nullptr;
    if (auto image = Png::Decode(texture->encoded, nullptr)) {
        made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width,
                                 image->height);
        if (made) {
            SDL_UpdateTexture(made, nullptr, image->rgba.data(), image->width * 4);
            SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        }
    }
    // A picture that does not decode is remembered as missing: drawn as its colour.
    pictures_[texture.get()] = {texture, made};
    return made;
}

namespace {

// Output pixel of a world point.
SDL_FPoint Out(Vector2 p, int height) { return {p.x, static_cast<float>(height) - p.y}; }

// The pixels [x0, x1) x [y0, y1) of `target` inside the renderer's clip
// rectangle, or none. Pending drawing reaches the target first, so what is
// written next lands above it.
struct PixelRect {
    int x0, y0, x1, y1;
};
std::optional<PixelRect> TargetRect(SDL_Renderer* r, SDL_Surface* target, int x0, int y0, int x1, int y1) {
    SDL_RenderFlush(r);
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    if (SDL_RectEmpty(&clip)) clip = {0, 0, target->w, target->h};
    PixelRect out{std::max({0, clip.x, x0}), std::max({0, clip.y, y0}), std::min({target->w, clip.x + clip.w, x1}),
                  std::min({target->h, clip.y + clip.h, y1})};
    if (out.x1 <= out.x0 || out.y1 <= out.y0) return std::nullopt;
    return out;
}

Uint32* Row(SDL_Surface* target, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch);
}

// An opaque rectangle written straight into the frame's pixels, covering the
// pixels SDL's own fill would (it truncates the position and size, at least
// one pixel each way): SDL's software fill streams past the cache, so whatever
// is drawn over it next has to be read back from memory.
void OpaqueFill(SDL_Renderer* r, SDL_Surface* target, SDL_FRect dst, SDL_Color c) {
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = std::max(static_cast<int>(dst.w), 1), h = std::max(static_cast<int>(dst.h), 1);
    auto area = TargetRect(r, target, x, y, x + w, y + h);
    if (!area) return;
    const Uint32 pixel = SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (int y = area->y0; y < area->y1; ++y) std::fill(Row(target, y) + area->x0, Row(target, y) + area->x1, pixel);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

// Blends one colour over runs of ARGB8888 pixels: per channel
// (colour * a + frame * (255 - a) + 127) / 255, that is round(v / 255) for
// v = colour * a + frame * (255 - a), which is (t + (t >> 8)) >> 8 for
// t = v + 128 (exact for v up to 255 * 255): sixteen bit lanes, four pixels at
// a time. The alpha lane gives 255.
class RunBlender {
public:
    explicit RunBlender(SDL_Color c) {
        const Uint16 na = static_cast<Uint16>(255 - c.a);
        const Uint16 red = static_cast<Uint16>(c.r * c.a + 128), green = static_cast<Uint16>(c.g * c.a + 128),
                     blue = static_cast<Uint16>(c.b * c.a + 128), full = 255 * 255 + 128;
        // ARGB8888 in memory: blue, green, red, alpha on a little-endian machine.
        constexpr bool little = SDL_BYTEORDER == SDL_LIL_ENDIAN;
        const Uint16 a0 = little ? blue : full, a1 = little ? green : red, a2 = little ? red : green,
                     a3 = little ? full : blue;
        const Uint16 m0 = little ? na : 0, m3 = little ? 0 : na;
        add_ = Lanes{a0, a1, a2, a3, a0, a1, a2, a3, a0, a1, a2, a3, a0, a1, a2, a3};
        mul_ = Lanes{m0, na, na, m3, m0, na, na, m3, m0, na, na, m3, m0, na, na, m3};
    }
    void Run(Uint32* p, int count) const {
        int x = 0;
        for (; x + 4 <= count; x += 4) Four(p + x, 4);
        if (x < count) Four(p + x, count - x);
    }

private:
    using Bytes = Uint8 __attribute__((vector_size(16)));
    using Lanes = Uint16 __attribute__((vector_size(32)));
    void Four(Uint32* p, int count) const {  // count in [1, 4]
        Bytes in{};
        std::memcpy(&in, p, static_cast<std::size_t>(count) * 4);
        Lanes t = __builtin_convertvector(in, Lanes) * mul_ + add_;
        t = (t + (t >> 8)) >> 8;
        Bytes out = __builtin_convertvector(t, Bytes);
        std::memcpy(p, &out, static_cast<std::size_t>(count) * 4);
    }
    Lanes add_{}, mul_{};
};

// A translucent rectangle blended straight into the frame's pixels: SDL's
// software blended fill goes pixel by pixel through its generic path.
void BlendFill(SDL_Renderer* r, SDL_Surface* target, SDL_FRect dst, SDL_Color c) {
    auto area = TargetRect(r, target, static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                           static_cast<int>(std::lround(dst.x + dst.w)), static_cast<int>(std::lround(dst.y + dst.h)));
    if (!area) return;
    const RunBlender blender(c);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (int y = area->y0; y < area->y1; ++y) blender.Run(Row(target, y) + area->x0, area->x1 - area->x0);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

}  // namespace

CornerCoverage::CornerCoverage(float radius) {
    size = std::max(0, static_cast<int>(std::ceil(radius)));
    alpha.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    clear.assign(static_cast<std::size_t>(size), 0);
    solid.assign(static_cast<std::size_t>(size), 0);
    // The circle's centre is `radius` in from both edges; a pixel is covered
    // by the share of its 4 x 4 sample points inside the circle (or inside the
    // box, past the centre), so the arc is smooth at any radius.
    constexpr int kSamples = 4;
    const float centre = radius;
    for (int k = 0; k < size; ++k) {
        for (int j = 0; j < size; ++j) {
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                const float py = static_cast<float>(k) + (static_cast<float>(sy) + 0.5f) / kSamples;
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = static_cast<float>(j) + (static_cast<float>(sx) + 0.5f) / kSamples;
                    const float dx = std::max(0.0f, centre - px), dy = std::max(0.0f, centre - py);
                    if (dx * dx + dy * dy <= radius * radius) ++inside;
                }
            }
            alpha[static_cast<std::size_t>(k * size + j)] =
                static_cast<std::uint8_t>((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
        }
        // Moving inwards along a row only comes nearer the centre: the row is
        // clear, then partly covered, then solid.
        int j = 0;
        while (j < size && alpha[static_cast<std::size_t>(k * size + j)] == 0) ++j;
        clear[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(j);
        while (j < size && alpha[static_cast<std::size_t>(k * size + j)] < 255) ++j;
        solid[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(j);
    }
}

namespace {

// One pixel of `c` (its alpha times `cover` / 255) over a frame pixel, rounded
// as RunBlender rounds.
inline Uint32 BlendPixel(Uint32 d, SDL_Color c, Uint32 cover) {
    const Uint32 a = (Uint32{c.a} * cover + 127) / 255, na = 255 - a;
    auto channel = [&](Uint32 over, int shift) {
        const Uint32 t = over * a + ((d >> shift) & 0xFFu) * na + 128;
        return ((t + (t >> 8)) >> 8) << shift;
    };
    return 0xFF000000u | channel(c.r, 16) | channel(c.g, 8) | channel(c.b, 0);
}

// A rectangle with rounded corners written straight into an XRGB/ARGB8888
// frame: the rows between the arcs are runs like any rectangle's; in the rows
// the arcs cross, only the pixels the corner's coverage marks as partly
// covered are blended one by one, and the run between them is filled whole.
void RoundedFill(SDL_Renderer* r, SDL_Surface* target, SDL_FRect dst, SDL_Color c, const CornerCoverage& corner) {
    const int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
    const int x1 = static_cast<int>(std::lround(dst.x + dst.w)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
    auto area = TargetRect(r, target, x0, y0, x1, y1);
    if (!area) return;
    const int n = corner.size, width = x1 - x0, mid = x0 + width / 2;
    const Uint32 solid = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
    const RunBlender blender(c);
    auto run = [&](Uint32* row, int from, int to) {
        from = std::max(from, area->x0), to = std::min(to, area->x1);
        if (from >= to) return;
        if (c.a == 255) {
            std::fill(row + from, row + to, solid);
        } else {
            blender.Run(row + from, to - from);
        }
    };
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (int y = area->y0; y < area->y1; ++y) {
        Uint32* row = Row(target, y);
        const int k = std::min(y - y0, y1 - 1 - y);  // rows from the nearer edge
        if (k >= n) {
            run(row, x0, x1);
            continue;
        }
        const int clear = corner.clear[static_cast<std::size_t>(k)];
        const int full = corner.solid[static_cast<std::size_t>(k)];
        const std::uint8_t* cover = &corner.alpha[static_cast<std::size_t>(k * n)];
        auto edge = [&](int x, int j) {  // j: columns from the nearer side edge
            if (x < area->x0 || x >= area->x1) return;
            const Uint32 a = j >= n ? 255u : cover[j];
            if (a == 255 && c.a == 255) {
                row[x] = solid;
            } else if (a > 0) {
                row[x] = BlendPixel(row[x], c, a);
            }
        };
        // The left arc, the run between, the right arc; a box narrower than
        // its two arcs meets in the middle.
        for (int x = x0 + clear; x < std::min(x0 + full, mid); ++x) edge(x, x - x0);
        run(row, x0 + full, x1 - full);
        for (int x = std::max(x1 - full, mid); x < x1 - clear; ++x) edge(x, x1 - 1 - x);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

// A quad from the world corners (lower-left, upper-left, upper-right, lower-right)
// with texture coordinates from `uv` (x, y, width, height; v grows downwards in the texture).
// Upright quads, nearly all of them, take the renderer's rectangle paths, which
// are much faster in software than its triangles.
void Quad(SDL_Renderer* r, SDL_Surface* target, SDL_Texture* t, const std::array<Vector2, 4>& corners, int height,
          SDL_Color color, Rect uv = {0, 0, 1, 1}) {
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = 1 - (uv.y + uv.height), v1 = 1 - uv.y;
    bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x && corners[1].y == corners[2].y &&
                   corners[0].y == corners[3].y && corners[0].x < corners[3].x && corners[0].y < corners[1].y;
    if (upright) {
        SDL_FRect dst{corners[0].x, static_cast<float>(height) - corners[1].y, corners[3].x - corners[0].x,
                      corners[1].y - corners[0].y};
        if (!t && color.a < 255 && target && target->format->format == SDL_PIXELFORMAT_ARGB8888) {
            BlendFill(r, target, dst, color);
            return;
        }
        if (!t && color.a == 255 && target && target->format->BytesPerPixel == 4) {
            OpaqueFill(r, target, dst, color);
            return;
        }
        if (!t) {
            SDL_SetRenderDrawBlendMode(r, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(r, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        if (u0 >= 0 && v0 >= 0 && u1 <= 1 && v1 <= 1) {
            SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                         static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                         std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))),
                         std::max(1, static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th))))};
            SDL_SetTextureColorMod(t, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(t, color.a);
            SDL_RenderCopyF(r, t, &src, &dst);
            return;
        }
    }
    SDL_Vertex v[4] = {
        {Out(corners[0], height), color, {u0, v1}},
        {Out(corners[1], height), color, {u0, v0}},
        {Out(corners[2], height), color, {u1, v0}},
        {Out(corners[3], height), color, {u1, v1}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, indices, 6);
}

}  // namespace

void TreeRenderer::DrawBox(const UI::Affine2D& m, Rect part, SDL_Color c, float radius, SDL_Texture* texture,
                           Rect uv) {
    const std::array<Vector2, 4> corners{m.Apply({part.xMin(), part.yMin()}), m.Apply({part.xMin(), part.yMax()}),
                                         m.Apply({part.xMax(), part.yMax()}), m.Apply({part.xMax(), part.yMin()})};
    SDL_Surface* target = Target();
    const bool upright = corners[0].x == corners[1].x && corners[2].x == corners[3].x &&
                         corners[1].y == corners[2].y && corners[0].y == corners[3].y &&
                         corners[0].x < corners[3].x && corners[0].y < corners[1].y;
    // Pills and cards: rounded by coverage where the frame's pixels are at
    // hand (a window's frame is XRGB, an off-screen one ARGB: the same bytes).
    if (!texture && radius > 0 && upright && target && target->format->BytesPerPixel == 4 &&
        target->format->Rmask == 0x00FF0000u && target->format->Gmask == 0x0000FF00u &&
        target->format->Bmask == 0x000000FFu) {
        const SDL_FRect dst{corners[0].x, static_cast<float>(height_) - corners[1].y, corners[3].x - corners[0].x,
                            corners[1].y - corners[0].y};
        radius = std::min({radius, dst.w / 2, dst.h / 2});
        if (radius >= 0.5f) {
            RoundedFill(renderer_, target, dst, c, Corner(radius));
            return;
        }
    }
    Quad(renderer_, target, texture, corners, height_, c, uv);
}

namespace {
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void TreeRenderer::DrawArt(const UI::Image& image, const UI::SpriteArt& art, Color tint) {
    const auto& rt = image.rectTransform();
    const Rect r = RG::GetRect(rt);
    const UI::Affine2D m = RG::LocalToWorld(rt);
    const float scale = std::abs(RG::GetLossyScale(rt).y);
    for (const auto& layer : art.layers) {
        const Rect part{r.x + layer.area.x * r.width, r.y + layer.area.y * r.height, layer.area.width * r.width,
                        layer.area.height * r.height};
        const SDL_Color c = ToSdl(layer.tinted ? Times(layer.color, tint) : layer.color.WithAlpha(layer.color.a * tint.a));
        if (c.a == 0 || part.width <= 0 || part.height <= 0) continue;
        if (layer.kind == UI::ArtLayer::Kind::Box) {
            const float radius = layer.radius < 0 ? image.cornerRadius * scale
                                                  : layer.radius * std::min(part.width, part.height) * scale;
            DrawBox(m, part, c, radius);
            continue;
        }
        // A glyph, centred in its part at its share of the part's height.
        const int pixelSize = std::max(1, static_cast<int>(std::lround(part.height * scale * layer.scale)));
        const std::u32string glyph(1, layer.glyph);
        auto& line = Line(glyph, pixelSize, {.bold = layer.bold}, c);
        ++stats_.textLines;
        if (!line.pixels) continue;
        if (line.inkBottom < 0) {  // the rows with ink, found once: a symbol is centred by its ink
            line.inkTop = line.pixels->h, line.inkBottom = 0;
            SDL_LockSurface(line.pixels);
            for (int y = 0; y < line.pixels->h; ++y) {
                const Uint32* row = Row(line.pixels, y);
                if (std::any_of(row, row + line.pixels->w, [](Uint32 p) { return (p >> 24) > 0; })) {
                    line.inkTop = std::min(line.inkTop, y), line.inkBottom = y + 1;
                }
            }
            SDL_UnlockSurface(line.pixels);
            if (line.inkBottom <= line.inkTop) line.inkTop = 0, line.inkBottom = line.pixels->h;
        }
        const Vector2 centre = m.Apply({part.x + part.width / 2, part.y + part.height / 2});
        DrawLine(line, static_cast<int>(std::lround(centre.x - static_cast<float>(line.width) / 2)),
                 static_cast<int>(std::lround(static_cast<float>(height_) - centre.y -
                                              static_cast<float>(line.inkTop + line.inkBottom) / 2)),
                 c.a);
    }
}

void TreeRenderer::DrawImage(const UI::Image& image, const Clip& clip) {
    Color color = image.drawnColor();
    if (color.a <= 0.0f || image.fillAmount() <= 0.0f) return;
    const auto& rt = image.rectTransform();
    Rect r = RG::GetRect(rt);
    if (r.width == 0 || r.height == 0) return;
    SetClip(clip);
    ++stats_.graphics;
    SDL_Texture* texture = image.sprite ? Picture(image.sprite->texture) : nullptr;
    UI::Affine2D m = RG::LocalToWorld(rt);
    float fill = image.type == UI::Image::Type::Filled ? image.fillAmount() : 1.0f;
    // A named picture is drawn from its art; filled partly, in its base colour.
    const UI::SpriteArt* art = texture ? nullptr : UI::SpriteArts::Of(image);
    if (art && fill >= 1.0f) {
        DrawArt(image, *art, color);
        return;
    }
    if (art) color = Times(color, art->BaseColor());
    SDL_Color c = ToSdl(color);
    if (fill >= 1.0f || image.fillMethod == UI::Image::FillMethod::Horizontal ||
        image.fillMethod == UI::Image::FillMethod::Vertical) {
        // Horizontal and vertical fills keep the part from their origin (left or bottom for 0).
        Rect part = r;
        Rect uv{0, 0, 1, 1};
        if (fill < 1.0f && image.fillMethod == UI::Image::FillMethod::Horizontal) {
            part.width = r.width * fill;
            uv.width = fill;
            if (image.fillOrigin == 1) part.x = r.xMax() - part.width, uv.x = 1 - fill;
        } else if (fill < 1.0f) {
            part.height = r.height * fill;
            uv.height = fill;
            if (image.fillOrigin == 1) part.y = r.yMax() - part.height, uv.y = 1 - fill;
        }
        const float radius = fill >= 1.0f ? image.cornerRadius * std::abs(RG::GetLossyScale(rt).y) : 0.0f;
        DrawBox(m, part, c, radius, texture, uv);
        return;
    }
    // Radial fills: a fan from the centre, starting at the top, as much of the turn as filled.
    constexpr int kSteps = 64;
    float turn = image.fillMethod == UI::Image::FillMethod::Radial90    ? 0.25f
                 : image.fillMethod == UI::Image::FillMethod::Radial180 ? 0.5f
                                                                        : 1.0f;
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    auto vertex = [&](Vector2 local) {
        float u = (local.x - r.x) / r.width, w = 1 - (local.y - r.y) / r.height;
        v.push_back({Out(m.Apply(local), height_), c, {u, w}});
    };
    vertex(centre);
    int steps = std::max(1, static_cast<int>(std::ceil(kSteps * fill * turn)));
    for (int i = 0; i <= steps; ++i) {
        float a = 2.0f * 3.14159265f * turn * fill * static_cast<float>(i) / static_cast<float>(steps);
        float dir = image.fillClockwise ? 1.0f : -1.0f;
        // A point on the rectangle's edge in direction a (0 is straight up).
        float dx = std::sin(a) * dir, dy = std::cos(a);
        float k = std::min(std::abs(dx) > 1e-6f ? (r.width / 2) / std::abs(dx) : 1e9f,
                           std::abs(dy) > 1e-6f ? (r.height / 2) / std::abs(dy) : 1e9f);
        vertex({centre.x + dx * k, centre.y + dy * k});
        if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

const CornerCoverage& TreeRenderer::Corner(float radius) {
    const int quarters = std::max(1, static_cast<int>(std::lround(radius * 4)));
    auto it = corners_.find(quarters);
    if (it == corners_.end() && corners_.size() >= 64) corners_.clear();  // sizes in motion: start over
    if (it == corners_.end()) it = corners_.emplace(quarters, CornerCoverage(static_cast<float>(quarters) / 4)).first;
    return it->second;
}

void TreeRenderer::DrawRawImage(const UI::RawImage& image, const Clip& clip) {
    Color color = image.drawnColor();
    if (color.a <= 0.0f) return;
    SetClip(clip);
    ++stats_.graphics;
    Quad(renderer_, Target(), Picture(image.texture), RG::GetWorldCorners(image.rectTransform()), height_, ToSdl(color),
         image.uvRect);
}

namespace {

// The triangles of a line `halfWidth` either side of `points` (in the
// element's own space). Corners are mitred; where a corner is so sharp that
// the mitre would reach past twice the half width, the outer side is
// bevelled instead. Repeated points are skipped.
void Polyline(const std::vector<Vector2>& given, float halfWidth, std::vector<Vector2>& out) {
    std::vector<Vector2> points;
    for (const auto& p : given) {
        if (points.empty() || (p - points.back()).magnitude() > 1e-4f) points.push_back(p);
    }
    if (points.size() < 2 || !(halfWidth > 0)) return;
    auto normal = [&](std::size_t i) {  // of the segment from point i to i + 1, unit length
        Vector2 d = points[i + 1] - points[i];
        float len = d.magnitude();
        return Vector2{-d.y / len, d.x / len};
    };
    auto quad = [&](Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1) {  // a: one side, b: the other
        out.insert(out.end(), {a0, a1, b1, a0, b1, b0});
    };
    Vector2 n = normal(0);
    Vector2 left = points[0] + n * halfWidth, right = points[0] - n * halfWidth;
    for (std::size_t i = 1; i < points.size(); ++i) {
        Vector2 p = points[i];
        if (i + 1 == points.size()) {
            quad(left, p + n * halfWidth, right, p - n * halfWidth);
            break;
        }
        Vector2 next = normal(i);
        Vector2 sum = n + next;
        float len = sum.magnitude();
        float cosHalf = len / 2;  // cosine of half the turn
        if (len > 1e-4f && cosHalf > 0.5f) {
            Vector2 miter = sum * (halfWidth / (len * cosHalf));
            quad(left, p + miter, right, p - miter);
            left = p + miter, right = p - miter;
        } else {
            // Too sharp: end this segment square, fill the outer corner with a
            // triangle, start the next one square.
            quad(left, p + n * halfWidth, right, p - n * halfWidth);
            float turn = n.x * next.y - n.y * next.x;  // > 0: turning towards the left side
            Vector2 from = turn > 0 ? p - n * halfWidth : p + n * halfWidth;
            Vector2 to = turn > 0 ? p - next * halfWidth : p + next * halfWidth;
            out.insert(out.end(), {p, from, to});
            left = p + next * halfWidth, right = p - next * halfWidth;
        }
        n = next;
    }
}

}  // namespace

void TreeRenderer::DrawPolyline(const UI::UILineRenderer& line, const Clip& clip) {
    Color color = line.drawnColor();
    if (color.a <= 0.0f) return;
    std::vector<Vector2> triangles;
    Polyline(line.ResolvedPoints(), line.lineThickness / 2, triangles);
    if (triangles.empty()) return;
    SetClip(clip);
    ++stats_.graphics;
    UI::Affine2D m = RG::LocalToWorld(line.rectTransform());
    SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(triangles.size());
    for (const auto& p : triangles) vertices.push_back({Out(m.Apply(p), height_), c, {0, 0}});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

TreeRenderer::LineTexture& TreeRenderer::Cache(std::string key, const std::function<TextShaper::Line()>& rasterize,
                                               std::optional<SDL_Color> tint) {
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        TextShaper::Line shaped = rasterize();
        LineTexture made;
        made.width = shaped.width;
        made.height = shaped.height;
        made.ascent = shaped.ascent;
        made.baseAscent = shaped.baseAscent;
        made.baseDescent = shaped.baseDescent;
        if (shaped.surface) {
            if (tint) {
                // The colour goes into the pixels: a copy without colour modulation
                // takes the software blitter's fast path.
                SDL_LockSurface(shaped.surface);
                const Uint32 rgb = (Uint32{tint->r} << 16) | (Uint32{tint->g} << 8) | Uint32{tint->b};
                for (int y = 0; y < shaped.surface->h; ++y) {
                    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shaped.surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * shaped.surface->pitch);
                    for (int x = 0; x < shaped.surface->w; ++x) row[x] = (row[x] & 0xFF000000u) | rgb;
                }
                SDL_UnlockSurface(shaped.surface);
            }
            made.width = std::max(made.width, shaped.surface->w);
            made.pixels = shaped.surface;
        }
        it = lines_.emplace(std::move(key), made).first;
    }
    it->second.usedFrame = frame_;
    return it->second;
}

TreeRenderer::LineTexture& TreeRenderer::Line(std::u32string_view line, int pixelSize, LineStyle style,
                                              SDL_Color color) {
    std::string key = TextShaper::LineKey(line, pixelSize, style);
    key.append({'#', static_cast<char>(color.r), static_cast<char>(color.g), static_cast<char>(color.b)});
    return Cache(std::move(key), [&] { return shaper_.Rasterize(line, pixelSize, style); }, color);
}

TreeRenderer::LineTexture& TreeRenderer::Line(std::u32string_view line, int pixelSize,
                                              const std::vector<LineSpan>& spans, bool rightToLeft) {
    return Cache(TextShaper::LineKey(line, pixelSize, spans, rightToLeft),
                 [&] { return shaper_.Rasterize(line, pixelSize, spans, rightToLeft); }, std::nullopt);
}

namespace {

std::uint32_t Rgba(SDL_Color c) {
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// The spans of the line [begin, end) of a rich label: each run in its own
// size, weight, slant and colour (a run's colour times the label's tint; the
// label's alpha is applied when the line is drawn). Neighbours drawn alike
// are one span.
std::vector<LineSpan> SpansOf(const std::vector<UI::TextLayout::StyledRun>& runs, std::size_t begin, std::size_t end,
                              float scale, bool bold, bool italic, Color drawn, Color tint) {
    std::vector<LineSpan> out;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const std::size_t runEnd = k + 1 < runs.size() ? runs[k + 1].begin : end;
        if (runEnd <= begin || runs[k].begin >= end) continue;
        const auto& style = runs[k].style;
        Color c = style.color ? Color{style.color->r * tint.r, style.color->g * tint.g, style.color->b * tint.b,
                                      style.color->a}
                              : Color{drawn.r, drawn.g, drawn.b, 1};
        LineSpan span{.begin = runs[k].begin > begin ? runs[k].begin - begin : 0,
                      .pixelSize = std::max(1, static_cast<int>(std::lround(style.fontSize * scale))),
                      .bold = style.bold || bold,
                      .italic = style.italic || italic,
                      .rgba = Rgba(ToSdl(c))};
        if (!out.empty() && out.back().pixelSize == span.pixelSize && out.back().bold == span.bold &&
            out.back().italic == span.italic && out.back().rgba == span.rgba) {
            continue;
        }
        out.push_back(span);
    }
    return out;
}

}  // namespace

namespace {
// Whether the text's last strong letter reads right to left: there its end,
// where a caret stands, is the line's left edge.
bool EndsRightToLeft(std::u32string_view text) {
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        char32_t c = *it;
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return true;
        if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x00C0 && c <= 0x024F)) return false;
    }
    return true;  // digits and blanks alone: the app reads right to left
}
}  // namespace

void TreeRenderer::DrawCaret(float x, float top, float height, SDL_Color c) {
    const float width = std::max(2.0f, height / 14);
    SDL_FRect bar{x - width / 2, top + height * 0.1f, width, height * 0.8f};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &bar);
}

void TreeRenderer::DrawText(const UI::Text& text, Clip clip) {
    Color color = text.drawnColor();
    if (color.a <= 0.0f) return;
    if (text.text().empty()) {
        if (text.showsCaret) DrawEmptyCaret(text, clip);
        return;
    }
    const auto& rt = text.rectTransform();
    Vector2 scale = RG::GetLossyScale(rt);
    float s = std::abs(scale.y);
    if (s <= 0.0f) return;
    Clip box = ClipOf(*text.gameObject());
    const auto& st = text.style;
    // The margins: left, bottom, right, top.
    box.x0 += st.margin.x * s, box.x1 -= st.margin.width * s;
    box.y0 += st.margin.height * s, box.y1 -= st.margin.y * s;
    Vector2 size = RG::GetSize(rt);
    float innerWidth = std::max(0.0f, size.x - st.margin.x - st.margin.width);
    float innerHeight = std::max(0.0f, size.y - st.margin.y - st.margin.height);
    // Laid out again only when the text, its style or its box changed, and only
    // as far as the box shows.
    const UI::LaidOutText& laid = layouts_.Get(text, innerWidth, innerHeight);
    const UI::TextLayout::Style& layout = laid.style;
    const UI::TextLayout::RichText& shown = laid.shown;
    const auto& lines = laid.lines;
    if (lines.empty()) return;
    int pixelSize = std::max(1, static_cast<int>(std::lround(layout.fontSize * s)));
    float lineHeight = UI::TextLayout::LineHeight(layout) * s;
    if (st.overflowMode != UI::TextOverflow::Overflow) {
        clip = Intersect(clip, box);
    } else if (innerWidth > 0.0f && innerHeight > 0.0f) {
        // A text never draws outside its box; the ink of a line set in a box a
        // little lower than the line may reach half a line above and below it.
        // Only a box without any area (a label never sized) lets it spill.
        Clip inked = box;
        inked.y0 -= lineHeight / 2, inked.y1 += lineHeight / 2;
        clip = Intersect(clip, inked);
    }
    if (clip.Empty()) return;
    SetClip(clip);
    float gap = layout.lineSpacing * layout.fontSize * s;
    float total = static_cast<float>(lines.size()) * lineHeight + static_cast<float>(lines.size() - 1) * gap;
    using A = UI::TextAlignment;
    A a = st.alignment;
    float top = box.y0;
    if (a == A::Left || a == A::Center || a == A::Right || a == A::Justified) top = (box.y0 + box.y1 - total) / 2;
    if (a == A::BottomLeft || a == A::Bottom || a == A::BottomRight) top = box.y1 - total;
    if (laid.truncated) top = box.y0;  // longer than its box: its start is shown
    bool rtl = text.isRightToLeftText;
    bool bold = layout.bold;
    bool italic = (st.fontStyle & UI::FontStyleItalic) != 0;
    SDL_Color c = ToSdl(color);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines wholly outside the clip are not shaped at all.
        const float rowTop = top + static_cast<float>(i) * (lineHeight + gap);
        if (rowTop >= clip.y1 || rowTop + lineHeight <= clip.y0) continue;
        std::u32string_view shownLine = std::u32string_view(shown.text).substr(lines[i].begin, lines[i].end - lines[i].begin);
        std::vector<LineSpan> spans;
        if (!shown.runs.empty() || italic) {
            UI::TextLayout::RunStyle own;
            own.fontSize = layout.fontSize;
            std::vector<UI::TextLayout::StyledRun> whole{{0, own}};
            spans = SpansOf(shown.runs.empty() ? whole : shown.runs, lines[i].begin, lines[i].end, s, bold, italic,
                            color, text.tint);
        }
        // A line drawn all alike is tinted as a whole: one cached line for every colour change.
        bool plain = spans.size() <= 1 && (spans.empty() || (spans[0].pixelSize == pixelSize && spans[0].bold == bold &&
                                                              !spans[0].italic && spans[0].rgba == (Rgba(c) | 0xFFu)));
        auto& line = plain ? Line(shownLine, pixelSize, {.bold = bold, .rightToLeft = rtl}, c)
                           : Line(shownLine, pixelSize, spans, rtl);
        ++stats_.textLines;
        if (!line.pixels) continue;
        float x = box.x0;
        bool right = a == A::TopRight || a == A::Right || a == A::BottomRight || (a == A::Justified && rtl);
        bool centre = a == A::Top || a == A::Center || a == A::Bottom;
        if (right) x = box.x1 - static_cast<float>(line.width);
        if (centre) x = (box.x0 + box.x1 - static_cast<float>(line.width)) / 2;
        float lineTop = top + static_cast<float>(i) * (lineHeight + gap);
        // The line's own text is centred in the line box; larger or smaller
        // runs sit on the same baseline.
        float baseTop = lineTop + (lineHeight - static_cast<float>(line.baseAscent + line.baseDescent)) / 2;
        DrawLine(line, static_cast<int>(std::round(x)),
                 static_cast<int>(std::round(baseTop + static_cast<float>(line.baseAscent - line.ascent))), c.a);
        if (text.showsCaret) caretDrawn_ = true;
        if (text.showsCaret && i + 1 == lines.size()) {
            bool leftEnd = EndsRightToLeft(shownLine);
            DrawCaret(leftEnd ? x - 2 : x + static_cast<float>(line.width) + 2, lineTop, lineHeight, c);
        }
    }
}

void TreeRenderer::DrawEmptyCaret(const UI::Text& text, Clip clip) {
    Clip box = ClipOf(*text.gameObject());
    clip = Intersect(clip, box);
    if (clip.Empty()) return;
    SetClip(clip);
    float s = std::abs(RG::GetLossyScale(text.rectTransform()).y);
    float lineHeight = UI::TextLayout::LineHeight(text.LayoutStyle()) * s;
    using A = UI::TextAlignment;
    A a = text.style.alignment;
    const auto& m = text.style.margin;
    float x0 = box.x0 + m.x * s, x1 = box.x1 - m.width * s;
    // An empty field types from its reading start: the right edge unless it is aligned otherwise.
    float x = x1 - 2;
    if (a == A::Top || a == A::Center || a == A::Bottom) x = (x0 + x1) / 2;
    if (a == A::TopLeft || a == A::Left || a == A::BottomLeft) x = x0 + 2;
    float top = (box.y0 + box.y1 - lineHeight) / 2;
    if (a == A::TopLeft || a == A::Top || a == A::TopRight) top = box.y0 + m.y * s;
    DrawCaret(x, top, lineHeight, ToSdl(text.drawnColor()));
    caretDrawn_ = true;
}

namespace {

// Division by 255 of x in [0, 255 * 255], rounded down.
constexpr Uint32 Div255(Uint32 x) { return (x + 1 + ((x + 1) >> 8)) >> 8; }

// A line pixel over a frame pixel (both ARGB8888) as SDL 2's software blitter
// on x86 blends a per-pixel alpha copy: per channel (line * a >> 8) +
// (frame * (255 - a) >> 8), the alpha channel with 255 in place of a line's a;
// a clear pixel leaves the frame, an opaque one replaces it.
inline Uint32 Over(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const Uint32 na = 255 - a;
    const Uint32 rb = ((((s & 0xFF00FFu) * a) >> 8) & 0xFF00FFu) + ((((d & 0xFF00FFu) * na) >> 8) & 0xFF00FFu);
    const Uint32 g = ((((s >> 8) & 0xFFu) * a) >> 8) + ((((d >> 8) & 0xFFu) * na) >> 8);
    const Uint32 alpha = ((a * 255) >> 8) + (((d >> 24) * na) >> 8);
    return (alpha << 24) | (g << 8) | rb;
}

// The same with the line's alpha modulated by m < 255, as SDL's generic
// blitter does it: a' = a * m / 255, the line's colour premultiplied by
// a' / 255, then line + frame * (255 - a') / 255, each quotient rounded down.
inline Uint32 OverFaded(Uint32 s, Uint32 d, Uint32 m) {
    if ((s >> 24) == 0) return d;
    const Uint32 a = Div255((s >> 24) * m), na = 255 - a;
    auto channel = [&](int shift) {
        return Div255(((s >> shift) & 0xFFu) * a) + Div255(((d >> shift) & 0xFFu) * na);
    };
    return ((a + Div255((d >> 24) * na)) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace

void TreeRenderer::DrawLine(LineTexture& line, int x, int y, std::uint8_t alpha) {
    SDL_Surface* target = Target();
    if (target && target->format->format == SDL_PIXELFORMAT_ARGB8888 &&
        line.pixels->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // Blended here, exactly as SDL would: its copy of a line with its alpha
        // modulated goes pixel by pixel through the generic blitter.
        auto area = TargetRect(renderer_, target, x, y, x + line.pixels->w, y + line.pixels->h);
        if (!area) return;
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        SDL_LockSurface(line.pixels);
        const int n = area->x1 - area->x0;
        for (int row = area->y0; row < area->y1; ++row) {
            const Uint32* s = Row(line.pixels, row - y) + (area->x0 - x);
            Uint32* d = Row(target, row) + area->x0;
            if (alpha == 255) {
                for (int i = 0; i < n; ++i) d[i] = Over(s[i], d[i]);
            } else {
                for (int i = 0; i < n; ++i) d[i] = OverFaded(s[i], d[i], alpha);
            }
        }
        SDL_UnlockSurface(line.pixels);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        return;
    }
    if (!line.texture) {
        line.texture = SDL_CreateTextureFromSurface(renderer_, line.pixels);
        if (!line.texture) return;
        SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(line.pixels->w),
                  static_cast<float>(line.pixels->h)};
    SDL_SetTextureAlphaMod(line.texture, alpha);
    SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
}

void TreeRenderer::DrawOverlay() {
    // The development overlay, above every canvas: windows as dark panels, labels inside them.
    const auto& commands = UI::Gui::commands();
    if (commands.empty()) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    Rect window{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    for (const auto& command : commands) {
        SDL_Color c = ToSdl(command.color);
        if (command.kind == UI::GuiCommand::Kind::Window) {
            window = command.rect;
            SDL_FRect panel{window.x, window.y, window.width, window.height};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 160);
            SDL_RenderFillRectF(renderer_, &panel);
            if (command.text.empty()) continue;
        }
        Rect at = command.kind == UI::GuiCommand::Kind::Window
                      ? Rect{window.x, window.y, window.width, 20}
                      : Rect{window.x + command.rect.x, window.y + command.rect.y, command.rect.width, command.rect.height};
        if (command.windowId < 0 && command.kind == UI::GuiCommand::Kind::Label) at = command.rect;
        int pixelSize = std::clamp(static_cast<int>(at.height * 0.7f), 10, 64);
        auto& line = Line(UI::TextLayout::DecodeUtf8(command.text), pixelSize, {}, c);
        ++stats_.textLines;
        if (!line.pixels) continue;
        SDL_Rect clip{static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(std::ceil(at.width)),
                      static_cast<int>(std::ceil(at.height))};
        SDL_RenderSetClipRect(renderer_, &clip);
        DrawLine(line, static_cast<int>(std::round(at.x)),
                 static_cast<int>(std::round(at.y + (at.height - static_cast<float>(line.height)) / 2)), c.a);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void TreeRenderer::DrawComposition(const Clip& clip) {
    // The keyboard's own text box, on a strip at the bottom: what a keyboard
    // opened without a field holds (no label shows it), then what the input
    // method is composing, then the caret. A field that shows its own text
    // leaves the strip to the composition alone.
    auto keyboard = UI::TouchScreenKeyboard::current();
    std::string shown;
    if (keyboard && !caretDrawn_) {
        shown = keyboard->options().secure ? std::string(UI::TextLayout::CodePointCount(keyboard->text()), '*')
                                           : keyboard->text();
    }
    shown += composition;
    const bool caret = keyboard && !caretDrawn_;
    if (shown.empty() && !caret) return;
    int pixelSize = std::max(14, height_ / 36);
    const auto codePoints = UI::TextLayout::DecodeUtf8(shown);
    const bool rtl = EndsRightToLeft(codePoints);
    auto& line = Line(codePoints, pixelSize, {.rightToLeft = rtl}, {255, 255, 255, 255});
    SetClip(clip);
    const float lineHeight = static_cast<float>(std::max(line.height, pixelSize * 3 / 2));
    SDL_FRect strip{0, static_cast<float>(height_) - lineHeight - 16, static_cast<float>(width_), lineHeight + 16};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 220);
    SDL_RenderFillRectF(renderer_, &strip);
    const float margin = 16;
    // Typing starts at the reading side and the text grows away from it.
    float x = rtl ? static_cast<float>(width_) - margin - static_cast<float>(line.width) : margin;
    if (line.pixels) {
        // SDL places a copy at the whole pixel its position truncates to.
        DrawLine(line, static_cast<int>(x),
                 static_cast<int>(strip.y + (strip.h - static_cast<float>(line.height)) / 2), 255);
    }
    if (caret) {
        const float width = line.pixels ? static_cast<float>(line.width) : 0;
        DrawCaret(rtl ? x - 3 : x + width + 3, strip.y + 8, lineHeight, {255, 255, 255, 255});
    }
}

void TreeRenderer::TrimCaches() {
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.usedFrame >= kTrimPeriod) {
            SDL_DestroyTexture(it->second.texture);
            SDL_FreeSurface(it->second.pixels);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Palquin::Platform::Render
