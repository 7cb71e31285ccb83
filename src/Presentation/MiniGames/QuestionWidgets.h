#pragma once

// Builders of the question screen's widgets on the app's theme. Sprites are
// named pictures drawn as flat colours (see MiniGameStyle). Main thread only.

#include "Platform/Engine/GameObject.h"
#include "Presentation/MiniGames/MessageHandler.h"
#include "Presentation/MiniGames/QuestionMultichoice.h"
#include "Presentation/MiniGames/QuestionTimer.h"
#include "Presentation/MiniGames/ResultGameViewer.h"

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

}  // namespace Palquin::Presentation::MiniGames::QuestionWidgets
