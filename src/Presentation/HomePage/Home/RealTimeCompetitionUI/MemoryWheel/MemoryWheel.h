#pragma once

// The memory wheel mini-game: a first set of pictures comes out onto a ring
// round a wheel and is memorised while the wheel shakes; the wheel spins and
// comes back with a larger set. The player picks the new pictures: an old one
// sends false at once, finding every new one sends true. Unlike the other
// views it hides itself 1 second after the round ends.
//
//   auto* wheel = MemoryWheel::Build(page);   // hidden view
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Animation/Tween.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Template.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheelItemView.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheelJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheelQuestion.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameChallengeGame.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class MemoryWheel : public MiniGameChallengeGame {
public:
    static constexpr const char* rememberTitle = "شکل هارو تو ذهنت بسپار";
    static constexpr const char* pickTitle = "حالا شکل های جدید رو انتخاب کن";
    static constexpr float ringRadius = 220;

    Platform::UI::Template ItemView;
    Platform::Engine::GameObject* Contents = nullptr;
    Platform::UI::Image* Wheel = nullptr;
    Platform::UI::SpritePtr WheelSprite;
    Platform::UI::SpritePtr WheelBluredSprite;
    Platform::UI::Text* TitleText = nullptr;
    std::vector<MemoryWheelItemView*> ItemsView;
    std::vector<MemoryWheelItemView*> ActiveItems;
    float Duration = 0.6f;

    static MemoryWheel* Build(Platform::Engine::GameObject* parent);

    const MemoryWheelQuestion& gameModel() const { return *gameModel_; }
    const std::vector<std::int32_t>& Answers() const { return judge_.answers(); }
    const std::vector<std::int32_t>& UserAnswers() const { return judge_.userAnswers(); }
    const std::string& Discription() const { return _discription; }
    void Discription(std::string value);

    // Ring position `index` of `count`: (0, 220) turned counter-clockwise, index 0 at the top.
    static Platform::UI::Vector2 EndPosition(int count, int index);

    void DeactiveActiveItems();
    void SpawnItems(const std::vector<std::int32_t>& pictures);
    void SpawnNewItems(const std::vector<std::int32_t>& pictures);
    void Spin();
    void OnClickItemView(MemoryWheelItemView* itemView);
    void Finish(bool rightAnswered);
    void Win() {}
    void Lose() {}

    void AnswerResult() override;
    void MiniGameTimeFinished() override;

protected:
    std::optional<std::string> ReadGameModel() override;
    void ResetValues() override;
    void SetValues() override;
    void Awake() override;

private:
    Platform::Engine::Routine MoveItems();
    // The pool's view `i`, made at the ring's centre when missing.
    MemoryWheelItemView* ItemAt(std::size_t i);
    void StopMotion();

    std::optional<MemoryWheelQuestion> gameModel_;
    MemoryWheelJudge judge_;
    std::vector<Platform::Engine::Subscription> clicks_;
    Platform::Engine::Coroutine _moveCorotine;
    Platform::Animation::Sequence _moveSequence;
    Platform::Animation::Sequence _spinSequence;
    Platform::Animation::Tween shake_;
    float _defaultScale = 1.3f;
    Platform::UI::Vector2 _wheelPosition;
    std::string _discription;
    bool _rightAnswered = false;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
