#include "Presentation/MiniGames/Tutorial/Tutorial.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames::Tutorial {

using Platform::Engine::GameObject;

void Tutorial::Awake() {
    if (SelectButton) select_ = SelectButton->onClick.AddListener([this] { Select(); });
}

void Tutorial::CreateTutorial() {
    _pageNumber = 0;
    if (_tutorialObject) Platform::Engine::Object::Destroy(_tutorialObject);
    for (auto* screen : {HintObject, AllowAnseringObject, ExtraTimeObject})
        if (screen) screen->SetActive(false);
    _tutorialObject = BackgroundImage ? MultiChoiceObject.Instantiate(BackgroundImage) : nullptr;
    if (_tutorialObject) _tutorialObject->rectTransform().SetAsFirstSibling();
    Open();
}

void Tutorial::Select() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
    switch (_pageNumber) {
        case 0: Next(); break;
        case 1: UseToWrong(); break;
        case 2: AllowAnswering(); break;
        case 3: ExtraTime(); break;
        default: break;
    }
    ++_pageNumber;
}

void Tutorial::Next() {
    if (_tutorialObject) Platform::Engine::Object::Destroy(_tutorialObject);
    _tutorialObject = nullptr;
    if (HintObject) HintObject->SetActive(true);
}

void Tutorial::UseToWrong() {
    if (HintObject) HintObject->SetActive(false);
    if (AllowAnseringObject) AllowAnseringObject->SetActive(true);
}

void Tutorial::AllowAnswering() {
    if (AllowAnseringObject) AllowAnseringObject->SetActive(false);
    if (ExtraTimeObject) ExtraTimeObject->SetActive(true);
}

void Tutorial::ExtraTime() {
    if (ExtraTimeObject) ExtraTimeObject->SetActive(false);
    Close();
}

void Tutorial::Open() {
    if (BackgroundImage) BackgroundImage->SetActive(true);
}

void Tutorial::Close() {
    if (BackgroundImage) BackgroundImage->SetActive(false);
    if (!QuestionUI) return;
    QuestionUI->IsPlaying = false;
    QuestionUI->Close();
}

namespace {

// A sample question: a question card and four choices, as the question page draws them.
GameObject* BuildSample(GameObject* parent) {
    using namespace Theme;
    auto* root = GameObject::Create("SampleQuestion", parent);
    Stretch(*root);
    auto* question = MakePanel("Question", root, Palette::surface, Radius::large);
    PlaceAt(*question, {0, 520}, {920, 360});
    MakeLabel("Text", question, "پایتخت ایران کدام شهر است؟", FontSize::title, Palette::text,
              Platform::UI::TextAlignment::Center);
    const char* choices[] = {"تهران", "تبریز", "شیراز", "مشهد"};
    for (int i = 0; i < 4; ++i) {
        auto* option = MakePanel("Option" + std::to_string(i), root, Palette::surface, Radius::large);
        PlaceAt(*option, {0, 200 - static_cast<float>(i) * 170}, {920, 140});
        MakeLabel("Text", option, choices[i], FontSize::button, Palette::text, Platform::UI::TextAlignment::Center);
    }
    auto* hint = MakePanel("Hint", root, Palette::banner, Radius::medium);
    PlaceAt(*hint, {0, -640}, {920, 200});
    MakeLabel("Text", hint, "به سوال در زمان داده شده جواب بده. برای ادامه لمس کن", FontSize::body,
              Palette::onBanner, Platform::UI::TextAlignment::Center);
    return root;
}

GameObject* BuildScreen(GameObject* parent, const std::string& name, const std::string& title,
                        const std::string& text) {
    using namespace Theme;
    auto* screen = MakePanel(name, parent, Palette::surface, Radius::large);
    PlaceAt(*screen, {0, 0}, {920, 700});
    auto* head = GameObject::Create("Title", screen);
    PlaceTop(*head, 160, Spacing::large);
    MakeLabel("Text", head, title, FontSize::headline, Palette::primary, Platform::UI::TextAlignment::Center);
    auto* body = GameObject::Create("Body", screen);
    PlaceBetween(*body, 240, Spacing::large);
    MakeLabel("Text", body, text, FontSize::title, Palette::text, Platform::UI::TextAlignment::Center);
    screen->SetActive(false);
    return screen;
}

}  // namespace

Tutorial* Tutorial::Build(GameObject* page, MiniGames::QuestionUI& questionUI) {
    using namespace Theme;
    auto* holder = GameObject::Create("Tutorial", page);
    Stretch(*holder);
    holder->SetActive(false);  // wakes once its fields are set
    auto* tutorial = holder->AddComponent<Tutorial>();
    tutorial->QuestionUI = &questionUI;
    auto* backdrop = MakePanel("BackgroundImage", holder, Palette::background);
    tutorial->BackgroundImage = backdrop;
    tutorial->MultiChoiceObject = Platform::UI::Template("SampleQuestion", BuildSample);
    tutorial->HintObject = BuildScreen(backdrop, "HintObject", "حذف دو گزینه",
                                       "با این کمک دو گزینه‌ی نادرست از سوال حذف می‌شن.");
    tutorial->AllowAnseringObject = BuildScreen(backdrop, "AllowAnseringObject", "دو بار جواب",
                                                "با این کمک اگه اشتباه جواب بدی یک بار دیگه می‌تونی جواب بدی.");
    tutorial->ExtraTimeObject = BuildScreen(backdrop, "ExtraTimeObject", "زمان اضافه",
                                            "با این کمک به زمان جواب دادن به سوال اضافه می‌شه.");
    // The whole backdrop takes the presses, in front of the screens.
    auto* press = MakeButton("SelectButton", backdrop, "", ButtonStyle{Color::clear(), Palette::text, FontSize::body,
                                                                       Size::designWidth, Size::designHeight, Radius::none});
    Stretch(*press->gameObject());
    tutorial->SelectButton = press;
    backdrop->SetActive(false);
    holder->SetActive(true);
    questionUI.createTutorial = [tutorial] { tutorial->CreateTutorial(); };
    return tutorial;
}

}  // namespace Palquin::Presentation::MiniGames::Tutorial
