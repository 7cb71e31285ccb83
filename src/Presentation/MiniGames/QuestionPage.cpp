#include "Presentation/MiniGames/QuestionPage.h"

#include <string>

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MiniGameStyle.h"
#include "Presentation/MiniGames/QuestionWidgets.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames::QuestionPage {

using Platform::Engine::GameObject;
namespace Style = HomePage::Home::RealTimeCompetitionUI::MiniGameStyle;
using namespace Theme;

namespace {

constexpr float marksTop = 60;
constexpr float timerTop = 150;
constexpr float panelTop = 280;
constexpr float optionsTop = panelTop + QuestionWidgets::panelHeight + Spacing::large;
constexpr float optionHeight = 140;
constexpr float optionWidth = 920;
constexpr float boostersTop = optionsTop + 4 * (optionHeight + Spacing::medium) + Spacing::medium;
constexpr float boosterWidth = 300;
constexpr float boosterHeight = 190;

Option* BuildOption(GameObject* parent, int place) {
    auto* root = Style::PlaceFromTop(GameObject::Create("Option" + std::to_string(place), parent),
                                     optionsTop + static_cast<float>(place) * (optionHeight + Spacing::medium),
                                     {optionWidth, optionHeight});
    auto* option = root->AddComponent<Option>();
    option->button = MakeButton("Button", root, "",
                                ButtonStyle{Palette::surface, Palette::text, FontSize::button, optionWidth,
                                            optionHeight, Radius::large});
    option->image = option->button->GetComponent<Platform::UI::Image>();
    option->text = MakeLabel("Label", option->button->gameObject(), "", FontSize::button, Palette::text,
                             Platform::UI::TextAlignment::Center);
    return option;
}

template <class B>
B* BuildBooster(GameObject* parent, int place, const std::string& title) {
    const float x = (static_cast<float>(place) - 1) * (boosterWidth + Spacing::medium);
    auto* root = GameObject::Create(title, parent);
    auto& rt = root->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {x, -boostersTop};
    rt.sizeDelta = {boosterWidth, boosterHeight};
    auto* booster = root->AddComponent<B>();
    booster->Button = MakeButton("Button", root, "",
                                 ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::body, boosterWidth,
                                             boosterHeight, Radius::large});
    auto* caption = GameObject::Create("Title", booster->Button->gameObject());
    PlaceTop(*caption, boosterHeight / 2, Spacing::small);
    MakeLabel("Text", caption, title, FontSize::caption, Palette::onPrimary, Platform::UI::TextAlignment::Center);
    auto* price = GameObject::Create("Price", booster->Button->gameObject());
    PlaceBottom(*price, boosterHeight / 2, Spacing::small);
    auto* priceText = MakeLabel("Text", price, "", FontSize::title, QuestionBooster::affordableColor,
                                Platform::UI::TextAlignment::Center);
    booster->TextColor = priceText;
    booster->Texts = {priceText};
    auto* disabled = MakePanel("Disabled", root, Color{1, 1, 1, 0.55f}, Radius::large);
    disabled->GetComponent<Platform::UI::Image>()->raycastTarget = false;
    disabled->SetActive(false);
    booster->DisableObject = disabled;
    booster->RegisterClick();
    return booster;
}

}  // namespace

Parts Build(GameObject* canvas) {
    Parts parts;
    auto* root = MakePanel("QuestionUI", canvas, Palette::background);
    parts.ui = root->AddComponent<QuestionUI>();

    auto* page = GameObject::Create("Multichoice", root);
    Stretch(*page);
    parts.categories = page->AddComponent<CategoriesController>();
    auto* player = page->AddComponent<Multichoice>();
    parts.player = player;
    player->page = page;
    player->questionUI = parts.ui;
    player->resultGameViewer = QuestionWidgets::BuildResultGameViewer(page, marksTop);
    player->timer = QuestionWidgets::BuildTimer(page, timerTop);
    player->question = QuestionWidgets::BuildQuestionPanel(page, panelTop);
    player->currectSprite = Style::Sprite("OptionCorrect", Palette::success);
    player->defaultSprite = Style::Sprite("OptionDefault", Palette::surface);
    player->falseSprite = Style::Sprite("OptionWrong", Palette::danger);
    for (int i = 0; i < 4; ++i) player->options.push_back(BuildOption(page, i));

    // Read from the right: remove two, answer twice, extra time.
    parts.useTwoWrongChoicesHint = BuildBooster<UseTwoWrongChoicesHint>(page, 2, "حذف دو گزینه");
    parts.allowAnsweringMultipleTimeHint = BuildBooster<AllowAnsweringMultipleTimeHint>(page, 1, "دو بار جواب");
    parts.extraTime = BuildBooster<ExtraTime>(page, 0, "زمان اضافه");
    parts.useTwoWrongChoicesHint->otherHint = parts.allowAnsweringMultipleTimeHint;
    parts.useTwoWrongChoicesHint->extraTime = parts.extraTime;
    parts.allowAnsweringMultipleTimeHint->otherHint = parts.useTwoWrongChoicesHint;
    parts.allowAnsweringMultipleTimeHint->extraTime = parts.extraTime;
    parts.extraTime->useTwoWrongChoicesHint = parts.useTwoWrongChoicesHint;
    parts.extraTime->allowAnsweringMultipleTimeHint = parts.allowAnsweringMultipleTimeHint;
    parts.extraTime->Timer = player->timer;
    player->useTwoWrongChoicesHint = parts.useTwoWrongChoicesHint;
    player->allowAnsweringMultipleTimeHint = parts.allowAnsweringMultipleTimeHint;
    player->extraTime = parts.extraTime;
    parts.categories->useTwoWrongChoicesHint = parts.useTwoWrongChoicesHint;
    parts.categories->allowAnsweringMultipleTimeHint = parts.allowAnsweringMultipleTimeHint;
    parts.categories->extraTime = parts.extraTime;
    parts.categories->MultiChoice = player;
    player->messageHandler = QuestionWidgets::BuildMessageHandler(page);
    parts.ui->SelectCategory = parts.categories;

    root->SetActive(false);
    return parts;
}

void Inject(const Parts& parts, const Services& services) {
    parts.ui->InjectServices(services.tutorialService);
    parts.player->Inject(services.serviceRunner, services.multiChoiceHelper, services.applicationService,
                         services.audio);
    parts.player->timer->InjectServices(services.audio);
    parts.player->question->Inject(services.serverSettings, services.downloads, services.stopMusic);
    for (QuestionBooster* booster : std::initializer_list<QuestionBooster*>{
             parts.useTwoWrongChoicesHint, parts.allowAnsweringMultipleTimeHint, parts.extraTime}) {
        booster->InjectServices(services.accountService, services.multiChoiceHelper, services.gameHelperService,
                                services.serviceRunner, services.audio);
    }
}

QuestionMatch TurnBasedMatch(std::function<::Palquin::Services::GamePtr()> game,
                             ::Palquin::Services::IAccountService& account) {
    QuestionMatch match;
    match.isInGroup = [] { return false; };
    match.gameId = [game] {
        auto current = game ? game() : nullptr;
        return current ? current->id : std::int64_t{0};
    };
    match.stepIndex = [game, &account] {
        auto current = game ? game() : nullptr;
        const auto* turn = current ? current->GetTurnByRound(current->GetLatestRound(), account.userId()) : nullptr;
        return turn ? turn->stepIndex() : 0;
    };
    match.turnVerdicts = [game, &account] {
        std::vector<bool> verdicts;
        auto current = game ? game() : nullptr;
        const auto* turn = current ? current->GetTurnByRound(current->GetLatestRound(), account.userId()) : nullptr;
        if (turn) {
            for (const auto& a : turn->GetSortedAnswers()) verdicts.push_back(a.rightAnswered);
        }
        return verdicts;
    };
    return match;
}

}  // namespace Palquin::Presentation::MiniGames::QuestionPage
