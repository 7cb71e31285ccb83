/*
 * Builds the shared pieces of the mini-game views in code and keeps the named sprites they draw
 * with. Sprite fills a process-wide map on demand, and ApplySprite puts a sprite on an image
 * without tinting it. BuildTimer assembles the countdown strip from plain objects, wires them into
 * a MiniGameChallengeTimer and leaves it idle, so a view only has to start it. PictureColor is
 * pure arithmetic and touches no shared state.
 */
#include "Presentation/MiniGames/MiniGameStyle.h"

#include <cmath>
#include <map>

#include "Platform/UI/SpriteArt.h"

namespace Palquin::Presentation::MiniGames::MiniGameStyle {

namespace {
std::map<std::string, Platform::UI::SpritePtr>& Sprites() {
    static std::map<std::string, Platform::UI::SpritePtr> sprites;
    return sprites;
}
}  // namespace

// The name alone is the key: the first call for a name fixes its colour, and a later call with
// another colour gets the sprite already made.
Platform::UI::SpritePtr Sprite(const std::string& name, Color color) {
    auto& sprites = Sprites();
    auto it = sprites.find(name);
    if (it == sprites.end()) {
        // The picture is its colour, with the corners of the image that shows it.
        Platform::UI::SpriteArts::Register(name, {{Platform::UI::SpriteArt::Fill(color)}});
        it = sprites.emplace(name, Platform::UI::Sprite::Create(name)).first;
    }
    return it->second;
}

void ApplySprite(Platform::UI::Image& image, const Platform::UI::SpritePtr& sprite) {
    image.sprite = sprite;
    image.color = Color::white();  // the sprite's art carries its colour
}

Color PictureColor(int number) {
    // Twelve hues, then the same hues darker, so neighbouring numbers never look alike.
    const int n = number < 0 ? -number : number;
    // Steps of 5 around 12 hues visit each hue once in twelve numbers, since 5 and 12 share no
    // factor, and put neighbours 150 degrees apart. For 7, 35 % 12 = 11, so h6 is 5.5 and value
    // 0.92; c is 0.6624, x 0.3312 and m 0.2576, which gives about (0.92, 0.26, 0.59). Number 19
    // has the same hue at value 0.62, and 24 starts over with the colour of 0.
    const float hue = static_cast<float>((n * 5) % 12) / 12.0f;
    const float value = (n / 12) % 2 == 0 ? 0.92f : 0.62f;
    const float saturation = 0.72f;
    const float h6 = hue * 6;
    const float c = value * saturation;
    const float x = c * (1 - std::abs(std::fmod(h6, 2.0f) - 1));
    const float m = value - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h6) % 6) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

GameObject* BuildViewRoot(const std::string& name, GameObject* parent) {
    auto* root = Theme::MakePanel(name, parent, Theme::Palette::background);
    root->SetActive(false);
    return root;
}

GameObject* PlaceFromTop(GameObject* object, float top, Vector2 size) {
    auto& rt = object->rectTransform();
    rt.anchorMin = {0.5f, 1};
    rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    // The y axis points up, so a distance down from the top edge is negative.
    rt.anchoredPosition = {0, -top};
    rt.sizeDelta = size;
    return object;
}

MiniGameChallengeTimer* BuildTimer(GameObject* view) {
    using namespace Theme;
    auto* strip = PlaceFromTop(GameObject::Create("Timer", view), timerTop,
                               {MiniGameChallengeTimer::fullWidth + timerHeight + Spacing::large, timerHeight});
    // The bar grows from its left end.
    auto* track = GameObject::Create("Track", strip);
    auto& trackRt = track->rectTransform();
    trackRt.anchorMin = trackRt.anchorMax = {0, 0.5f};
    trackRt.pivot = {0, 0.5f};
    trackRt.anchoredPosition = {0, 0};
    trackRt.sizeDelta = {MiniGameChallengeTimer::fullWidth, timerHeight / 2};
    auto* trackImage = track->AddComponent<Platform::UI::Image>();
    trackImage->color = Palette::divider;
    trackImage->cornerRadius = Radius::pill;
    trackImage->raycastTarget = false;

    auto* bar = GameObject::Create("Bar", track);
    auto& barRt = bar->rectTransform();
    // The anchors span the track's height, so a y size of 0 means as tall as the track. The x size
    // is the full width, which RemainingTime rewrites as time passes.
    barRt.anchorMin = {0, 0};
    barRt.anchorMax = {0, 1};
    barRt.pivot = {0, 0.5f};
    barRt.anchoredPosition = {0, 0};
    barRt.sizeDelta = {MiniGameChallengeTimer::fullWidth, 0};
    auto* barImage = bar->AddComponent<Platform::UI::Image>();
    barImage->cornerRadius = Radius::pill;
    barImage->raycastTarget = false;

    // The ring with the seconds, at the right end (the reading start).
    auto* ring = GameObject::Create("Ring", strip);
    auto& ringRt = ring->rectTransform();
    ringRt.anchorMin = ringRt.anchorMax = {1, 0.5f};
    ringRt.pivot = {1, 0.5f};
    ringRt.anchoredPosition = {0, 0};
    ringRt.sizeDelta = {timerHeight, timerHeight};
    auto* ringImage = ring->AddComponent<Platform::UI::Image>();
    ringImage->cornerRadius = Radius::pill;
    ringImage->raycastTarget = false;
    auto* face = GameObject::Create("Face", ring);
    // The face covers all but a thin rim of the ring, and that rim is what shows the phase colour.
    Stretch(*face, Spacing::tiny);
    auto* faceImage = face->AddComponent<Platform::UI::Image>();
    faceImage->color = Palette::surface;
    faceImage->cornerRadius = Radius::pill;
    faceImage->raycastTarget = false;
    auto* seconds = MakeLabel("Seconds", face, "", FontSize::title, Palette::text, Platform::UI::TextAlignment::Center);
    seconds->style.fontStyle = Platform::UI::FontStyleBold;

    auto* timer = strip->AddComponent<MiniGameChallengeTimer>();
    timer->TimerImage = barImage;
    timer->RingImage = ringImage;
    timer->GreenSprite = Sprite("TimerGreen", Palette::success);
    timer->YellowSprite = Sprite("TimerYellow", Palette::accent);
    timer->RedSprite = Sprite("TimerRed", Palette::danger);
    timer->Text = seconds;
    timer->AudioSource = strip->AddComponent<Platform::Audio::AudioSource>();
    // Comes after the wiring because it draws through these fields: it gives the bar its green
    // sprite and the ring its green, the colour CheckDangerTime looks for before turning yellow.
    // With a time of 0 the bar starts empty.
    timer->SetDefaultValues(0);
    return timer;
}

}  // namespace Palquin::Presentation::MiniGames::MiniGameStyle
