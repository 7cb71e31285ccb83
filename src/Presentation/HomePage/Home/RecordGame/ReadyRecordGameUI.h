#pragma once

// The start page of a record game, between creating the game and playing it:
// the chosen category, the entry price (already charged when the game was
// made) and a large start button. A press shrinks the button away, fetches
// the first step and hands over to the play page.
//
//   ready->Open(categoryPage);
//   ready->SetData(category, reply.gameId, std::nullopt);   // an event task gives its threshold
//   auto s = ready->onLeftWithoutStarting.Subscribe([&] { isPlaying = false; });
//
// The first press switches the button off, so a double tap starts one game.
// Leaving the page before the game started raises `onLeftWithoutStarting` as
// it closes. Main thread only.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IRecordGameService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Home::SelectGameCategory {
class CategoryCard;
}

namespace Palquin::Presentation::HomePage::Home::RecordGame {

class RecordGameGameplayUI;

class ReadyRecordGameUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(ReadyRecordGameUI)
    static constexpr float startButtonScale = 1.8f;
    static constexpr float hideDuration = 0.1f;

    SelectGameCategory::CategoryCard* categoryCard = nullptr;
    Platform::UI::Button* startButton = nullptr;
    Platform::UI::Text* coinText = nullptr;
    Platform::UI::Image* backgroundImage = nullptr;
    std::vector<Platform::UI::SpritePtr> backgroundsSprites;
    Platform::UI::CanvasGroup* canvasGroup = nullptr;

    // Raised while the page closes when no game was started from it.
    Platform::Engine::Event<> onLeftWithoutStarting;

    // The play page a started game opens, built after this one (it lies in
    // front) and passed through Link; without it a start does nothing more.
    struct Links {
        Platform::Engine::Weak<RecordGameGameplayUI> recordGameplayUI{};
    };
    void Link(Links links) { links_ = std::move(links); }
    RecordGameGameplayUI* recordGameplayUI() const { return links_.recordGameplayUI.Get(); }

    void InjectServices(Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner,
                        Services::IRecordGameService& recordGameService, Services::IStartupService& startupService);

    void SetData(const Services::Models::RecordGame::GetCategoriesServiceOutput& data, std::int64_t gameId,
                 std::optional<std::int32_t> eventRecordMinCorrectAnswerCount);
    void OnOpen(bool initial) override;
    // Makes HideStartButton the start button's only click listener (done when built).
    void RegisterOnClick();
    void HideStartButton();
    void GetFirstStep(std::int64_t gameId);

    std::int64_t gameId() const { return _gameId; }

    // The page under `parent`, hidden; the caller links the play page.
    static ReadyRecordGameUI* Build(Platform::Engine::GameObject* parent);

protected:
    void OnClose() override;

private:
    Links links_;
    void HideCompleted();

    Platform::UI::Canvas* _canvas = nullptr;
    std::int64_t _gameId = 0;
    std::optional<std::int32_t> _eventRecordMinCorrectAnswerCount;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IRecordGameService* _recordGameService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    bool starting_ = false;  // the start button was pressed for this game
    bool started_ = false;   // the play page took the game over
    Platform::Engine::Subscription startClick_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
