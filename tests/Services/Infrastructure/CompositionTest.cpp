// The Web API core and the service infrastructure wired by the container the way
// the composition root does it, then one call over real HTTP.

#include "Core/Json/JsonService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"
#include "DataAccess/Repository.h"
#include "Platform/DI/DiContainer.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/RepositoryTokenRecordStore.h"
#include "Services/Infrastructure/RequestPreprocessorService.h"
#include "Services/Infrastructure/ResponsePreprocessorService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/ApiClient.h"
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/RepositoryPendingRequestStore.h"

#include "WebApi/Infrastructure/WireFixture.h"

#include "support/ScratchFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

using namespace Palquin;
using namespace Palquin::Services::Infrastructure;
using namespace Palquin::WebApi;
using namespace Palquin::WebApi::Infrastructure;
using Palquin::Platform::DI::DiContainer;
namespace fs = std::filesystem;

namespace CompositionModels {
struct EchoApiOutput {
    std::int32_t n = 0;
};
BOOST_DESCRIBE_STRUCT(EchoApiOutput, (), (n))
}  // namespace CompositionModels
using CompositionModels::EchoApiOutput;

namespace {

class IEchoApi {
public:
    virtual ~IEchoApi() = default;
    virtual Routine Echo(std::int32_t n, ApiCallback<EchoApiOutput> callback) = 0;
};

class EchoApi final : public IEchoApi, private ApiClient {
public:
    EchoApi(IHttpRequest& r, IUrlService& u, const Core::Json::IJsonService& j, IHttpResponseHandler& h,
            IPendingRequestService& p)
        : ApiClient(r, u, h, &j, &p) {}
    Routine Echo(std::int32_t n, ApiCallback<EchoApiOutput> callback) override {
        return Get<EchoApiOutput>("Echo/Get", {"n", QueryText(n)}, Replayed::Yes, std::move(callback));
    }
};

class Composition : public Palquin::Testing::WireFixture {
protected:
    Palquin::Testing::ScratchFolder scratch{"palquin-composition"};
    fs::path root = scratch.path;
    std::optional<Platform::Storage::PreferenceStore> prefs;
    std::optional<Platform::Storage::DataFolder> data;
    std::optional<DiContainer> box{std::in_place};
    DiContainer& container = *box;

    Composition() {
        prefs.emplace(root / "prefs.db");
        data.emplace(root / "data");
    }
    ~Composition() override {
        box.reset();  // what it made goes before the storage it uses
        prefs.reset();
        data.reset();
    }
};

}  // namespace

TEST_F(Composition, TheContainerBuildsTheRoadAndACallGoesThrough) {
    using Core::Persistent::StoreData::FileStoreDataService;
    using Core::Persistent::StoreData::IStoreDataService;
    using Core::Persistent::StoreData::PreferenceStoreDataService;

    // Platform and storage, made elsewhere.
    container.BindInstance<ServerSettings>(settings);
    container.BindInstance<Platform::Http::HttpClient>(client);
    container.BindInstance<Platform::Storage::PreferenceStore>(*prefs);
    container.BindInstance<Platform::Storage::DataFolder>(*data);
    container.Bind<Core::Json::IJsonService, Core::Json::JsonService>();
    container.BindSelfAndInterfaces<PreferenceStoreDataService, IStoreDataService>();
    container.BindSelfAndInterfaces<FileStoreDataService, IStoreDataService>();
    container.BindSelf<DataAccess::DataAccessConfiguration>();
    container.Bind<DataAccess::IRepository, DataAccess::Repository>();
    // The Web API core.
    container.Bind<IHttpTransport, PlatformHttpTransport>();
    container.Bind<IUrlService, UrlService>();
    container.Bind<IHttpResponseHandler, HttpResponseHandler>();
    container.Bind<IPendingRequestStore, RepositoryPendingRequestStore>();
    container.Bind<IPendingRequestService, PendingRequestService>();
    container.BindTransient<IHttpRequest, HttpRequest>();
    container.Bind<IEchoApi, EchoApi>();
    // The service infrastructure.
    container.Bind<ITokenRecordStore, RepositoryTokenRecordStore>();
    container.Bind<IUserTokenService, UserTokenService>();
    container.BindSelfAndInterfaces<RequestPreprocessorService, IHttpPreprocessor>();
    container.BindSelfAndInterfaces<ResponsePreprocessorService, IResponsePreprocessor>();
    container.Bind<IServiceResponseHandler, ServiceResponseHandler>();
    container.BindSelf<InternetReachabilityChecker>();

    auto& tokens = container.Resolve<IUserTokenService>();
    tokens.Set("composed", "r", ServerTime::now(), 60);
    auto& api = container.Resolve<IEchoApi>();
    auto& handler = container.Resolve<IServiceResponseHandler>();
    auto& reachability = container.Resolve<InternetReachabilityChecker>();
    EXPECT_EQ(&container.Resolve<IHttpPreprocessor>(), &container.Resolve<RequestPreprocessorService>());

    server.Route("GET", ApiPath("Echo/Get"), Palquin::Testing::LoopbackReply::Envelope(0, "", R"({"n":8})"));
    std::optional<ServiceResponse<std::int32_t>> reply;
    runner.Start(RemoteCall<std::int32_t, EchoApiOutput>(
        reachability, handler, [&](ApiCallback<EchoApiOutput> done) { return api.Echo(8, std::move(done)); },
        [](const EchoApiOutput& m) { return m.n; },
        [&](const ServiceResponse<std::int32_t>& r) { reply = r; }));
    ASSERT_TRUE(Await([&] { return reply.has_value(); }));
    EXPECT_TRUE(reply->isSucceeded);
    EXPECT_EQ(reply->output, 8);
    auto seen = server.LastRequest();
    EXPECT_EQ(seen->Header("Authorization"), std::string("Bearer composed"));
    EXPECT_EQ(seen->Header("IsRetry"), std::string("false"));
    EXPECT_EQ(container.Resolve<IPendingRequestService>().pendingRequest(), nullptr);
}
