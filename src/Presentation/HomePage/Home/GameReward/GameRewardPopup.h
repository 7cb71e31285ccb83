#pragma once

// The result popup of a match: coins, score and experience received, and a
// rank text. In plain mode it shows the three numbers with their sign; in
// progressive mode the experience bar fills with the reward from the
// account's experience (`StartProgress`), and `playingProgressAnimation` stays
// true until the bar is done. The turn-based reward page holds three of them
// (won, tied, lost); the real-time reward page uses one on its own.
//
//   auto* popup = GameRewardPopup::Build(parent, "RewardPopup", "بردی");
//   container.Inject(*popup->experienceBar);            // only progressive mode needs it
//   popup->SetAsNonProgressiveMode(coins, score, experience);
//   popup->SetRank(std::nullopt, 0);                     // "نفر اول"
//   popup->RegisterOkButtonEventHandler([&] { page->Close(); });
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::GameReward {

class ExperienceBar;

class GameRewardPopup : public Platform::Engine::Component {
public:
    Platform::UI::Text* coinsText = nullptr;
    Platform::UI::Text* rankText = nullptr;
    ExperienceBar* experienceBar = nullptr;
    Platform::UI::Text* experienceText = nullptr;
    Platform::UI::Button* OkButton = nullptr;
    Platform::UI::Text* scoreText = nullptr;

    bool progressiveMode() const { return _progressiveMode; }
    void progressiveMode(bool value);
    bool playingProgressAnimation() const { return playingProgressAnimation_; }

    // Replaces whatever the OK button did; the press then plays "AudioClick".
    void RegisterOkButtonEventHandler(std::function<void()> callback);
    void SetAsNonProgressiveMode(std::int32_t coins, std::int32_t score, std::int32_t experinceAmount);
    void SetAsProgressiveMode(std::int32_t coins, std::int32_t score, std::int32_t currentExperice,
                              std::int32_t givenExperience, std::int32_t currentLevel);
    void StartProgress();
    // "بردی" / "باختی" for a two-player result; otherwise the place 0..7 ("نفر اول" ...);
    // any other place leaves the text as it was.
    void SetRank(std::optional<bool> won, std::int32_t rank);

    // "+12" above 0, else the plain number ("0", "-3").
    static std::string PrefixNumberSign(std::int32_t value);

    // A popup with its title, the three amounts, a rank line, the experience bar
    // (hidden until progressive mode) and the OK button; inactive until shown.
    static GameRewardPopup* Build(Platform::Engine::GameObject* parent, const std::string& name,
                                  const std::string& title);

private:
    bool _progressiveMode = false;
    bool playingProgressAnimation_ = false;
    Platform::Engine::Subscription ok_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameReward
