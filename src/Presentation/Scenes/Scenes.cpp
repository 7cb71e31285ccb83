/*
 * Builds the start-up and login scenes in code and registers the builders of all three scenes with
 * the scene manager. Both scenes take the same path: a backdrop canvas, a dialog canvas with its
 * manager, the event system and the sound player, then the screen's own component, which is
 * injected last. Register also sets up what the scenes share: the text colour names, the sprites
 * and the resource path of the log console.
 */
#include "Presentation/Scenes/Scenes.h"

#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Platform/Console/LogConsole.h"
#include "Platform/Engine/Resources.h"
#include "Platform/Engine/SceneManager.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Template.h"
#include "Presentation/Account/AccountUI.h"
#include "Presentation/Account/AuthenticationDialogBox.h"
#include "Presentation/Debugging/DevelopmentBuild.h"
#include "Presentation/Debugging/ShowDebugConsole.h"
#include "Presentation/Scenes/HomeScene.h"
#include "Presentation/Scenes/SceneComponents.h"
#include "Presentation/Startup/StartupUI.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"
#include "DataAccess/IRepository.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Applications/LogErrorHandler.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Settings/SettingsService.h"
#include "Services/IAccountService.h"
#include "Services/IAdsService.h"
#include "Services/IGroupGameService.h"
#include "Services/ISupportService.h"
#include "Services/IClientService.h"
#include "Services/IGameHelperService.h"
#include "Services/ILevelService.h"
#include "Services/IMessagingService.h"
#include "Services/IOneTimeRunService.h"
#include "Services/IShopService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"
#include "Services/ITutorialService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/IUserTokenService.h"
#include "Services/Infrastructure/PingService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::Presentation::Scenes {

using Core::Dialogs::DialogBoxManager;
using Core::Dialogs::ProgressBar::ProgressBar;
using Platform::Engine::GameObject;
using namespace Presentation::Theme;

namespace {

constexpr int dialogSortingOrder = 100;
constexpr float progressBarWidth = 760;
constexpr float progressBarHeight = 28;
constexpr const char* appTitle = "پالکین";

// The kept log console, with the gesture that reveals it in development builds.
GameObject* MakeLogConsole() {
    auto* object = GameObject::Create("LogConsole");
    object->AddComponent<Platform::Console::LogConsole>();
    // Decided at compile time: in other builds the console object still exists, but without the
    // component that reveals it.
    if constexpr (Debugging::developmentBuild) object->AddComponent<Debugging::ShowDebugConsole>();
    return object;
}

// The page every scene opens on: the screen's background and the app's name.
GameObject* MakeBackdrop(const std::string& name) {
    auto* canvas = MakeCanvas(name);
    MakePanel("Background", canvas, Palette::background);
    auto* title = MakeLabel("Title", canvas, appTitle, FontSize::headline, Palette::primary,
                            Platform::UI::TextAlignment::Center);
    title->style.fontStyle = Platform::UI::FontStyleBold;
    PlaceTop(*title->gameObject(), Size::headerHeight * 2, Size::designHeight / 4);
    return canvas;
}

// A bar that fills from the right, the way the app reads.
ProgressBar* MakeProgressBar(GameObject* parent) {
    auto* frame = MakePanel("ProgressBar", parent, Palette::secondary, Radius::pill);
    auto& rt = frame->rectTransform();
    // Anchors and pivot all sit at the bottom centre, so sizeDelta is the bar's real size and the
    // offset lifts its lower edge a fifth of the design height above the parent's bottom.
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, Size::designHeight / 5};
    rt.sizeDelta = {progressBarWidth, progressBarHeight};
    auto* fill = MakePanel("Fill", frame, Palette::primary, Radius::pill);
    auto* bar = frame->AddComponent<ProgressBar>();
    bar->fill = fill;
    bar->fillMode = Core::Dialogs::ProgressBar::FillMode::TransformRect;
    bar->transformRectFiller.fillDirection = Core::Dialogs::ProgressBar::FillDirection::RightToLeft;
    return bar;
}

}  // namespace

// Registers the default dialogs first, then replaces each one's template with a wrapper that makes
// the plain dialog and styles it. Only dialogs present when the loop runs are wrapped, so one
// registered on the returned manager later has to bring its own look.
DialogBoxManager* MakeSceneDialogs() {
    auto* canvasObject = MakeCanvas("DialogCanvas");
    auto* canvas = canvasObject->GetComponent<Platform::UI::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = dialogSortingOrder;
    auto* manager = canvasObject->AddComponent<DialogBoxManager>();
    manager->canvas = canvasObject;
    Core::Dialogs::DefaultDialogs::Register(*manager);
    // The framework's plain dialogs, in the app's look.
    for (auto& descriptor : manager->dialogs) {
        // The plain template is captured by value before this assignment overwrites
        // descriptor.dialog; reading it through the descriptor instead would make the wrapper call
        // itself without end. A null from the plain template is passed on unstyled.
        descriptor.dialog = Platform::UI::Template(
            descriptor.name, [plain = descriptor.dialog](GameObject* parent) -> GameObject* {
                GameObject* made = plain.Instantiate(parent);
                if (made) StyleDialog(*made);
                return made;
            });
    }
    return manager;
}

// The order matters at the end: the bar, version label, resource list and progress segments are
// assigned before Inject, which is handed Initialize, so that method finds the fields filled. The
// label starts empty and is reached through versionText.
void BuildStartupScene(Platform::DI::DiContainer& container) {
    auto* canvas = MakeBackdrop("Startup");
    auto* version = MakeLabel("Version", canvas, "", Styles::mutedText);
    version->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceBottom(*version->gameObject(), Size::rowHeight, Spacing::large);
    auto* bar = MakeProgressBar(canvas);
    MakeSceneDialogs();
    AddEventSystem();
    AddRunComponents(container);
    AddSceneAudio(container);

    auto* ui = canvas->AddComponent<Startup::StartupUI>();
    ui->progressBar = bar;
    ui->versionText = version;
    ui->resources = {{true, logConsoleResource}};
    // The resources, the four service steps that move the bar, the next scene's load.
    ui->progressSplitter.segments = {{0.15f, 1}, {0.9f, 4}, {1.0f, 1}};
    container.Inject(*ui, &Startup::StartupUI::Initialize);
}

// The authentication dialog is registered on the scene's manager before the account screen is
// built and injected, so the dialog is already known when that screen starts to work.
void BuildLoginScene(Platform::DI::DiContainer& container) {
    auto* canvas = MakeBackdrop("Login");
    Account::AuthenticationDialogBox::Register(*MakeSceneDialogs());
    AddEventSystem();
    AddSceneAudio(container);
    container.Inject(*Account::AccountUI::Build(canvas));
}

// Call this before the first scene is loaded. Nothing is built here: the scene manager gets
// functions that build a scene from the same container whenever it calls them.
void Register(Platform::DI::DiContainer& container) {
    ApplyTextColorNames();
    Sprites::Register();
    // Registered as a maker function under the same constant that the start-up screen lists in its
    // resources, so that path leads to an object built in code.
    Platform::Engine::Resources::Register(logConsoleResource, MakeLogConsole);
    // The lambdas outlive this call, so they copy a pointer; they work on the caller's container
    // itself, not on a copy of it.
    auto* c = &container;
    Platform::Engine::SceneManager::RegisterScene(startup, [c] { BuildStartupScene(*c); });
    Platform::Engine::SceneManager::RegisterScene(login, [c] { BuildLoginScene(*c); });
    Platform::Engine::SceneManager::RegisterScene(home, [c] { Scenes::BuildHomeScene(*c); });
}

}  // namespace Palquin::Presentation::Scenes
