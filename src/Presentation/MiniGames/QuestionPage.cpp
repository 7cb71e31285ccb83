/*
 * Assembles the question page as a tree of engine objects and hands it its services. Build creates
 * the widgets, shares the same boosters between the player, the category controller and the
 * returned Parts, and leaves the tree inactive; Inject then supplies the services, and the caller
 * assigns the match. AppServices collects app-wide services as pointers, and With turns them into
 * the Services record of references. TurnBasedMatch supplies callbacks that look up the current
 * game at each use rather than storing its values.
 */
#include "Presentation/MiniGames/QuestionPage.h"

#include <string>

#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/MiniGames/QuestionWidgets.h"
#include "Presentation/MiniGames/Tutorial/Tutorial.h"
#include "Presentation/MiniGames/View/ViewController.h"
#include "Platform/DI/DiContainer.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::MiniGames::QuestionPage {

using Platform::Engine::GameObject;
namespace Style = MiniGameStyle;
using namespace Theme;

namespace {

constexpr float marksTop = 60;
constexpr float timerTop = 150;
constexpr float panelTop = 280;
constexpr float optionsTop = panelTop + QuestionWidgets::panelHeight + Spacing::large;
// The 4 is the number of options made in Build and has to change with it. Each option brings one
// medium gap, and the last term adds a second one before the boosters.
constexpr float boostersTop =
    optionsTop + 4 * (QuestionWidgets::optionHeight + Spacing::medium) + Spacing::medium;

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
    player->defaultSprite = Style::Sprite("OptionDefault", Palette::answer);
    player->falseSprite = Style::Sprite("OptionWrong", Palette::danger);
    for (int i = 0; i < 4; ++i) {
        // Option i sits i row steps below optionsTop: Option0 at optionsTop itself, Option3 three
        // heights and three gaps lower. The vector keeps this order.
        player->options.push_back(QuestionWidgets::BuildOption(
            page, "Option" + std::to_string(i),
            optionsTop + static_cast<float>(i) * (QuestionWidgets::optionHeight + Spacing::medium)));
    }

    // Read from the right: remove two, answer twice, extra time.
    parts.useTwoWrongChoicesHint =
        QuestionWidgets::BuildBooster<UseTwoWrongChoicesHint>(page, boostersTop, 2, "حذف دو گزینه");
    parts.allowAnsweringMultipleTimeHint =
        QuestionWidgets::BuildBooster<AllowAnsweringMultipleTimeHint>(page, boostersTop, 1, "دو بار جواب");
    parts.extraTime = QuestionWidgets::BuildBooster<ExtraTime>(page, boostersTop, 0, "زمان اضافه");
    QuestionWidgets::LinkBoosters(*parts.useTwoWrongChoicesHint, *parts.allowAnsweringMultipleTimeHint,
                                  *parts.extraTime, player->timer);
    player->useTwoWrongChoicesHint = parts.useTwoWrongChoicesHint;
    player->allowAnsweringMultipleTimeHint = parts.allowAnsweringMultipleTimeHint;
    player->extraTime = parts.extraTime;
    // The same three objects as the player's, not copies: a booster used in the player is seen as
    // used by the category controller too.
    parts.categories->useTwoWrongChoicesHint = parts.useTwoWrongChoicesHint;
    parts.categories->allowAnsweringMultipleTimeHint = parts.allowAnsweringMultipleTimeHint;
    parts.categories->extraTime = parts.extraTime;
    parts.categories->MultiChoice = player;
    player->messageHandler = QuestionWidgets::BuildMessageHandler(page);
    parts.ui->SelectCategory = parts.categories;
    parts.viewController = View::ViewController::Build(root, *parts.ui);
    parts.tutorial = Tutorial::Tutorial::Build(root, *parts.ui);
    // The match is assigned to the player after Build, so it is read when asked, not now; a match
    // with no isInGroup callback counts as not in a group.
    parts.viewController->isInGroup = [player] { return player->match.isInGroup && player->match.isInGroup(); };

    root->SetActive(false);
    return parts;
}

// Dereferences the parts without checks, so they must come from Build. The review gets its
// services through InjectReview instead, which needs the container.
void Inject(const Parts& parts, const Services& services) {
    parts.ui->InjectServices(services.tutorialService);
    parts.player->Inject(services.serviceRunner, services.multiChoiceHelper, services.applicationService,
                         services.audio);
    parts.player->timer->InjectServices(services.audio);
    parts.player->question->Inject(services.serverSettings, services.downloads, services.stopMusic);
    // The element type is spelled out because three different pointer types would not deduce to
    // one list.
    for (QuestionBooster* booster : std::initializer_list<QuestionBooster*>{
             parts.useTwoWrongChoicesHint, parts.allowAnsweringMultipleTimeHint, parts.extraTime}) {
        booster->InjectServices(services.accountService, services.multiChoiceHelper, services.gameHelperService,
                                services.serviceRunner, services.audio);
    }
}

void AppServices::InjectServices(ServiceRunners::ServiceRunner& runner,
                                 ::Palquin::Services::IMultiChoiceHelper& multiChoice,
                                 ::Palquin::Services::IGameHelperService& gameHelper,
                                 ::Palquin::Services::ITutorialService& tutorial,
                                 Applications::IApplicationService& application,
                                 const WebApi::Infrastructure::ServerSettings& server,
                                 Platform::Downloads::MediaDownloader& mediaDownloader, Settings::SettingsService& settings) {
    serviceRunner = &runner;
    multiChoiceHelper = &multiChoice;
    gameHelperService = &gameHelper;
    tutorialService = &tutorial;
    applicationService = &application;
    serverSettings = &server;
    downloads = &mediaDownloader;
    settingsService = &settings;
}

std::optional<Services> AppServices::With(::Palquin::Services::IAccountService& accountService,
                                          Audio::IMiniGameAudio& audio, std::function<void()> stopMusic) const {
    // Services holds references and can't express a missing service, so one null pointer among
    // these means no record at all. settingsService is not part of that record and is not tested.
    if (!serviceRunner || !multiChoiceHelper || !gameHelperService || !tutorialService || !applicationService ||
        !serverSettings || !downloads)
        return std::nullopt;
    // Filled by position: the order must match the fields of Services.
    return Services{*serviceRunner,      *multiChoiceHelper, accountService, *gameHelperService,
                    *tutorialService,    *applicationService, audio,         *serverSettings,
                    *downloads,          std::move(stopMusic)};
}

void InjectReview(const Parts& parts, Platform::DI::DiContainer& container) {
    if (parts.viewController) container.Inject(*parts.viewController);
}

QuestionMatch TurnBasedMatch(std::function<::Palquin::Services::GamePtr()> game,
                             ::Palquin::Services::IAccountService& account) {
    // The callbacks copy `game` but hold `account` by reference, so the account service must
    // outlive the returned match.
    QuestionMatch match;
    match.isInGroup = [] { return false; };
    match.gameId = [game] {
        auto current = game ? game() : nullptr;
        return current ? current->id : std::int64_t{0};
    };
    match.stepIndex = [game, &account] {
        // Fetched once per call, so the round and the turn come from the same game. With no game,
        // or no turn of this player in the latest round, the step is 0.
        auto current = game ? game() : nullptr;
        const auto* turn = current ? current->GetTurnByRound(current->GetLatestRound(), account.userId()) : nullptr;
        return turn ? turn->stepIndex() : 0;
    };
    match.turnVerdicts = [game, &account] {
        std::vector<bool> verdicts;
        auto current = game ? game() : nullptr;
        const auto* turn = current ? current->GetTurnByRound(current->GetLatestRound(), account.userId()) : nullptr;
        // One verdict per answer, in the order GetSortedAnswers gives: right, wrong, right becomes
        // true, false, true. Without a turn the list is empty, just as for a turn with no answers.
        if (turn) {
            for (const auto& a : turn->GetSortedAnswers()) verdicts.push_back(a.rightAnswered);
        }
        return verdicts;
    };
    return match;
}

}  // namespace Palquin::Presentation::MiniGames::QuestionPage
