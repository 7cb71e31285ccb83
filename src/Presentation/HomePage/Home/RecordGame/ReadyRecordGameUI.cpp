/*
 * Shows the chosen category and the entry price, and turns a press of the start button into a
 * running record game. SetData stores the game id and the event's minimum, OnOpen resets the page,
 * and a press shrinks the button before GetFirstStep asks for step 0. On success the page closes
 * and hands the step to the gameplay page; on failure it prompts. starting_ blocks a second press,
 * while started_ tells OnClose whether the game began or the page was just left.
 */
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"

#include <random>
#include <string>

#include "Platform/Animation/TransformTweens.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.h"
#include "Presentation/HomePage/Home/SelectGameCategory/CategoryCard.h"
#include "Presentation/MiniGames/MultichoicePlayer.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using Platform::Engine::GameObject;
using Services::Infrastructure::ServiceResponse;
namespace Record = Services::Models::RecordGame;
namespace Style = MiniGames::MiniGameStyle;

void ReadyRecordGameUI::InjectServices(Applications::IApplicationService& applicationService,
                                       ServiceRunners::ServiceRunner& serviceRunner,
                                       Services::IRecordGameService& recordGameService,
                                       Services::IStartupService& startupService) {
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
    _recordGameService = &recordGameService;
    _startupService = &startupService;
}

// Does nothing without startButton, so Build calls it after setting that field. Removing the old
// listeners first keeps a repeated call from stacking a second handler on the button.
void ReadyRecordGameUI::RegisterOnClick() {
    if (!startButton) return;
    startButton->onClick.RemoveAllListeners();
    startClick_ = startButton->onClick.AddListener([this] { HideStartButton(); });
}

// The id and the minimum are read only after the start press, so they have to be set by then. A
// category without an id goes to the card as -1.
void ReadyRecordGameUI::SetData(const Record::GetCategoriesServiceOutput& data, std::int64_t gameId,
                                std::optional<std::int32_t> eventRecordMinCorrectAnswerCount) {
    _gameId = gameId;
    _eventRecordMinCorrectAnswerCount = eventRecordMinCorrectAnswerCount;
    if (categoryCard) {
        Domain::Enums::Category category;
        category.id = data.id.value_or(-1);
        category.title = data.title;
        category.uniqueName = data.uniqName;
        categoryCard->Set(category);
    }
}

void ReadyRecordGameUI::OnOpen(bool /*initial*/) {
    gameObject()->SetActive(true);
    if (!_canvas) _canvas = gameObject()->GetComponent<Platform::UI::Canvas>();
    if (_canvas) _canvas->SetEnabled(true);
    if (canvasGroup) canvasGroup->alpha = 1;
    if (auto* player = Audio::AudioPlayer::instance()) player->Pause();
    // Both flags describe one showing of the page; without the reset, a page used once would
    // ignore its start button.
    starting_ = false;
    started_ = false;
    if (startButton) {
        // HideStartButton shrinks the button to 0 and locks it, so scale and touch are restored on
        // each open.
        startButton->transform().localScale = {startButtonScale, startButtonScale, 1};
        startButton->SetInteractable(true);
    }
    // The empty check guards size() - 1, which would wrap to the largest index. With the 2 sprites
    // from Build, pick gives 0 or 1.
    if (backgroundImage && !backgroundsSprites.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, backgroundsSprites.size() - 1);
        Style::ApplySprite(*backgroundImage, backgroundsSprites[pick(MiniGames::ShuffleClass::random())]);
    }
    if (coinText) {
        const auto& data = _startupService ? _startupService->gameData() : nullptr;
        // Without game data the label is cleared, so no earlier price stays on it.
        coinText->SetText(data ? std::to_string(data->settings.recordGameCoins) : std::string());
    }
}

void ReadyRecordGameUI::HideStartButton() {
    // One game per page: a second tap while the button shrinks or the step loads does nothing.
    if (starting_ || !startButton) return;
    starting_ = true;
    startButton->SetInteractable(false);
    // The request waits for the end of the animation. The weak reference covers a page destroyed
    // while the button is still shrinking.
    Platform::Animation::ScaleTo(startButton->transform(), 0.0f, hideDuration)
        .OnComplete([self = Platform::Engine::Weak<ReadyRecordGameUI>(this)] {
            if (self) self->HideCompleted();
        });
}

void ReadyRecordGameUI::HideCompleted() { GetFirstStep(_gameId); }

// A retry comes back here and not to HideStartButton, where starting_ is still true and would stop
// it.
void ReadyRecordGameUI::GetFirstStep(std::int64_t gameId) {
    if (!_serviceRunner || !_recordGameService) return;
    using Reply = std::optional<Record::GetStepServiceOutput>;
    ServiceRunners::RunScreenCall<Reply>(
        *_serviceRunner, this, false,
        [this, gameId](auto callback) { return _recordGameService->GetStep(gameId, 0, std::move(callback)); },
        [this, gameId](const ServiceResponse<Reply>& r) {
            // Handled centrally, or the page was left meanwhile.
            if (r.isHandled || !isOpen()) return;
            // A success without a step cannot start a game, so it goes on to the prompt like a
            // failure.
            if (r.isSucceeded && r.output) {
                // Set before Close, because OnClose reads it: otherwise the music would resume and
                // onLeftWithoutStarting would be raised although the game starts.
                started_ = true;
                Close();
                if (auto* recordGameplayUI = links_.recordGameplayUI.Get()) {
                    // The event's minimum goes in before the game starts, and the gameplay page is
                    // open before it gets its first step.
                    recordGameplayUI->SetEventTaskContext(_eventRecordMinCorrectAnswerCount);
                    recordGameplayUI->Open();
                    recordGameplayUI->StartGame(*r.output);
                }
                return;
            }
            // Copied out because r is a reference to the reply, and the retry runs later.
            // Unreachable internet repeats the request for the same game; other failures restart
            // the application.
            const bool unreachable = r.isInternetNotReachable;
            auto prompt = _serviceRunner->Prompt(ServiceRunners::AsFailure(r), ServiceRunners::RetryMode::RetryOrQuit);
            prompt->onRetry = [self = Platform::Engine::Weak<ReadyRecordGameUI>(this), gameId, unreachable] {
                if (!self) return;
                if (unreachable) {
                    self->GetFirstStep(gameId);
                } else if (self->_applicationService) {
                    self->_applicationService->Restart();
                }
            };
            prompt->onQuit = [self = Platform::Engine::Weak<ReadyRecordGameUI>(this)] {
                if (self && self->_applicationService) self->_applicationService->Quit();
            };
        });
}

void ReadyRecordGameUI::OnClose() {
    if (_canvas) _canvas->SetEnabled(false);
    gameObject()->SetActive(false);
    const bool left = !started_;
    if (left) {
        // The game was not played: the music comes back and the category page may close again.
        if (auto* player = Audio::AudioPlayer::instance()) player->UnPause();
    }
    Page::OnClose();
    // Raised after Page::OnClose, so listeners run when the page's own closing work is done.
    if (left) onLeftWithoutStarting.Raise();
}

ReadyRecordGameUI* ReadyRecordGameUI::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("ReadyRecordGameUI", parent, Palette::background);
    auto* group = root->AddComponent<Platform::UI::CanvasGroup>();
    // The root panel's own image serves as the background, and OnOpen puts a randomly picked
    // sprite on it.
    auto* background = root->GetComponent<Platform::UI::Image>();

    auto* cardPlace = Style::PlaceFromTop(GameObject::Create("Category", root), 260, {820, 360});
    auto* card = SelectGameCategory::CategoryCard::Build(cardPlace, "CategoryCard", /*pressable=*/false);

    auto* pricePlace = Style::PlaceFromTop(GameObject::Create("Price", root), 700, {600, 110});
    auto* priceBadge = MakePanel("Badge", pricePlace, Palette::surface, Radius::pill);
    auto* priceCaption = GameObject::Create("Caption", priceBadge);
    PlaceAt(*priceCaption, {90, 0}, {360, 110});
    MakeLabel("Text", priceCaption, "ورودی", FontSize::body, Palette::textMuted, Platform::UI::TextAlignment::Center);
    auto* priceValue = GameObject::Create("Value", priceBadge);
    PlaceAt(*priceValue, {-150, 0}, {240, 110});
    auto* coinText = MakeLabel("Text", priceValue, "", FontSize::title, Palette::accentText,
                               Platform::UI::TextAlignment::Center);

    auto* startPlace = Style::PlaceFromTop(GameObject::Create("Start", root), 1150, {320, 320});
    auto* start = MakeButton("StartButton", startPlace, "شروع",
                             ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::headline, 320, 320,
                                         Radius::pill});

    auto* page = root->AddComponent<ReadyRecordGameUI>();
    page->categoryCard = card;
    page->startButton = start;
    page->coinText = coinText;
    page->backgroundImage = background;
    page->backgroundsSprites = {Style::Sprite("RecordGameBackground0", Palette::background),
                                Style::Sprite("RecordGameBackground1", Palette::secondary)};
    page->canvasGroup = group;
    page->RegisterOnClick();
    root->SetActive(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
