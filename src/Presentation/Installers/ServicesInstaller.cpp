/*
 * Fills the container with the app's bindings in three steps: the platform objects that already
 * exist, the table of services, and the app-store module. Most lines only pair a type to ask for
 * with the class that answers, and the object is made at its first use. The order of lines within
 * the table therefore does not have to follow which service needs which. What matters is that the
 * three steps and the settings' own bindings are done before the first Resolve, as CompositionRoot
 * does by running them in its constructor and resolving in Start.
 */
#include "Presentation/Installers/ServicesInstaller.h"

#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/BatchedFileStoreDataService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"
#include "DataAccess/DataAccessConfiguration.h"
#include "DataAccess/Repository.h"
#include "Presentation/Widgets/CategoryDescriptor.h"
#include "Presentation/Audio/AudioDatabase.h"
#include "Presentation/Applications/ApplicationService.h"
#include "Presentation/Applications/LogErrorHandler.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/Notifications/DialogBoxQueue.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Settings/SettingsService.h"
#include "Presentation/Startup/StartupRestarts.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Presentation/WebSocket/GameHubBinder.h"
#include "Presentation/WebSocket/GroupHub.h"
#include "Presentation/WebSocket/GroupHubBinder.h"
#include "Presentation/WebSocket/HubCloseHandler.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Presentation/WebSocket/RealtimeInformativeGameHubBinder.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "Services/AccountService.h"
#include "Services/AdsService.h"
#include "Services/ClientService.h"
#include "Services/ContentService.h"
#include "Services/DailyRewardsService.h"
#include "Services/GameEventsService.h"
#include "Services/GameHelperService.h"
#include "Services/GameService.h"
#include "Services/GroupEventsService.h"
#include "Services/GroupGameService.h"
#include "Services/GroupService.h"
#include "Services/InboxService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/PingService.h"
#include "Services/Infrastructure/RepositoryTokenRecordStore.h"
#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "Services/Infrastructure/RefreshedTokens.h"
#include "Services/Infrastructure/UserTokenService.h"
#include "Services/LeagueService.h"
#include "Services/LevelService.h"
#include "Services/LocationsService.h"
#include "Services/Markets/MarketService.h"
#include "Services/MessagingService.h"
#include "Services/MultiChoiceHelper.h"
#include "Services/OneTimeRunService.h"
#include "Services/QuestionDeserializer.h"
#include "Services/RealtimeInformativeGameService.h"
#include "Services/RecordGameService.h"
#include "Services/ShopService.h"
#include "Services/StartupHelperService.h"
#include "Services/StartupService.h"
#include "Services/SupportService.h"
#include "Services/TutorialService.h"
#include "Services/UsersService.h"
#include "Services/VideoService.h"
#include "WebApi/AccountApi.h"
#include "WebApi/ClientApi.h"
#include "WebApi/ContentApi.h"
#include "WebApi/DailyRewardsApi.h"
#include "WebApi/GameApi.h"
#include "WebApi/GameEventsApi.h"
#include "WebApi/GroupApi.h"
#include "WebApi/GroupGameApi.h"
#include "WebApi/InboxApi.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/HttpResponseHandler.h"
#include "WebApi/Infrastructure/PendingRequestService.h"
#include "WebApi/Infrastructure/PlatformHttpTransport.h"
#include "WebApi/Infrastructure/RepositoryPendingRequestStore.h"
#include "WebApi/Infrastructure/UrlService.h"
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

#include <memory>

namespace Palquin::Presentation::Installers {

using namespace Palquin::WebApi;
using namespace Palquin::WebApi::Infrastructure;
using namespace Palquin::Services;
using namespace Palquin::Services::Infrastructure;
using Core::Persistent::StoreData::BatchedFileStoreDataService;
using Core::Persistent::StoreData::FileStoreDataService;
using Core::Persistent::StoreData::IStoreDataService;
using Core::Persistent::StoreData::PreferenceStoreDataService;
using Platform::DI::DiContainer;

// Each object is registered under the type named in the angle brackets and stays owned by the
// caller. The PlatformObjects value may be a temporary, since it carries references only, but the
// objects behind them must live longer than the container.
void ServicesInstaller::InstallPlatform(DiContainer& container, const PlatformObjects& platform) {
    container.BindInstance<Platform::Http::HttpClient>(platform.httpClient);
    container.BindInstance<Platform::Storage::PreferenceStore>(platform.preferences);
    container.BindInstance<Platform::Storage::DataFolder>(platform.dataFolder);
    // The caller passes a dereferenced pointer here, so the downloader has to be made before this
    // step; CompositionRoot makes it ahead of installing anything.
    container.BindInstance<Platform::Downloads::MediaDownloader>(platform.mediaDownloader);
    container.BindInstance<Platform::Share::ShareSheet>(platform.shareSheet);
    container.BindInstance<Platform::Push::PushMessaging>(platform.pushMessaging);
    container.BindInstance<Platform::Notifications::LocalNotifications>(platform.localNotifications);
}

// Several namespaces are opened above, so a short name declared in two of them would be ambiguous
// here and has to be qualified. Mind the order of the template arguments when adding a line: Bind
// and BindTransient take the interface first and the class second, while BindSelfAndInterfaces
// takes the class first and its interfaces after it.
void ServicesInstaller::InstallBindings(DiContainer& c) {
    // Client framework, storage and the HTTP road.
    c.Bind<Core::Json::IJsonService, Core::Json::JsonService>();
    c.Bind<IUrlService, UrlService>();
    // Registered under its class as well as its interface, so a consumer can ask for this
    // preprocessor by name or for the general role.
    c.BindSelfAndInterfaces<RequestPreprocessorService, IHttpPreprocessor>();
    // Three stores share the IStoreDataService interface, so the interface alone does not say
    // which one is meant. Registering each under its own class too lets a consumer name the store
    // it needs. Dropping the class registration from one of them would leave no way to ask for
    // exactly that store.
    c.BindSelfAndInterfaces<FileStoreDataService, IStoreDataService>();
    c.BindSelfAndInterfaces<BatchedFileStoreDataService, IStoreDataService>();
    c.BindSelfAndInterfaces<PreferenceStoreDataService, IStoreDataService>();
    c.Bind<DataAccess::IRepository, DataAccess::Repository>();
    c.BindSelf<DataAccess::DataAccessConfiguration>();
    // The runner and the error handler below it are components, so each is placed on a new game
    // object of its own instead of being built as a plain object. CompositionRoot::Start resolves
    // both, which brings them into being at start-up and not at some later first use.
    c.BindComponentOnNewObject<ServiceRunners::ServiceRunner>();
    c.BindComponentOnNewObject<Applications::LogErrorHandler>();
    c.Bind<IHttpTransport, PlatformHttpTransport>();
    // The one transient binding of the table: each time a request is asked for, a new HttpRequest
    // is made. With a shared one, what is set for one call would still be there for the next, and
    // calls running at the same time would work on the same object.
    c.BindTransient<IHttpRequest, HttpRequest>();
    // The two handlers have similar names but belong to different layers: this one to the web
    // API's infrastructure, the next one to that of the services.
    c.Bind<IHttpResponseHandler, HttpResponseHandler>();
    c.Bind<IServiceResponseHandler, ServiceResponseHandler>();

    // Web API clients and the services over them.
    c.Bind<IStartupApi, StartupApi>();
    c.Bind<IStartupService, StartupService>();
    c.Bind<IAccountApi, AccountApi>();
    // The full account service answers here. InterimAccountService implements the same interface,
    // so binding it as well would give IAccountService two candidates.
    c.Bind<IAccountService, AccountService>();
    c.Bind<IFriendHelperService, FriendHelperService>();
    c.Bind<IClientApi, ClientApi>();
    c.Bind<IClientService, ClientService>();
    c.Bind<IInboxApi, InboxApi>();
    c.Bind<IInboxService, InboxService>();
    c.Bind<IUsersApi, UsersApi>();
    c.Bind<IUsersService, UsersService>();
    c.Bind<ILocationsApi, LocationsApi>();
    c.Bind<ILocationsService, LocationsService>();
    c.Bind<ISupportApi, SupportApi>();
    c.Bind<ISupportService, SupportService>();
    c.Bind<IVideoApi, VideoApi>();
    c.Bind<IVideoService, VideoService>();
    c.Bind<IContentApi, ContentApi>();
    c.Bind<IContentService, ContentService>();
    c.Bind<IShopApi, ShopApi>();
    c.Bind<IShopService, ShopService>();
    c.Bind<IPingApi, PingApi>();
    c.Bind<IPingService, PingService>();
    c.Bind<IGameApi, GameApi>();
    c.Bind<IGameService, GameService>();
    c.Bind<IGameHelperService, GameHelperService>();
    // CompositionRoot::Start resolves this by its interface and calls OnApplicationRestart on it
    // at every restart, so the binding is needed at start-up even if no screen asks for it.
    c.Bind<IStartupHelperService, StartupHelperService>();
    c.Bind<IOneTimeRunService, OneTimeRunService>();
    c.Bind<ITutorialService, TutorialService>();
    c.Bind<IGroupApi, GroupApi>();
    c.Bind<IGroupService, GroupService>();
    c.Bind<IGroupGameApi, GroupGameApi>();
    c.Bind<IGroupGameService, GroupGameService>();
    c.Bind<IDailyRewardsApi, DailyRewardsApi>();
    c.Bind<IDailyRewardsService, DailyRewardsService>();
    c.Bind<IAdsService, AdsService>();
    c.Bind<ILevelApi, LevelApi>();
    c.Bind<ILevelService, LevelService>();
    c.Bind<IRecordGameApi, RecordGameApi>();
    c.Bind<IRecordGameService, RecordGameService>();
    c.Bind<IRealtimeInformativeGameApi, RealtimeInformativeGameApi>();
    c.Bind<IRealtimeInformativeGameService, RealtimeInformativeGameService>();
    c.Bind<IMultiChoiceHelper, MultiChoiceHelper>();
    c.Bind<IQuestionDeserializer, QuestionDeserializer>();
    c.Bind<IGroupEventsService, GroupEventsService>();

    // Service infrastructure and the shell.
    c.BindSelf<InternetReachabilityChecker>();
    c.Bind<IPendingRequestStore, RepositoryPendingRequestStore>();
    c.Bind<IPendingRequestService, PendingRequestService>();
    // Its onRestart event is what Start subscribes to. The object stays the same across restarts,
    // because the container does, so a single subscription serves the whole run.
    c.Bind<Applications::IApplicationService, Applications::ApplicationService>();
    c.BindSelf<Startup::StartupRestarts>();
    c.BindSelf<Settings::SettingsService>();
    // These four tables are the exception to making objects on first use: they are built while
    // this function runs. The container gets shared ownership, so no one else has to keep them
    // alive. No type is named in angle brackets, so it is deduced from the pointer and each table
    // is found under its own class.
    c.BindInstance(std::make_shared<Avatars::AvatarDescriptor>(Avatars::AvatarDescriptor::Packaged()));
    c.BindInstance(std::make_shared<GroupViews::GroupBadgeDescriptor>(GroupViews::GroupBadgeDescriptor::Packaged()));
    c.BindInstance(std::make_shared<Widgets::CategoryDescriptor>(Widgets::CategoryDescriptor::Packaged()));
    c.BindInstance(std::make_shared<Audio::AudioDatabase>(Audio::AudioDatabase::AppSounds()));
    c.BindSelf<Avatars::AvatarService>();
    c.BindSelfAndInterfaces<ResponsePreprocessorService, IResponsePreprocessor>();
    c.Bind<ITokenRecordStore, RepositoryTokenRecordStore>();
    c.Bind<IUserTokenService, UserTokenService>();
    // Start resolves the keeper explicitly. Left to its first consumer, it would be made later and
    // could not keep a reply that came before that.
    c.BindSelf<Services::Infrastructure::RefreshReplyKeeper>();
    // Also made by Start, so the dispatcher's game object exists before the app's first frame
    // needs it.
    c.BindComponentOnNewObject<WebSocket::MainThreadDispatcher>();
    c.BindSelf<WebSocket::HubCloseHandler>();
    // Each of the three hubs is reachable by its class and by its interface, so code that needs
    // only the interface does not have to know the class.
    c.BindSelfAndInterfaces<WebSocket::GameHub, WebSocket::IGameHub>();
    c.BindSelfAndInterfaces<WebSocket::GroupHub, WebSocket::IGroupHub>();
    c.BindSelfAndInterfaces<WebSocket::RealtimeMiniGameHub, WebSocket::IRealtimeMiniGameHub>();
    // Start does not ask for the binders itself; each one is made when something first resolves
    // it.
    c.BindSelf<WebSocket::GameHubBinder>();
    c.BindSelf<WebSocket::GroupHubBinder>();
    c.BindSelf<WebSocket::RealtimeInformativeGameHubBinder>();
    c.BindComponentOnNewObject<Notifications::DialogBoxQueue>();
    // The interim messaging class has the same interface and is left out of the table, so this is
    // the only answer to IMessagingService here.
    c.Bind<IMessagingService, MessagingService>();
    c.Bind<ILeagueApi, LeagueApi>();
    c.Bind<ILeagueService, LeagueService>();
    c.Bind<IGameEventsApi, GameEventsApi>();
    c.Bind<IGameEventsService, GameEventsService>();
}

// Kept apart from the main table so that a build for another store changes only this function. The
// class comes first and the interface second, the reverse of Bind; consumers ask for
// IMarketService and need not know which store is behind it.
void ServicesInstaller::InstallModuleBindings(DiContainer& c) {
    // The store the build is made for.
    c.BindComponentOnNewObject<Markets::MyketMarketService, Markets::IMarketService>();
}

}  // namespace Palquin::Presentation::Installers
