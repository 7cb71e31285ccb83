#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"

#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/TextLayout.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

namespace {

using Domain::Enums::MultipleChoice;
using Platform::Engine::GameObject;

std::string Stripped(const std::string& text) {
    return Core::Utils::StringUtils::StripSurrogatePairs(text).value_or(std::string());
}

// Whether any character is of the Arabic block, which Persian is written in.
bool HasArabicLetter(const std::string& text) {
    for (char32_t c : Platform::UI::TextLayout::DecodeUtf8(text)) {
        if (c >= 0x0600 && c <= 0x06FF) return true;
    }
    return false;
}

}  // namespace

void RealtimeInformativeChallengeGame::Awake() {
    for (std::size_t i = 0; i < options.size(); ++i) {
        options[i]->Init([this](InformativeChallengeOption* option) { SelectOption(option); },
                         static_cast<MultipleChoice>(i));
    }
}

std::optional<std::string> RealtimeInformativeChallengeGame::ReadGameModel() {
    if (auto refused = ParseRecord(gameModel_)) return refused;
    return TriviaJudge::Validate(*gameModel_);
}

void RealtimeInformativeChallengeGame::ResetValues() {
    for (auto* option : options) {
        option->ChangeSprite(Default);
        option->selected(false);
    }
    judge_ = TriviaJudge(gameModel_->correctAnswer);
    tapped_ = false;
}

void RealtimeInformativeChallengeGame::SetValues() {
    const Model& model = *gameModel_;
    question->Context(Stripped(model.question));
    if (question->Text) {
        question->Text->forceFix = HasArabicLetter(question->Context());
        question->Text->SetText(question->Context());
    }
    const std::array<const std::string*, 4> choices{&model.choiceA, &model.choiceB, &model.choiceC, &model.choiceD};
    for (std::size_t i = 0; i < options.size() && i < choices.size(); ++i) options[i]->context(Stripped(*choices[i]));
    timer->Beginning(model.time, [this] { OnEndTime(); });
}

void RealtimeInformativeChallengeGame::SelectOption(InformativeChallengeOption* option) {
    const auto verdict = judge_.Tap(option->multipleChoice());
    if (!verdict) return;
    LockAll();
    _selectedOptionByUser = option;
    tapped_ = true;
    SendAnswer(*verdict);
}

void RealtimeInformativeChallengeGame::OnEndTime() {
    judge_.Lock();
    LockAll();
    MiniGameChallengeGame::OnEndTime();
}

void RealtimeInformativeChallengeGame::AnswerResult() {
    timer->Stop();
    if (!tapped_ || !_selectedOptionByUser) {
        // Confirmed without a tap in this mini-game: shown as a round that ran out of time.
        judge_.Lock();
        LockAll();
        MarkAll();
    } else if (_selectedOptionByUser->multipleChoice() == gameModel_->correctAnswer) {
        _selectedOptionByUser->ChangeSprite(True);
        PlaySound("AudioTrue");
    } else {
        _selectedOptionByUser->ChangeSprite(False);
        for (auto* option : options) {
            if (option->multipleChoice() == gameModel_->correctAnswer) option->ChangeSprite(True);
        }
        PlaySound("AudioFalse");
    }
    MiniGameChallengeGame::AnswerResult();
}

void RealtimeInformativeChallengeGame::MiniGameTimeFinished() {
    timer->Stop();
    judge_.Lock();
    LockAll();
    MarkAll();
    MiniGameChallengeGame::MiniGameTimeFinished();
}

void RealtimeInformativeChallengeGame::LockAll() {
    for (auto* option : options) option->selected(true);
}

void RealtimeInformativeChallengeGame::MarkAll() {
    if (!gameModel_) return;
    for (auto* option : options) option->ChangeSprite(option->multipleChoice() == gameModel_->correctAnswer ? True : False);
}

RealtimeInformativeChallengeGame* RealtimeInformativeChallengeGame::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("Travia", parent);
    auto* timer = MiniGames::MiniGameStyle::BuildTimer(root);

    constexpr float width = Size::designWidth - 2 * Spacing::page;
    constexpr float questionHeight = 520;
    auto* questionObject = MiniGames::MiniGameStyle::PlaceFromTop(MakeCard("Question", root), MiniGames::MiniGameStyle::boardTop,
                                                       {width, questionHeight});
    auto* questionText = MakeLabel("Text", questionObject, "", FontSize::title, Palette::text,
                                   Platform::UI::TextAlignment::Center);
    Stretch(*questionText->gameObject(), Spacing::large);
    auto* question = questionObject->AddComponent<InformativeChallengeQuestion>();
    question->Text = questionText;

    auto* game = root->AddComponent<RealtimeInformativeChallengeGame>();
    game->timer = timer;
    game->question = question;
    game->Default = MiniGames::MiniGameStyle::Sprite("TriviaOptionDefault", Palette::answer);
    game->True = MiniGames::MiniGameStyle::Sprite("TriviaOptionTrue", Palette::success);
    game->False = MiniGames::MiniGameStyle::Sprite("TriviaOptionFalse", Palette::danger);

    constexpr float optionHeight = Size::buttonHeight + Spacing::small;
    const char* names[] = {"OptionA", "OptionB", "OptionC", "OptionD"};
    for (int i = 0; i < 4; ++i) {
        const float top = MiniGames::MiniGameStyle::boardTop + questionHeight + Spacing::large +
                          static_cast<float>(i) * (optionHeight + Spacing::medium);
        auto* button = MakeButton(names[i], root, "", ButtonStyle{Palette::surface, Palette::text, FontSize::button,
                                                                  width, optionHeight, Radius::medium});
        // Locked options keep their marks at full colour; the lock shows on its own.
        button->colors.disabledColor = Platform::UI::Color::white();
        auto* object = MiniGames::MiniGameStyle::PlaceFromTop(button->gameObject(), top, {width, optionHeight});
        auto* label = MakeLabel("Text", object, "", FontSize::button, Palette::text, Platform::UI::TextAlignment::Center);
        Stretch(*label->gameObject(), Spacing::medium);
        auto* locked = MakePanel("Locked", object, MiniGames::MiniGameStyle::lockedTint, Radius::medium);
        locked->GetComponent<Platform::UI::Image>()->raycastTarget = false;
        locked->SetActive(false);

        auto* option = object->AddComponent<InformativeChallengeOption>();
        option->text = label;
        option->image = object->GetComponent<Platform::UI::Image>();
        option->selectButton = button;
        option->interactable = locked;
        option->ChangeSprite(game->Default);
        game->options.push_back(option);
    }
    return game;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
