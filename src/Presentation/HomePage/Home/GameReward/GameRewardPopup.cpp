#include "Presentation/HomePage/Home/GameReward/GameRewardPopup.h"

#include <fmt/format.h>

#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Platform/Animation/Animator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Home/GameReward/ExperienceBar.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameReward {

using Platform::Engine::GameObject;

void GameRewardPopup::progressiveMode(bool value) {
    _progressiveMode = value;
    if (experienceBar) experienceBar->gameObject()->SetActive(value);
    if (experienceText && experienceText->gameObject()->parent())
        experienceText->gameObject()->parent()->SetActive(!value);
}

void GameRewardPopup::RegisterOkButtonEventHandler(std::function<void()> callback) {
    if (!OkButton) return;
    ok_.Reset();
    OkButton->onClick.RemoveAllListeners();
    ok_ = OkButton->onClick.AddListener([callback = std::move(callback)] {
        if (callback) callback();
        if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    });
}

std::string GameRewardPopup::PrefixNumberSign(std::int32_t value) {
    return value > 0 ? fmt::format("+{0}", value) : std::to_string(value);
}

void GameRewardPopup::SetAsNonProgressiveMode(std::int32_t coins, std::int32_t score, std::int32_t experinceAmount) {
    progressiveMode(false);
    playingProgressAnimation_ = false;
    if (coinsText) coinsText->SetText(PrefixNumberSign(coins));
    if (scoreText) scoreText->SetText(PrefixNumberSign(score));
    if (experienceText) experienceText->SetText(PrefixNumberSign(experinceAmount));
}

void GameRewardPopup::SetAsProgressiveMode(std::int32_t coins, std::int32_t score, std::int32_t currentExperice,
                                           std::int32_t givenExperience, std::int32_t currentLevel) {
    progressiveMode(true);
    playingProgressAnimation_ = true;
    if (coinsText) coinsText->SetText(PrefixNumberSign(coins));
    if (scoreText) scoreText->SetText(PrefixNumberSign(score));
    if (!experienceBar) {
        playingProgressAnimation_ = false;
        return;
    }
    Platform::Engine::Weak<GameRewardPopup> self(this);
    experienceBar->Set(currentExperice, givenExperience, currentLevel, [self] {
        if (auto* popup = self.Get()) popup->playingProgressAnimation_ = false;
    });
}

void GameRewardPopup::StartProgress() {
    if (experienceBar) experienceBar->StartProgress();
}

void GameRewardPopup::SetRank(std::optional<bool> won, std::int32_t rank) {
    if (!rankText) return;
    if (won) {
        rankText->SetText(*won ? "بردی" : "باختی");
        return;
    }
    static const char* const places[] = {"نفر اول",  "نفر دوم", "نفر سوم",  "نفر چهارم",
                                         "نفر پنجم", "نفر ششم", "نفر هفتم", "نفر هشتم"};
    if (rank >= 0 && rank < 8) rankText->SetText(places[rank]);
}

namespace {

// One line of the popup: the amount on the left, its name on the right.
Platform::UI::Text* AmountRow(GameObject* parent, const std::string& name, const std::string& caption, float top,
                              Theme::Color color) {
    using namespace Theme;
    auto* row = GameObject::Create(name, parent);
    PlaceTop(*row, 110, top);
    auto* label = GameObject::Create("Caption", row);
    PlaceAt(*label, {180, 0}, {360, 100});
    MakeLabel("Text", label, caption, FontSize::title, Palette::text, Platform::UI::TextAlignment::Right);
    // The amount is the row's own child, so hiding its parent hides the whole line.
    auto* amount = MakeLabel("Amount", row, "0", FontSize::headline, color, Platform::UI::TextAlignment::Left);
    PlaceAt(*amount->gameObject(), {-180, 0}, {360, 100});
    return amount;
}

}  // namespace

GameRewardPopup* GameRewardPopup::Build(GameObject* parent, const std::string& name, const std::string& title) {
    using namespace Theme;
    constexpr float width = 860;
    constexpr float height = 1120;
    auto* root = MakePanel(name, parent, Palette::surface, Radius::large);
    PlaceAt(*root, {0, 0}, {width, height});
    auto* popup = root->AddComponent<GameRewardPopup>();

    auto* head = MakePanel("Title", root, Palette::header, Radius::large);
    PlaceTop(*head, 180);
    MakeLabel("Text", head, title, FontSize::headline, Palette::onHeader, Platform::UI::TextAlignment::Center);

    auto* rank = GameObject::Create("Rank", root);
    PlaceTop(*rank, 90, 200);
    popup->rankText = MakeLabel("Text", rank, "", FontSize::title, Palette::onSecondary,
                                Platform::UI::TextAlignment::Center);

    auto* amounts = GameObject::Create("Amounts", root);
    PlaceAt(*amounts, {0, 40}, {width - 2 * Spacing::large, 380});
    popup->coinsText = AmountRow(amounts, "Coins", "سکه", 0, Palette::accentText);
    popup->scoreText = AmountRow(amounts, "Score", "امتیاز", 130, Palette::primary);
    popup->experienceText = AmountRow(amounts, "Experience", "تجربه", 260, Palette::success);

    // The experience bar takes the place of the experience line in progressive mode.
    auto* barObject = MakePanel("ExperienceBar", root, Palette::secondary, Radius::pill);
    PlaceAt(*barObject, {0, -170}, {width - 2 * Spacing::large, 90});
    auto* fill = MakePanel("Fill", barObject, Palette::success, Radius::pill);
    auto* progress = barObject->AddComponent<Core::Dialogs::ProgressBar::ProgressBar>();
    progress->autoInitialize = false;
    progress->fill = fill;
    progress->fillMode = Core::Dialogs::ProgressBar::FillMode::TransformRect;
    progress->transformRectFiller.fillDirection = Core::Dialogs::ProgressBar::FillDirection::RightToLeft;
    auto controller = std::make_shared<Platform::Animation::AnimatorController>();
    controller->AddTrigger(ExperienceBar::reachNewLevelTrigger);
    controller->AddClip({"NewLevel", 0.4f, false, {}});
    controller->AddState("Idle").AddState("NewLevel", "NewLevel");
    controller->AddTransition("Idle", "NewLevel").If(ExperienceBar::reachNewLevelTrigger);
    controller->AddTransition("NewLevel", "NewLevel").If(ExperienceBar::reachNewLevelTrigger).ToSelf();
    controller->AddTransition("NewLevel", "Idle").ExitTime(1.0f);
    barObject->AddComponent<Platform::Animation::Animator>()->SetController(controller);
    auto* bar = barObject->AddComponent<ExperienceBar>();
    bar->progressBar = progress;
    auto* level = MakePanel("Level", barObject, Palette::primary, Radius::pill);
    PlaceAt(*level, {(width - 2 * Spacing::large) / 2 - 45, 0}, {110, 110});
    bar->levelText = MakeLabel("Text", level, "0", FontSize::title, Palette::onPrimary,
                               Platform::UI::TextAlignment::Center);
    auto* amount = GameObject::Create("Amount", barObject);
    Stretch(*amount);
    bar->amountText = MakeLabel("Text", amount, "0", FontSize::body, Palette::onSecondary,
                                Platform::UI::TextAlignment::Center);
    popup->experienceBar = bar;
    barObject->SetActive(false);

    popup->OkButton = MakeButton("OkButton", root, "تایید", Styles::primaryButton);
    auto& ok = popup->OkButton->gameObject()->rectTransform();
    ok.anchorMin = ok.anchorMax = {0.5f, 0};
    ok.anchoredPosition = {0, Spacing::large + Size::buttonHeight / 2};
    ok.sizeDelta = {Size::buttonWidth, Size::buttonHeight};

    root->SetActive(false);
    return popup;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameReward
