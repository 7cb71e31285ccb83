#include "Presentation/MiniGames/View/ViewController.h"

#include "Platform/UI/Canvas.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/MiniGames/View/QuestionReportDialogBox.h"
#include "Services/IContentService.h"

#include <algorithm>

#include "Platform/UI/Button.h"
#include "Presentation/MiniGames/View/MultiChoiceView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames::View {

using Platform::Engine::GameObject;

void ViewController::InjectServices(Platform::DI::DiContainer& diContainer, Services::IGameService& /*gameService*/,
                                    ServiceRunners::ServiceRunner& /*serviceRunner*/,
                                    Services::IStartupService& /*startupService*/) {
    _diContainer = Platform::DI::PartInjector<View::MultiChoiceView, QuestionReportDialogBox>(diContainer);
    // The review's report button asks about the shown question in the report dialog.
    openQuestionReport = [parts = _diContainer](std::int32_t questionId) {
        auto* box = Core::Dialogs::DialogBoxManager::Get<QuestionReportDialogBox>(QuestionReportDialogBox::templateName);
        if (!box) return;
        parts.Inject(*box);
        if (auto* canvas = box->GetComponent<Platform::UI::Canvas>()) canvas->sortingOrder -= 1;
        box->Open(questionId);
    };
}

void ViewController::Awake() {
    if (NextButton) next_ = NextButton->onClick.AddListener([this] { NextQuestion(); });
    if (PreviousButton) previous_ = PreviousButton->onClick.AddListener([this] { PreviousQuestion(); });
    if (CloseButton)
        close_ = CloseButton->onClick.AddListener([this] {
            if (QuestionUI) QuestionUI->Close();
        });
}

void ViewController::WatchPageClose() {
    if (!QuestionUI) return;
    // The caller's handler runs first, then the review ends.
    Platform::Engine::Weak<ViewController> self(this);
    QuestionUI->onHide = [previous = std::move(QuestionUI->onHide), self](bool forciblyClosed) {
        if (previous) previous(forciblyClosed);
        if (auto* review = self.Get()) review->Select(forciblyClosed);
    };
}

void ViewController::ShowGameDetails(const Category& category, const Answer& answer, const Question& questionModel) {
    ShowGameDetails(category, std::vector<Answer>{answer}, std::vector<Question>{questionModel});
}

void ViewController::ShowGameDetails(const Category& category, const std::vector<Answer>& answers,
                                     const std::vector<Question>& questionModels) {
    WatchPageClose();
    _category = category;
    const std::size_t count = std::min(answers.size(), questionModels.size());
    _answers.assign(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(count));
    _questionModels.assign(questionModels.begin(), questionModels.begin() + static_cast<std::ptrdiff_t>(count));
    _index = 0;
    _lastPage = count;
    if (count == 0) return;
    ShowAt(0);
    Open();
}

void ViewController::ShowAt(std::size_t index) {
    _index = index;
    ShowDetails(_category, _answers[index], _questionModels[index]);
}

void ViewController::ShowDetails(const Category&, const Answer& answer, const Question& questionModel) {
    DestroyShown();
    auto* view = Parent ? MultiChoiceView.Instantiate<View::MultiChoiceView>(Parent) : nullptr;
    if (view) {
        if (_diContainer) _diContainer.Inject(*view);
        view->isInGroup = isInGroup;
        view->openQuestionReport = openQuestionReport;
        view->Set(answer, questionModel);
        view->gameObject()->rectTransform().SetAsFirstSibling();
    }
    _gameViewTemplate = view;
    if (Win) Win->SetActive(answer.rightAnswered);
    if (Lose) Lose->SetActive(!answer.rightAnswered);
    if (NextButton) NextButton->gameObject()->SetActive(_lastPage >= 2 && _index <= _lastPage - 2);
    if (PreviousButton) PreviousButton->gameObject()->SetActive(_index > 0);
}

void ViewController::NextQuestion() {
    if (_index + 1 >= _lastPage) return;
    ShowAt(_index + 1);
}

void ViewController::PreviousQuestion() {
    if (_index == 0 || _index > _lastPage) return;
    ShowAt(_index - 1);
}

void ViewController::Open() {
    if (BackgroundImage) BackgroundImage->SetActive(true);
}

void ViewController::Close() {
    if (BackgroundImage) BackgroundImage->SetActive(false);
}

void ViewController::DestroyShown() {
    if (_gameViewTemplate) Platform::Engine::Object::Destroy(_gameViewTemplate->gameObject());
    _gameViewTemplate = nullptr;
}

void ViewController::Select(bool) {
    Close();
    DestroyShown();
    if (QuestionUI) QuestionUI->IsPlaying = false;
}

ViewController* ViewController::Build(GameObject* page, MiniGames::QuestionUI& questionUI) {
    using namespace Theme;
    auto* holder = GameObject::Create("Review", page);
    Stretch(*holder);
    holder->SetActive(false);  // wakes once its fields are set
    auto* review = holder->AddComponent<ViewController>();
    review->QuestionUI = &questionUI;

    auto* backdrop = MakePanel("BackgroundImage", holder, Palette::background);
    review->BackgroundImage = backdrop;
    auto* parent = GameObject::Create("Parent", backdrop);
    Stretch(*parent);
    review->Parent = parent;
    review->MultiChoiceView = Platform::UI::Template(
        "MultiChoiceView", [](GameObject* p) { return View::MultiChoiceView::Build(p)->gameObject(); });

    auto banner = [backdrop](const char* name, const char* text, Color color) {
        auto* b = MakePanel(name, backdrop, color, Radius::pill);
        PlaceAt(*b, {0, 860}, {420, 90});
        MakeLabel("Text", b, text, FontSize::title, Palette::onPrimary, Platform::UI::TextAlignment::Center);
        b->SetActive(false);
        return b;
    };
    review->Win = banner("Win", "درست جواب دادی", Palette::success);
    review->Lose = banner("Lose", "اشتباه جواب دادی", Palette::danger);

    auto navigation = [backdrop](const char* name, const char* caption, float x) {
        auto* b = MakeButton(name, backdrop, caption, Styles::secondaryButton);
        auto& rt = b->gameObject()->rectTransform();
        rt.anchorMin = rt.anchorMax = {0.5f, 0};
        rt.anchoredPosition = {x, Spacing::large + Size::buttonHeight / 2};
        rt.sizeDelta = {300, Size::buttonHeight};
        b->gameObject()->SetActive(false);
        return b;
    };
    // Read from the right: the next question lies to the left.
    review->NextButton = navigation("NextButton", "بعدی", -340);
    review->PreviousButton = navigation("PreviousButton", "قبلی", 340);
    auto* close = MakeButton("CloseButton", backdrop, "بازگشت", Styles::primaryButton);
    auto& rt = close->gameObject()->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.anchoredPosition = {0, Spacing::large + Size::buttonHeight / 2};
    rt.sizeDelta = {300, Size::buttonHeight};
    review->CloseButton = close;
    backdrop->SetActive(false);
    holder->SetActive(true);

    questionUI.showGameDetails = [review](const Category& category, const std::vector<Answer>& answers,
                                          const std::vector<Question>& questions) {
        review->ShowGameDetails(category, answers, questions);
    };
    return review;
}

}  // namespace Palquin::Presentation::MiniGames::View
