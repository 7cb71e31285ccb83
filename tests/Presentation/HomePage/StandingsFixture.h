#pragma once

// The standings pages (league, rankings, top question designers) played from
// the home list against the local world: the pages are built as the home scene
// builds them and hung on the game menu; user cards and sounds are recorded.

#include <chrono>
#include <string>
#include <vector>

#include "MatchScreenFixture.h"
#include "support/OffscreenShot.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/UiDriver.h"
#include "Presentation/HomePage/Home/League/LeagueModel.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"

namespace Palquin::Testing {

struct RecordedCard {
    std::string title;
    std::int64_t userId;
    std::int32_t flags;
};

class StandingsFixture : public MatchScreenFixture {
protected:
    Presentation::HomePage::Home::League::OpenUserDialogBox RecordCards() {
        return [this](const std::string& title, std::int64_t id, const auto&, const auto&, std::int32_t, std::int32_t,
                      std::int32_t flags) { cards.push_back({title, id, flags}); };
    }

    // Until the runner's task is done and no transfer is under way.
    void Settle() {
        auto& runner = Get<Presentation::ServiceRunners::ServiceRunner>();
        RunUntil([&] { return runner.queue().count() == 0 && !runner.currentProgressBox(); }, 3000);
        RunFrames(3);
        fence.Await();  // every transfer answered; the next frames hand the replies over
        RunUntil([&] { return runner.queue().count() == 0 && !runner.currentProgressBox(); }, 3000);
        RunFrames(3);
    }
    void Press(const std::string& path) {
        ASSERT_EQ(ui.Press(path), Platform::UI::UiDriver::PressResult::Pressed) << path;
        Settle();
    }
    void Press(Platform::UI::Button* button) {
        ASSERT_EQ(ui.Press(button), Platform::UI::UiDriver::PressResult::Pressed);
        Settle();
    }
    std::size_t Requests(const std::string& path) { return world->server().RequestsTo("/api/v2/" + path).size(); }
    std::string LastQuery(const std::string& path) {
        auto asked = world->server().RequestsTo("/api/v2/" + path);
        return asked.empty() ? "" : asked.back().query;
    }
    static std::string TextOf(const std::string& path) {
        auto* t = Platform::UI::UiDriver::FindComponent<Platform::UI::Text>(path);
        return t ? t->text() : "<missing>";
    }
    static bool Shown(const std::string& path) {
        auto* o = Platform::UI::UiDriver::Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TopMessage() {
        auto* top = manager->top();
        return top ? top->message().value_or("") : "";
    }

    // A picture of the screen for a person to look at, where this machine can draw.
    void Picture(const std::string& name) {
        std::string error;
        if (!window) window = OpenOffscreenWindow(&error);
        if (!window) return;
        RunFrame();
        EXPECT_TRUE(Shoot(*window, name));
    }

    std::vector<RecordedCard> cards;
    std::unique_ptr<Platform::Render::DesktopWindow> window;
};

}  // namespace Palquin::Testing
