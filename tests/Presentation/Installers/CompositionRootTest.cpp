// The composition root: nothing is made before it is asked for, every binding
// resolves (shared ones once), injection methods of the shell resolve, and one
// server call goes through the runner and the real graph to a loopback server.

#include "Presentation/Installers/CompositionRoot.h"

#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/BatchedFileStoreDataService.h"
#include "Core/Security/ICryptographyService.h"
#include "DataAccess/Repository.h"
#include "Domain/Games/Game.h"
#include "Presentation/Applications/ApplicationService.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Debugging/ConsoleCommands.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Settings/SettingsService.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GameHubBinder.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/GroupHubBinder.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Presentation/WebSocket/RealtimeInformativeGameHubBinder.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "Services/IAccountService.h"
#include "Services/IAdsService.h"
#include "Services/IClientService.h"
#include "Services/IContentService.h"
#include "Services/IDailyRewardsService.h"
#include "Services/IGameEventsService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/IGroupEventsService.h"
#include "Services/IGroupGameService.h"
#include "Services/IGroupService.h"
#include "Services/IInboxService.h"
#include "Services/ILeagueService.h"
#include "Services/IUsersService.h"
#include "Services/ILevelService.h"
#include "Services/ILocationsService.h"
#include "Services/IMessagingService.h"
#include "Services/IMultiChoiceHelper.h"
#include "Services/IQuestionDeserializer.h"
#include "Services/IRealtimeInformativeGameService.h"
#include "Services/IRecordGameService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/PingService.h"
#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "Services/IOneTimeRunService.h"
#include "Services/IShopService.h"
#include "Services/IStartupHelperService.h"
#include "Services/IStartupService.h"
#include "Services/ISupportService.h"
#include "Services/ITutorialService.h"
#include "Services/IVideoService.h"
#include "Services/Markets/IMarketService.h"
#include "support/LoopbackServer.h"
#include "support/RuntimeFixture.h"
#include "support/ScratchFolder.h"
#include "WebApi/AccountApi.h"
#include "WebApi/ClientApi.h"
#include "WebApi/ContentApi.h"
#include "WebApi/DailyRewardsApi.h"
#include "WebApi/GameApi.h"
#include "WebApi/GameEventsApi.h"
#include "WebApi/GroupApi.h"
#include "WebApi/GroupGameApi.h"
#include "WebApi/InboxApi.h"
#include "WebApi/Infrastructure/IHttpRequest.h"
#include "WebApi/Infrastructure/IPendingRequestService.h"
#include "WebApi/LeagueApi.h"
#include "WebApi/LevelApi.h"
#include "WebApi/LocationsApi.h"
#include "WebApi/PingApi.h"
#include "WebApi/RealtimeInformativeGameApi.h"
#include "WebApi/RecordGameApi.h"
#include "WebApi/ShopApi.h"
#include "WebApi/StartupApi.h"
#include "WebApi/SupportApi.h"
#include "WebApi/UsersApi.h"
#include "WebApi/VideoApi.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace Palquin;
using Presentation::Installers::CompositionRoot;
using Presentation::Installers::PalquinGameSettingsInstaller;
using Presentation::ServiceRunners::AsyncTaskPriority;
using Presentation::ServiceRunners::ServiceRunner;
using Presentation::WebSocket::MainThreadDispatcher;
namespace WebSocket = Presentation::WebSocket;
namespace fs = std::filesystem;

namespace {

// What a screen of the shell asks for, as far as those services exist.
class ShellScreenProbe : public Platform::Engine::Component {
public:
    // A counter rather than a flag, so the test can tell a method that was not called (0) from one
    // that was called twice (2).
    int injected = 0;
    // Each parameter is a reference the container has to supply before the call can happen, so one
    // missing binding is enough to stop it. The list deliberately mixes kinds: interfaces,
    // concrete components, the container itself and the plain settings struct. The parameters stay
    // unnamed because reaching the body is the whole proof.
    void InjectServices(ServiceRunner&, Presentation::Applications::IApplicationService&, MainThreadDispatcher&,
                        Services::IStartupService&, Services::ILevelService&,
                        Services::Infrastructure::IPingService&, WebApi::Infrastructure::IPendingRequestService&,
                        Services::Infrastructure::IUserTokenService&, DataAccess::IRepository&,
                        Services::Infrastructure::InternetReachabilityChecker&,
                        Services::Infrastructure::ResponsePreprocessorService&, Platform::DI::DiContainer&,
                        WebApi::Infrastructure::ServerSettings&) {
        ++injected;
    }
};

// GoogleTest makes a new fixture object per test, so each test gets its own folder, loopback
// server and object graph, and an instance resolved in one test is not carried into the next.
class CompositionRootTest : public Testing::RuntimeFixture {
protected:
    // Declared ahead of the root, together with the server: members are built in order of
    // declaration, and the constructor body needs the folder's path and the server's address to
    // make the root.
    Testing::ScratchFolder folder{"palquin-root"};
    Testing::LoopbackServer server;
    // Optional, so that it can be built once the settings are filled in and taken down by hand
    // before the other members go.
    std::optional<CompositionRoot> root;

    // The settings must be complete before the emplace, because they are moved into the root there
    // and are not touched again here.
    CompositionRootTest() {
        PalquinGameSettingsInstaller settings;
        settings.serverSettings = {"2", server.BaseUrl()};
        // The ping probe is pointed at the loopback server as well, so a reachability check has a
        // target on this machine instead of an outside host.
        settings.pingSettings.probeAddress = server.Url("/generate");
        root.emplace(std::move(settings), folder.path);
    }
    // The root goes first, while the folder, the server and the base fixture's runtime still
    // exist. Left to the members' own destruction, the reset of the console's shared state would
    // run with the graph still alive.
    ~CompositionRootTest() override {
        root.reset();
        Presentation::Debugging::ConsoleCommands::ResetSharedState();
    }

    Platform::DI::DiContainer& container() { return root->container(); }

    // The fold over the comma operator calls ExpectShared for one type after another, from left to
    // right. A fatal assertion leaves just the ExpectShared it fails in, so a type that can't be
    // resolved is reported and the rest of the list is still checked.
    template <class... T>
    void ExpectSharedInstances() {
        (ExpectShared<T>(), ...);
    }
    template <class T>
    void ExpectShared() {
        // All instantiations fail on the same source line, so the trace adds the type's name to
        // tell which binding broke.
        SCOPED_TRACE(Platform::DI::TypeName(typeid(T)));
        T* first = nullptr;
        // The first resolve may have to build the object and whatever it depends on, so it is the
        // one guarded against a throw. The second must give the same address; a binding that makes
        // a new object per request fails there.
        ASSERT_NO_THROW(first = &container().Resolve<T>());
        EXPECT_EQ(first, &container().Resolve<T>());
    }
};

}  // namespace

TEST_F(CompositionRootTest, NothingIsMadeBeforeItIsAskedFor) {
    // The baseline is taken after the fixture has built the root, so objects that already exist
    // don't count. With a baseline of 0 the test expects 0 after the resolve and 3 after Start;
    // with 2 it expects 2 and then 5.
    const auto roots = runtime().rootCount();
    (void)container().Resolve<Presentation::Applications::IApplicationService>();
    EXPECT_EQ(runtime().rootCount(), roots) << "no component object for what was not asked for";
    root->Start();
    EXPECT_EQ(runtime().rootCount(), roots + 3)
        << "the error reporter, the dispatcher and the runner, each on an object of its own";
    EXPECT_EQ(&container().Resolve<ServiceRunner>(), &container().Resolve<ServiceRunner>());
}

// A new shared binding belongs in this list. One that gives each consumer its own object has to
// stay out, since ExpectShared would fail on it, and is checked on its own further down.
TEST_F(CompositionRootTest, EveryBindingResolves) {
    using namespace WebApi;
    using namespace Services;
    namespace WI = WebApi::Infrastructure;
    namespace SI = Services::Infrastructure;
    ExpectSharedInstances<Core::Json::IJsonService, WI::IUrlService,
                          SI::RequestPreprocessorService, WI::IHttpPreprocessor,
                          DataAccess::IRepository, DataAccess::DataAccessConfiguration, ServiceRunner,
                          WI::IHttpResponseHandler, SI::IServiceResponseHandler,
                          IStartupApi, IStartupService, IAccountApi, IAccountService, IClientApi, IInboxApi, IUsersApi,
                          ILocationsApi, ISupportApi, IVideoApi, IContentApi, IShopApi, IPingApi,
                          SI::IPingService, IGameApi, IGroupApi, IGroupService, IGroupGameApi,
                          IDailyRewardsApi, ILevelApi, ILevelService, IRecordGameApi, IRealtimeInformativeGameApi,
                          IGroupEventsService, SI::InternetReachabilityChecker,
                          WI::IPendingRequestService, Presentation::Applications::IApplicationService,
                          SI::ResponsePreprocessorService,
                          SI::IResponsePreprocessor, SI::IUserTokenService,
                          MainThreadDispatcher, IMessagingService, ILeagueApi, IGameEventsApi,
                          IGameService, IGameHelperService, IStartupHelperService, IOneTimeRunService,
                          ITutorialService, IGroupGameService, ILeagueService, IUsersService, IFriendHelperService,
                          IClientService, ILocationsService, IShopService, IDailyRewardsService, IAdsService,
                          Core::Security::ICryptographyService, Services::Markets::IMarketService, IInboxService,
                          ISupportService, IVideoService, IContentService, IRecordGameService,
                          IRealtimeInformativeGameService, IMultiChoiceHelper, IQuestionDeserializer,
                          IGameEventsService, WebSocket::HubCloseHandler,
                          WebSocket::IGameHub, WebSocket::IGroupHub, WebSocket::IRealtimeMiniGameHub,
                          WebSocket::GameHubBinder, WebSocket::GroupHubBinder,
                          WebSocket::RealtimeInformativeGameHubBinder, Platform::Downloads::MediaDownloader,
                          Platform::Share::ShareSheet, Platform::Push::PushMessaging,
                          Platform::Notifications::LocalNotifications, Presentation::Settings::SettingsService,
                          Presentation::Avatars::AvatarDescriptor, Presentation::Avatars::AvatarService>();
    // The list above shows that the interface gives one object each time, but not that the class
    // name leads to that same object. A second hub behind the class would go unnoticed without
    // this comparison.
    EXPECT_EQ(&container().Resolve<WebSocket::IGameHub>(), &container().Resolve<WebSocket::GameHub>());
    EXPECT_EQ(&container().Resolve<WI::IHttpPreprocessor>(),
              &container().Resolve<SI::RequestPreprocessorService>())
        << "one object behind the class and its interface";
    // ResolveAll collects the bindings of one interface, so the number has to be changed along
    // with any store service added to or removed from the root.
    EXPECT_EQ(container().ResolveAll<Core::Persistent::StoreData::IStoreDataService>().size(), 3u);
    const Core::Persistent::StoreData::IStoreDataService& matchRows =
        container().Resolve<DataAccess::DataAccessConfiguration>().GetConfig<Domain::Games::Game>().storeDataService;
    // The comparison is between a base and a derived pointer; the derived one is converted to the
    // interface first, so equal addresses mean the same object.
    EXPECT_EQ(&matchRows, &container().Resolve<Core::Persistent::StoreData::BatchedFileStoreDataService>())
        << "the match rows go to the disk in batches, off the main thread";
    // The reverse of ExpectShared: two resolves in a row must give two different objects.
    EXPECT_NE(&container().Resolve<WI::IHttpRequest>(), &container().Resolve<WI::IHttpRequest>())
        << "every consumer gets its own request builder";
    // The container hands out itself and not a copy, which is what a screen taking a DiContainer
    // reference, like the probe above, relies on.
    EXPECT_EQ(&container().Resolve<Platform::DI::DiContainer>(), &container());
}

// Leaving the flag set across a restart would keep game data fetches held back in the new session.
// No frame is run between the raise and the check, so the release has to happen inside the event's
// handlers.
TEST_F(CompositionRootTest, ARestartReleasesHeldBackGameDataFetches) {
    root->Start();
    auto& refresh = container().Resolve<Services::IStartupHelperService>();
    refresh.isSkippingGameData(true);
    container().Resolve<Presentation::Applications::IApplicationService>().onRestart().Raise();
    EXPECT_FALSE(refresh.isSkippingGameData());
}

// The account service is resolved while there is no game data yet, so it can't take the account at
// construction; it has to look it up when asked. Without game data it answers null and user id 0
// instead of failing.
TEST_F(CompositionRootTest, TheGroupServicesReadTheAccountOfTheGameData) {
    auto& account = container().Resolve<Services::IAccountService>();
    auto& startup = container().Resolve<Services::IStartupService>();
    EXPECT_EQ(account.data(), nullptr);
    EXPECT_EQ(account.userId(), 0);
    auto gameData = std::make_shared<Services::Models::Startup::GameDataServiceOutput>();
    gameData->accountDetails->id = 77;
    startup.gameData(gameData);
    // Comparing addresses, not just the id 77, shows that the service reads the very object inside
    // the game data, so later changes to that object are seen through it.
    EXPECT_EQ(account.data(), gameData->accountDetails.get());
    EXPECT_EQ(account.userId(), 77);
}

TEST_F(CompositionRootTest, ShellInjectionMethodsResolve) {
    auto* object = Platform::Engine::GameObject::Create("Screen");
    auto* screen = object->AddComponent<ShellScreenProbe>();
    // Called without a method pointer, Inject has to find InjectServices by itself; the console
    // commands below use the form that names the method, for a class whose injection method is
    // called something else.
    container().Inject(*screen);
    EXPECT_EQ(screen->injected, 1);

    auto* commands = object->AddComponent<Presentation::Debugging::ConsoleCommands>();
    container().Inject(*commands, &Presentation::Debugging::ConsoleCommands::Initialize);
    // The command takes host and port without a scheme, and the stored address has the http scheme
    // put in front. Reading the settings from the container again proves that the shared object
    // changed and not a copy held by the console.
    commands->SetServerIP("10.0.0.2:5000");
    EXPECT_EQ(container().Resolve<WebApi::Infrastructure::ServerSettings>().hostAddress, "http://10.0.0.2:5000")
        << "the console changes the one server address every client reads";
}

TEST_F(CompositionRootTest, AServerCallGoesThroughTheRunnerAndTheGraph) {
    // The frame hook polls the HTTP client once per frame, so the request moves along while
    // RunUntil is running frames.
    auto poll = runtime().AddFrameHook(Platform::Engine::FramePhase::Input,
                                       [this] { root->httpClient().Poll(std::chrono::milliseconds(2)); });
    root->Start();
    // The route is set up before the task is queued, so the reply is ready whenever the runner
    // sends the request.
    server.Route("GET", "/api/v2/Startup/GetServerTime",
                 Testing::LoopbackReply::Envelope(0, "", R"({"time":"2026-03-01T10:00:00"})"));
    auto& runner = container().Resolve<ServiceRunner>();
    auto& startup = container().Resolve<Services::IStartupService>();
    // Three states are kept apart: empty while no reply has been handled, then true or false as
    // the service reports it.
    std::optional<bool> succeeded;
    auto task = runner.Run(startup.GetServerTime([&](const auto& r) { succeeded = r.isSucceeded; }), true,
                           AsyncTaskPriority::High);
    // Gives false while the result is empty and true once the callback has stored one, even a
    // failed one. It is set before RunUntil starts running frames.
    task->onFinish = [&] { return succeeded.has_value(); };
    ASSERT_TRUE(RunUntil([&] { return runner.queue().count() == 0; }, 2000));
    // An empty optional is not equal to true, so this also fails if the queue drained without the
    // callback having run.
    EXPECT_EQ(succeeded, true);
    ASSERT_TRUE(server.LastRequest().has_value());
    EXPECT_TRUE(server.LastRequest()->Header("User-Agent").has_value()) << "the request preprocessor ran";
}

TEST_F(CompositionRootTest, AnUncaughtExceptionIsReportedThenShownThenTheAppQuits) {
    // The exception below is thrown on purpose, so the fixture is told beforehand to accept its
    // log.
    AllowExceptionLogs();
    auto poll = runtime().AddFrameHook(Platform::Engine::FramePhase::Input,
                                       [this] { root->httpClient().Poll(std::chrono::milliseconds(2)); });
    // The dialog manager, its canvas and the default dialogs are in place before the root starts,
    // so there is somewhere to show the warning when the exception is caught.
    auto* dialogs = Platform::Engine::GameObject::Create("Dialogs");
    auto* manager = dialogs->AddComponent<Core::Dialogs::DialogBoxManager>();
    manager->canvas = Platform::Engine::GameObject::Create("Canvas");
    Core::Dialogs::DefaultDialogs::Register(*manager);
    root->Start();
    server.Route("POST", "/api/v2/Clients/Log", Testing::LoopbackReply::Envelope(0, "", "null"));

    // Throws from an ordinary Update, the way a faulty screen would, with no handler of its own,
    // so the exception has to be caught further up.
    struct Broken : Platform::Engine::Component {
        void Update() override { throw std::runtime_error("the game list broke"); }
    };
    auto* broken = Platform::Engine::GameObject::Create("Broken")->AddComponent<Broken>();
    RunFrame();
    // One frame gives one exception. Left enabled, the component would throw again in the frames
    // that follow and add further reports and dialogs to the ones checked here.
    broken->SetEnabled(false);

    ASSERT_TRUE(RunUntil([&] { return manager->top() != nullptr; }, 2000));
    // Read as soon as the dialog is up: the report must already have reached the server by then,
    // which is the order the test's name promises.
    auto report = server.LastRequest();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->target, "/api/v2/Clients/Log");
    EXPECT_NE(report->body.find("the game list broke"), std::string::npos);
    EXPECT_NE(report->body.find(R"("type":"Exception")"), std::string::npos);
    auto* box = dynamic_cast<Core::Dialogs::WarningMessageBox*>(manager->top());
    ASSERT_NE(box, nullptr);
    // The player sees a general apology that an error has occurred; the exception's own text is
    // kept out of the visible message and is found in the hidden one.
    EXPECT_EQ(box->message(), std::optional<std::string>("متاسفانه خطایی رخ داده"));
    EXPECT_NE(box->hiddenMessage().find("the game list broke"), std::string::npos) << "kept for a report";
    // Showing the dialog must not ask for the quit by itself, or the app could close before the
    // player has read the message.
    EXPECT_FALSE(Platform::Engine::Application::quitRequested());
    RunFrame();
    // The click handler is called directly with the box's own OK button, so the test depends on
    // neither layout nor pointer input. The quit is looked for two frames later, which leaves time
    // for the closing to take effect.
    box->OnButtonClick(box->okButton.Get());
    RunFrames(2);
    EXPECT_TRUE(Platform::Engine::Application::quitRequested());
}
