#include "Presentation/HomePage/Home/GameStatus/StatusButton.h"

#include <stdexcept>

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus {

void StatusButton::ButtonView::SetActive(bool value) const {
    if (!button) return;
    button->gameObject()->SetActive(value);
    if (value)
        if (auto* graphic = dynamic_cast<Platform::UI::Image*>(button->targetGraphic.Get())) graphic->color = color;
}

StatusButton::ButtonView& StatusButton::GetButtonView(Mode mode) {
    switch (mode) {
        case Mode::Play: return playButtonView;
        case Mode::CompetitorTurn: return competitorTurnButtonView;
        case Mode::Won: return wonButtonView;
        case Mode::Lost: return lostButtonView;
        case Mode::Tied: return tiedButtonView;
    }
    throw std::invalid_argument("mode");
}

void StatusButton::Initialize(Mode mode, const Services::GamePtr& game, std::function<void()> click,
                              std::function<void()>) {
    SetMode(mode, game);
    onClick = std::move(click);
    clicks_.clear();
    for (Mode m : {Mode::Play, Mode::CompetitorTurn, Mode::Won, Mode::Lost, Mode::Tied}) {
        auto& view = GetButtonView(m);
        if (!view.button) continue;
        clicks_.push_back(view.button->onClick.AddListener([this] {
            if (onClick) onClick();
            Audio::PlaySound("AudioClick");
        }));
    }
}

void StatusButton::SetMode(Mode value, const Services::GamePtr&) {
    // The player's turn, entered or left, takes the music away; the end of the turn's
    // last question hands it back.
    if (value == Mode::Play || mode_ == Mode::Play)
        if (auto* player = Audio::AudioPlayer::instance()) player->Pause();
    GetButtonView(mode_).SetActive(false);
    mode_ = value;
    auto& view = GetButtonView(mode_);
    view.SetActive(true);
    if (!view.text) return;
    switch (mode_) {
        case Mode::Play: view.text->SetText("رقابت کن"); break;
        case Mode::Won: view.text->SetText("بردی"); break;
        case Mode::Lost: view.text->SetText("باختی"); break;
        case Mode::Tied: view.text->SetText("مساوی"); break;
        case Mode::CompetitorTurn: break;
    }
}

StatusButton* StatusButton::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    auto* root = Platform::Engine::GameObject::Create("StatusButton", parent);
    auto& rt = root->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.anchoredPosition = {180, 120};
    rt.sizeDelta = {560, Size::buttonHeight};
    auto make = [root](const char* name, const char* caption, Platform::UI::Color color) {
        auto* button = MakeButton(name, root, caption, Styles::primaryButton);
        Stretch(*button->gameObject());
        button->gameObject()->SetActive(false);
        return ButtonView{button, color, button->gameObject()->FindChild("Label")->GetComponent<Platform::UI::Text>()};
    };
    auto* status = root->AddComponent<StatusButton>();
    status->playButtonView = make("Play", "رقابت کن", Palette::primary);
    status->competitorTurnButtonView = make("CompetitorTurn", "نوبت حریف", Palette::textMuted);
    status->wonButtonView = make("Won", "بردی", Palette::success);
    status->lostButtonView = make("Lost", "باختی", Palette::danger);
    status->tiedButtonView = make("Tied", "مساوی", Palette::accent);
    status->playButtonView.SetActive(true);
    return status;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
