#pragma once

// The record game's start and play pages against the local world: the seeded
// player signed in with the game data loaded, a category page stand-in the
// pages return to, the start page opened on it for a game made through the
// service, and the server clock on virtual time so the countdown runs on it.

#include <memory>
#include <optional>
#include <string>

#include "Presentation/HomePage/MatchScreenFixture.h"
#include "Presentation/HomePage/RealTimeCompetitionUI/MiniGameFixture.h"

#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Page/Page.h"
#include "Platform/Downloads/MediaDownloader.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/RecordGame/IRecordGameCategoryPage.h"
#include "Presentation/HomePage/Home/RecordGame/ReadyRecordGameUI.h"
#include "Presentation/HomePage/Home/RecordGame/RecordGameGameplayUI.h"
#include "Presentation/HomePage/RecordGameDialogbox.h"
#include "Services/IRecordGameService.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::Testing {

namespace RG = Presentation::HomePage::Home::RecordGame;
using Domain::Enums::MultipleChoice;
using Presentation::HomePage::RecordGameDialogbox;

// What the category page does for the record game: it is "playing" from the
// game's creation until the play page shows it again or the start page is left.
class CategoryPageStandIn : public Core::Page::Page, public RG::IRecordGameCategoryPage {
public:
    PALQUIN_PAGE_NAME(CategoryPageStandIn)
    bool isPlaying = false;
    int shown = 0;
    void Show() override {
        ++shown;
        isPlaying = false;
    }
};

class RecordGameFixture : public MatchScreenFixture {
protected:
    static constexpr std::int32_t categoryId = 1;  // history: steps 0, 1, 2 are A, B, C, then again

    explicit RecordGameFixture(LocalServer::WorldTables tables = LocalServer::DefaultTables())
        : MatchScreenFixture(std::move(tables)) {
        SetFrameDelta(0.05);
        RecordGameDialogbox::Register(*manager);
    }

    void SetUp() override {
        SignIn();
        category = Platform::Engine::GameObject::Create("RecordGameUI", canvas)->AddComponent<CategoryPageStandIn>();
        category->OpenAsPrimary();
        play = RG::RecordGameGameplayUI::Build(canvas, {.recordGameUI = category});
        RG::RecordGameGameplayUI::Inject(
            *play, {Get<Services::IRecordGameService>(), Get<Services::IAccountService>(),
                    Get<Services::IGameHelperService>(), Get<Presentation::Applications::IApplicationService>(),
                    Get<Presentation::ServiceRunners::ServiceRunner>(), audio,
                    Get<WebApi::Infrastructure::ServerSettings>(), Get<Platform::Downloads::MediaDownloader>()});
        ready = RG::ReadyRecordGameUI::Build(canvas);
        root->container().Inject(*ready);
        ready->Link({.recordGameplayUI = play});
        left = ready->onLeftWithoutStarting.Subscribe([this] {
            ++leftWithoutStarting;
            category->isPlaying = false;
        });
    }

    // Makes a game as the category page does and opens the start page for it.
    void NewGame(std::optional<std::int32_t> threshold = std::nullopt) {
        auto made = Call<std::optional<Services::Models::RecordGame::NewGameServiceOutput>>(
            [&](auto cb) { return Get<Services::IRecordGameService>().NewRecordGame(categoryId, cb); });
        ASSERT_TRUE(made.isSucceeded && made.output) << made.errorMessage.value_or("");
        gameId = made.output->gameId;
        Services::Models::RecordGame::GetCategoriesServiceOutput data;
        data.id = categoryId;
        data.title = "تاریخ";
        data.uniqName = "history";
        ready->Open(category);
        ready->SetData(data, gameId, threshold);
        category->isPlaying = true;
        RunFrames(2);
    }

    // Presses start and waits until the first step shows.
    void Start() {
        ASSERT_EQ(ui.Press(ready->startButton), Platform::UI::UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntil([&] { return play->isOpen() && Idle(); }, 400)) << "the first step never came";
    }

    static MultipleChoice RightOf(std::int32_t step) {
        static constexpr MultipleChoice rights[] = {MultipleChoice::A, MultipleChoice::B, MultipleChoice::C};
        return rights[step % 3];
    }
    static MultipleChoice Other(MultipleChoice c) { return static_cast<MultipleChoice>((static_cast<int>(c) + 1) % 4); }

    Presentation::MiniGames::Option* OptionOf(MultipleChoice key) const {
        for (auto* option : play->options) {
            if (option->key() == key) return option;
        }
        return nullptr;
    }
    std::string Look(MultipleChoice key) const { return OptionOf(key)->image->spriteName(); }
    Platform::UI::UiDriver::PressResult Press(MultipleChoice key) { return ui.Press(OptionOf(key)->button); }
    // Answers and waits for the page to settle.
    void Answer(MultipleChoice key) {
        ASSERT_EQ(Press(key), Platform::UI::UiDriver::PressResult::Pressed);
        ASSERT_TRUE(RunUntil([&] { return Idle(); }, 400));
        RunFrames(2);
    }
    RecordGameDialogbox* EndDialog() const { return play->recordGameDialogBox(); }

    // The message of the warning box in front, or none.
    std::optional<std::string> Prompt() const {
        auto* top = manager->top();
        auto* box = dynamic_cast<Core::Dialogs::WarningMessageBox*>(top);
        return box ? box->message() : std::nullopt;
    }

    CategoryPageStandIn* category = nullptr;
    RG::RecordGameGameplayUI* play = nullptr;
    RG::ReadyRecordGameUI* ready = nullptr;
    RecordingMiniGameAudio audio;
    std::int64_t gameId = 0;
    int leftWithoutStarting = 0;
    Platform::Engine::Subscription left;
};

}  // namespace Palquin::Testing
