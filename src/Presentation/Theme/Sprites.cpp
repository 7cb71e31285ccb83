#include "Presentation/Theme/Sprites.h"

#include <array>
#include <iterator>

#include "Platform/UI/SpriteArt.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Theme::Sprites {

using Platform::UI::ArtLayer;
using Platform::UI::Rect;
using Platform::UI::SpriteArt;
namespace Arts = Platform::UI::SpriteArts;

namespace {

// Symbols of the symbol fonts (Noto Sans Symbols and Symbols 2).
constexpr char32_t kCheck = 0x2714;     // heavy check mark
constexpr char32_t kCross = 0x2716;     // heavy multiplication x
constexpr char32_t kStar = 0x2605;      // black star
constexpr char32_t kCrescent = 0x263E;  // last quarter moon
constexpr char32_t kBall = 0x26BD;      // soccer ball
constexpr char32_t kHouse = 0x2302;     // house
constexpr char32_t kLock = 0x1F512;     // lock

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// One avatar part's picture, put together from its id: a backdrop in one of
// the badge hues, shoulders in another, a head in one of four skin tones, one
// of three hair styles in one of five colours, and the emblem of its shop
// tab on the chest (the avatar tab has none). Neighbouring ids never look alike.
SpriteArt Avatar(std::int32_t index) {
    constexpr std::array<Color, 4> skins{{{0.98f, 0.85f, 0.72f, 1},
                                          {0.93f, 0.75f, 0.59f, 1},
                                          {0.76f, 0.56f, 0.41f, 1},
                                          {0.52f, 0.36f, 0.25f, 1}}};
    constexpr std::array<Color, 5> hairs{{{0.13f, 0.11f, 0.10f, 1},
                                          {0.40f, 0.24f, 0.13f, 1},
                                          {0.85f, 0.68f, 0.35f, 1},
                                          {0.62f, 0.25f, 0.12f, 1},
                                          {0.60f, 0.60f, 0.62f, 1}}};
    constexpr std::array<char32_t, 5> emblems{kCrescent, kBall, kStar, kHouse, 0};
    const auto& tints = Palette::badgeTints;
    const std::size_t i = static_cast<std::size_t>(index);
    const Color backdrop = Mix(tints[(i * 7) % tints.size()], Color::white(), 0.55f);
    const Color clothes = tints[(i * 5 + 3) % tints.size()];
    const Color skin = skins[(i * 3) % skins.size()];
    const Color hair = hairs[(i / 2 + i) % hairs.size()];
    const Color eyes{0.13f, 0.11f, 0.2f, 1};
    SpriteArt art;
    auto& l = art.layers;
    l.push_back(SpriteArt::Disc(backdrop));
    const int style = static_cast<int>(i % 3);
    if (style == 1) l.push_back(SpriteArt::Box(hair, {0.28f, 0.30f, 0.44f, 0.46f}, 0.45f));  // long hair, behind
    l.push_back(SpriteArt::Box(clothes, {0.19f, 0.08f, 0.62f, 0.34f}, 0.5f));
    l.push_back(SpriteArt::Disc(skin, {0.34f, 0.40f, 0.32f, 0.32f}));
    if (style == 0) l.push_back(SpriteArt::Box(hair, {0.33f, 0.62f, 0.34f, 0.12f}, 0.5f));  // short hair
    if (style == 1) l.push_back(SpriteArt::Box(hair, {0.33f, 0.64f, 0.34f, 0.10f}, 0.5f));
    if (style == 2) {  // a cap in the shirt's colour
        l.push_back(SpriteArt::Box(clothes, {0.32f, 0.65f, 0.36f, 0.10f}, 0.4f));
        l.push_back(SpriteArt::Box(clothes, {0.36f, 0.69f, 0.28f, 0.09f}, 0.5f));
    }
    l.push_back(SpriteArt::Disc(eyes, {0.415f, 0.535f, 0.045f, 0.045f}));
    l.push_back(SpriteArt::Disc(eyes, {0.54f, 0.535f, 0.045f, 0.045f}));
    if (const char32_t emblem = emblems[std::min<std::size_t>(i / 10, emblems.size() - 1)])
        l.push_back(SpriteArt::Glyph(emblem, Color::white(), 0.8f, {0.40f, 0.13f, 0.20f, 0.18f}));
    return art;
}

// A card the avatar shop draws about an avatar: a coloured rim for a worn or an
// owned one, the plain surface for one on sale, greyed when locked.
SpriteArt ShopFrame(Color rim, Color face) {
    return {{SpriteArt::Fill(rim), SpriteArt::Box(face, {0.025f, 0.02f, 0.95f, 0.96f}, -1)}};
}

// What stands for a picture the table lacks: a grey disc with a question mark.
SpriteArt unknownPicture() {
    return {{SpriteArt::Disc(Palette::divider), SpriteArt::Mark(U'?', Palette::textMuted, 0.55f)}};
}

// A white disc the screen tints, with a mark in its own colour.
SpriteArt TintedDisc(char32_t mark = 0) {
    SpriteArt art{{SpriteArt::Disc(Color::white())}};
    if (mark) art.layers.push_back(SpriteArt::Mark(mark, Palette::onPrimary, 0.6f));
    return art;
}

}  // namespace

void Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    // Coins: a gold disc with a lighter face and a star.
    Arts::Register("Coin", {{SpriteArt::Disc(Palette::accent), SpriteArt::Disc(Mix(Palette::accent, Color::white(), 0.35f),
                                                                                {0.14f, 0.14f, 0.72f, 0.72f}),
                             SpriteArt::Glyph(kStar, Palette::accentText, 0.5f)}});

    // The message box's icons.
    Arts::Register("IconInfo", {{SpriteArt::Disc(Palette::primary), SpriteArt::Mark(U'i', Palette::onPrimary, 0.6f)}});
    Arts::Register("IconWarning", {{SpriteArt::Disc(Palette::accent), SpriteArt::Mark(U'!', Palette::text, 0.6f)}});
    Arts::Register("IconError", {{SpriteArt::Disc(Palette::danger), SpriteArt::Mark(kCross, Palette::onPrimary, 0.5f)}});

    // Marks the screens colour themselves: lights of a question, answers of a turn, online dots.
    Arts::Register("LightEmpty", TintedDisc());
    Arts::Register("LightCorrect", TintedDisc(kCheck));
    Arts::Register("LightWrong", TintedDisc(kCross));
    Arts::Register("AnswerRight", {{SpriteArt::Mark(kCheck, Palette::onPrimary, 0.9f)}});
    Arts::Register("AnswerWrong", {{SpriteArt::Mark(kCross, Palette::onPrimary, 0.9f)}});
    // Online dots in their own colours: the screens swap the sprite, not the colour.
    auto dot = [](Color color) {
        ArtLayer disc = SpriteArt::Disc(color);
        disc.tinted = false;
        return SpriteArt{{disc}};
    };
    Arts::Register("OnlineDot", dot(Palette::success));
    Arts::Register("Online", dot(Palette::success));
    Arts::Register("OfflineDot", dot(Palette::divider));
    Arts::Register("Offline", dot(Palette::divider));

    // The home page's tabs: a symbol each, in the colour of the tab's caption.
    const std::pair<const char*, char32_t> tabs[] = {{"ShopTab", 0x1F6CD},       // shopping bags
                                                     {"StatisticsTab", 0x1F4CA},  // bar chart
                                                     {"HomeTab", 0x1F3E0},        // house building
                                                     {"SettingsTab", 0x2699},     // gear
                                                     {"GroupsTab", 0x1F46A}};     // family
    for (const auto& [tab, symbol] : tabs) {
        Arts::Register(std::string("Tabs/") + tab, {{SpriteArt::Glyph(symbol, Color::white(), 0.95f)}});
    }

    Arts::Register("Stickers/Unsupported", unknownPicture());

    // Group badges: a white disc and a white symbol, both in the badge's own tints.
    constexpr char32_t badgeSymbols[] = {0x2605, 0x265B, 0x26A1, 0x2665, 0x2618, 0x2744,
                                         0x2600, 0x265E, 0x1F3C6, 0x263E, 0x26BD, 0x2708};
    for (std::size_t i = 0; i < Palette::badgeTints.size(); ++i) {
        const std::string path = "GroupBadges/" + std::to_string(i);
        Arts::Register(path + "/Background", {{SpriteArt::Disc(Color::white())}});
        Arts::Register(path + "/Icon",
                       {{SpriteArt::Glyph(badgeSymbols[i % std::size(badgeSymbols)], Color::white(), 0.95f)}});
    }

    // Medals of the first three places; the others show none.
    Arts::Register("MedalGold", {{SpriteArt::Disc(Palette::medalGold), SpriteArt::Mark(kStar, Palette::onPrimary, 0.55f)}});
    Arts::Register("MedalSilver", {{SpriteArt::Disc(Palette::medalSilver), SpriteArt::Mark(kStar, Palette::onPrimary, 0.55f)}});
    Arts::Register("MedalBronze", {{SpriteArt::Disc(Palette::medalBronze), SpriteArt::Mark(kStar, Palette::onPrimary, 0.55f)}});

    // Avatars, the picture of an id the table lacks, and the shop's frames.
    for (std::int32_t k = 0; k < avatarCount; ++k) Arts::Register("Avatars/" + std::to_string(firstAvatarId + k), Avatar(k));
    Arts::Register("Avatars/NotSupport", unknownPicture());
    Arts::Register("Avatars/Temp", unknownPicture());
    Arts::Register("Avatars/Frame/Set", ShopFrame(Palette::success, Palette::surface));
    Arts::Register("Avatars/Frame/Bought", ShopFrame(Palette::primary, Palette::surface));
    Arts::Register("Avatars/Frame/SoftCurrency", ShopFrame(Palette::surface, Palette::surface));
    Arts::Register("Avatars/Frame/Lock", {{SpriteArt::Fill(Palette::divider),
                                           SpriteArt::Glyph(kLock, Palette::textMuted, 0.9f, {0.04f, 0.84f, 0.16f, 0.12f})}});
}

Platform::UI::SpritePtr Sticker(const std::string& name, std::size_t index, Platform::UI::Vector2 size) {
    // A disc in one of the badge hues with a symbol; neighbours never alike.
    constexpr char32_t symbols[] = {0x263A, 0x2665, 0x2605, 0x2600, 0x2602, 0x266B, 0x2708, 0x26BD,
                                    0x2744, 0x26A1, 0x2618, 0x265B, 0x1F3C6, 0x1F3AE, 0x1F4F7, 0x23F1,
                                    0x231B, 0x2709, 0x265E, 0x263E, 0x263B, 0x2714, 0x1F50D, 0x1F3E0};
    const Color hue = Palette::badgeTints[(index * 5) % Palette::badgeTints.size()];
    Arts::Register(name, {{SpriteArt::Disc(hue), SpriteArt::Mark(symbols[index % std::size(symbols)], Color::white(), 0.6f)}});
    return Get(name, size);
}

Platform::UI::SpritePtr Get(const std::string& name, Platform::UI::Vector2 size) {
    Register();
    return Platform::UI::Sprite::Create(name, size);
}

Platform::UI::Image* MakePicture(const std::string& objectName, Platform::Engine::GameObject* parent,
                                 const std::string& sprite) {
    auto* object = Platform::Engine::GameObject::Create(objectName, parent);
    Stretch(*object);
    auto* image = object->AddComponent<Platform::UI::Image>();
    image->sprite = Get(sprite);
    image->raycastTarget = false;
    return image;
}

}  // namespace Palquin::Presentation::Theme::Sprites
