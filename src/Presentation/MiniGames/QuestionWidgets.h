#pragma once

// Builders of the question screen's widgets on the app's theme. Sprites are
// named pictures drawn as flat colours (see MiniGameStyle). Main thread only.

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Presentation/MiniGames/MessageHandler.h"
#include "Presentation/MiniGames/QuestionMultichoice.h"
#include "Presentation/MiniGames/QuestionTimer.h"
#include "Presentation/MiniGames/ResultGameViewer.h"

namespace Palquin::Presentation::MiniGames {
class Option;
class QuestionBooster;
class UseTwoWrongChoicesHint;
class AllowAnsweringMultipleTimeHint;
class ExtraTime;
}  // namespace Palquin::Presentation::MiniGames

namespace Palquin::Presentation::MiniGames::QuestionWidgets {

using Platform::Engine::GameObject;

inline constexpr float timerWidth = 760;
inline constexpr float timerHeight = 96;

// The countdown strip placed `top` units below the top of `parent`: the bar
// and, at its right end, the seconds.
QuestionTimer* BuildTimer(GameObject* parent, float top);
// The answer marks and the question counter, `top` units below the top of `parent`.
ResultGameViewer* BuildResultGameViewer(GameObject* parent, float top);
inline constexpr float panelWidth = 1000;
inline constexpr float panelHeight = 560;

// The question panel `top` units below the top of `parent`: the plain text,
// and the frame with the picture (video or image), the waiting picture and the
// text under them; a sound source and a video player on the panel.
QuestionMultichoice* BuildQuestionPanel(GameObject* parent, float top);
// Pop-up messages shown over the middle of `parent`.
MessageHandler* BuildMessageHandler(GameObject* parent);

inline constexpr float optionWidth = 920;
inline constexpr float optionHeight = 140;
// One answer button, `top` units below the top of `parent`.
Option* BuildOption(GameObject* parent, const std::string& name, float top);

inline constexpr float boosterWidth = 300;
inline constexpr float boosterHeight = 190;
// The place of a booster in the row `top` units below the top of `parent`:
// 0 left, 1 middle, 2 right.
GameObject* BoosterPlace(GameObject* parent, const std::string& name, float top, int place);
// The booster's button with its title and price, and the cover shown while it is off.
void DressBooster(QuestionBooster& booster, const std::string& title);
// Builds the booster on its place.
template <class B>
B* BuildBooster(GameObject* parent, float top, int place, const std::string& title) {
    auto* booster = BoosterPlace(parent, title, top, place)->template AddComponent<B>();
    DressBooster(*booster, title);
    return booster;
}
// Tells the three boosters of one question about each other and about the countdown.
void LinkBoosters(UseTwoWrongChoicesHint& twoWrong, AllowAnsweringMultipleTimeHint& again, ExtraTime& extraTime,
                  QuestionTimer* timer);

}  // namespace Palquin::Presentation::MiniGames::QuestionWidgets
