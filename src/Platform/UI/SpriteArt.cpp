#include "Platform/UI/SpriteArt.h"

#include <map>

#include "Platform/UI/Image.h"

namespace Palquin::Platform::UI {

ArtLayer SpriteArt::Fill(Color color) { return ArtLayer{.color = color}; }

ArtLayer SpriteArt::Disc(Color color, Rect area) { return ArtLayer{.area = area, .color = color, .radius = 0.5f}; }

ArtLayer SpriteArt::Box(Color color, Rect area, float radius) {
    return ArtLayer{.area = area, .color = color, .radius = radius};
}

ArtLayer SpriteArt::Glyph(char32_t glyph, Color color, float scale, Rect area) {
    return ArtLayer{.kind = ArtLayer::Kind::Glyph, .area = area, .color = color, .glyph = glyph, .scale = scale};
}

ArtLayer SpriteArt::Mark(char32_t glyph, Color color, float scale, Rect area) {
    ArtLayer layer = Glyph(glyph, color, scale, area);
    layer.bold = true;
    layer.tinted = false;
    return layer;
}

Color SpriteArt::BaseColor() const {
    for (const auto& layer : layers) {
        if (layer.kind == ArtLayer::Kind::Box) return layer.color;
    }
    return Color::white();
}

namespace SpriteArts {

namespace {
std::map<std::string, SpriteArt, std::less<>>& Table() {
    static std::map<std::string, SpriteArt, std::less<>> table;
    return table;
}
}  // namespace

void Register(std::string name, SpriteArt art) { Table()[std::move(name)] = std::move(art); }

const SpriteArt* Find(std::string_view name) {
    auto& table = Table();
    auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

const SpriteArt* Of(const Image& image) {
    if (!image.sprite || (image.sprite->texture && !image.sprite->texture->encoded.empty())) return nullptr;
    return Find(image.sprite->name);
}

std::vector<std::pair<std::string, const SpriteArt*>> All() {
    std::vector<std::pair<std::string, const SpriteArt*>> out;
    for (const auto& [name, art] : Table()) out.emplace_back(name, &art);
    return out;
}

void Clear() { Table().clear(); }

}  // namespace SpriteArts

}  // namespace Palquin::Platform::UI
