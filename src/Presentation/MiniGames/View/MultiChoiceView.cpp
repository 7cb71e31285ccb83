#include "Presentation/MiniGames/View/MultiChoiceView.h"

#include <stdexcept>
#include <string>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Extentions/StringExtensions.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames::View {

using Platform::Engine::GameObject;
namespace Style = MiniGameStyle;

void MultiChoiceView::Option::IsAnswer(bool value) {
    if (Image) Style::ApplySprite(*Image, value ? True : False);
}

void MultiChoiceView::InjectServices(Platform::DI::DiContainer& /*diContainer*/, Services::IGameService& gameService,
                                     ServiceRunners::ServiceRunner& serviceRunner,
                                     Services::IStartupService& startupService) {
    _gameService = &gameService;
    _serviceRunner = &serviceRunner;
    _startupService = &startupService;
}

void MultiChoiceView::Awake() {
    if (DescriptiveAnswerButton)
        descriptiveClick_ = DescriptiveAnswerButton->onClick.AddListener([this] { ShowCompleteAnswer(); });
    if (ReportButton) reportClick_ = ReportButton->onClick.AddListener([this] { OpenQuestionReportDialogBox(); });
}

void MultiChoiceView::Set(const Answer& answer, const Domain::Games::Questions::Question& questionModel) {
    _answer = answer;
    _questionModel = questionModel;
    SetValues();
    const bool inGroup = isInGroup && isInGroup();
    if (ReportButton)
        ReportButton->gameObject()->SetActive(_questionModel.id != 0 && !inGroup && openQuestionReport != nullptr);
}

void MultiChoiceView::SetValues() {
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    if (DescriptiveAnswerCoinsText)
        DescriptiveAnswerCoinsText->SetText(std::to_string(data ? data->settings.descriptiveAnswerCoins : 0));
    auto shown = [](const std::optional<std::string>& text) {
        return Core::Extentions::StringExtensions::RemoveTashdid(text.value_or(""));
    };
    if (Question) Question->SetText(shown(_questionModel.question));
    const std::optional<std::string>* choices[] = {&_questionModel.choiceA, &_questionModel.choiceB,
                                                   &_questionModel.choiceC, &_questionModel.choiceD};
    for (std::size_t i = 0; i < Options.size(); ++i)
        if (Options[i].Text) Options[i].Text->SetText(shown(*choices[i]));
    if (TimeIsOverObject) TimeIsOverObject->SetActive(TimeIsOver());

    // A right choice outside A..D (bad data) marks nothing as right.
    const auto right = static_cast<std::size_t>(_questionModel.correctAnswer);
    auto* rightOption = right < Options.size() ? &Options[right] : nullptr;
    if (TimeIsOver()) {
        for (auto& option : Options) option.IsAnswer(false);
    } else {
        const auto chosen = static_cast<std::size_t>(*_answer.answer);
        if (chosen != right && chosen < Options.size()) Options[chosen].IsAnswer(false);
    }
    if (rightOption) rightOption->IsAnswer(true);
}

void MultiChoiceView::ShowCompleteAnswer() {
    if (!_serviceRunner || !_gameService) return;
    using Output = std::optional<Services::Models::Games::GetCompleteAnswerServiceOutput>;
    const std::int32_t id = _questionModel.id;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, [this, id](auto callback) { return _gameService->GetDescriptiveAnswer(id, std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<Output>& r) {
            if (r.isHandled) return;
            if (!r.isSucceeded || !r.output) {
                auto prompt = _serviceRunner->Prompt(ServiceRunners::AsFailure(r), ServiceRunners::RetryMode::RetryOrCancel);
                Platform::Engine::Weak<MultiChoiceView> self(this);
                prompt->onRetry = [self] {
                    if (auto* view = self.Get()) view->ShowCompleteAnswer();
                };
                return;
            }
            if (!Core::Dialogs::DialogBoxManager::current()) return;
            const std::string text =
                r.output->descriptiveAnswer.value_or("") + "\nمنبع: " + r.output->source.value_or("");
            Core::Dialogs::WarningMessageBox* box = nullptr;
            try {
                box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>("DescriptiveAnswerDialogBox");
            } catch (const std::invalid_argument&) {
                // No template of its own in this build: the standard message box shows it.
                box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>();
            }
            if (box) box->Open(descriptiveAnswerTitle, text, Core::Dialogs::WarningMessageBox::BTN_OK);
        });
}

void MultiChoiceView::OpenQuestionReportDialogBox() {
    if (openQuestionReport) openQuestionReport(_questionModel.id);
}

MultiChoiceView* MultiChoiceView::Build(GameObject* parent) {
    using namespace Theme;
    constexpr float optionWidth = 920, optionHeight = 140;
    auto* root = GameObject::Create("MultiChoiceView", parent);
    Stretch(*root);
    root->SetActive(false);  // wakes once its fields are set
    auto* view = root->AddComponent<MultiChoiceView>();

    auto* panel = MakePanel("Question", root, Palette::surface, Radius::large);
    auto& panelRect = panel->rectTransform();
    panelRect.anchorMin = panelRect.anchorMax = {0.5f, 1};
    panelRect.pivot = {0.5f, 1};
    panelRect.anchoredPosition = {0, -260};
    panelRect.sizeDelta = {optionWidth, 420};
    view->Question = MakeLabel("Text", panel, "", FontSize::title, Palette::text, Platform::UI::TextAlignment::Center);

    const auto plain = Style::Sprite("OptionDefault", Palette::answer);
    const auto right = Style::Sprite("OptionCorrect", Palette::success);
    const auto wrong = Style::Sprite("OptionWrong", Palette::danger);
    for (int i = 0; i < 4; ++i) {
        auto* option = MakePanel("Option" + std::to_string(i), root, Palette::surface, Radius::large);
        auto& rt = option->rectTransform();
        rt.anchorMin = rt.anchorMax = {0.5f, 1};
        rt.pivot = {0.5f, 1};
        rt.anchoredPosition = {0, -(720 + static_cast<float>(i) * (optionHeight + Spacing::medium))};
        rt.sizeDelta = {optionWidth, optionHeight};
        auto& o = view->Options[static_cast<std::size_t>(i)];
        o.AnswerKey = static_cast<Domain::Enums::MultipleChoice>(i);
        o.Image = option->GetComponent<Platform::UI::Image>();
        Style::ApplySprite(*o.Image, plain);
        o.True = right;
        o.False = wrong;
        o.Text = MakeLabel("Text", option, "", FontSize::button, Palette::text, Platform::UI::TextAlignment::Center);
    }

    auto* timeOver = MakePanel("TimeIsOver", root, Palette::danger, Radius::pill);
    PlaceAt(*timeOver, {0, 860}, {420, 90});
    MakeLabel("Text", timeOver, "زمان تمام شد", FontSize::body, Palette::onPrimary, Platform::UI::TextAlignment::Center);
    timeOver->SetActive(false);
    view->TimeIsOverObject = timeOver;

    constexpr float buttonsTop = 720 + 4 * (optionHeight + Spacing::medium) + Spacing::medium;
    view->DescriptiveAnswerButton =
        MakeButton("DescriptiveAnswerButton", root, "", ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::body,
                                                                   450, Size::buttonHeight, Radius::pill});
    auto& d = view->DescriptiveAnswerButton->gameObject()->rectTransform();
    d.anchorMin = d.anchorMax = {0.5f, 1};
    d.pivot = {0.5f, 1};
    d.anchoredPosition = {235, -buttonsTop};
    auto* caption = GameObject::Create("Caption", view->DescriptiveAnswerButton->gameObject());
    PlaceAt(*caption, {60, 0}, {300, Size::buttonHeight});
    MakeLabel("Text", caption, "تشریح پاسخ", FontSize::body, Palette::onPrimary, Platform::UI::TextAlignment::Center);
    auto* price = MakePanel("Price", view->DescriptiveAnswerButton->gameObject(), Palette::accent, Radius::pill);
    PlaceAt(*price, {-150, 0}, {120, 90});
    view->DescriptiveAnswerCoinsText =
        MakeLabel("Text", price, "0", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);

    view->ReportButton = MakeButton("ReportButton", root, "گزارش سوال",
                                    ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::body, 450,
                                                Size::buttonHeight, Radius::pill});
    auto& r = view->ReportButton->gameObject()->rectTransform();
    r.anchorMin = r.anchorMax = {0.5f, 1};
    r.pivot = {0.5f, 1};
    r.anchoredPosition = {-235, -buttonsTop};
    root->SetActive(true);
    return view;
}

}  // namespace Palquin::Presentation::MiniGames::View
