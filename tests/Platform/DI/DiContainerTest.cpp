#include "Platform/DI/DiContainer.h"

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace Palquin::Platform::DI {
namespace {

// What happened, in order: "make X", "drop X", "inject X".
std::vector<std::string>* journal = nullptr;
void Note(std::string line) {
    if (journal) journal->push_back(std::move(line));
}

struct IJson {
    virtual ~IJson() = default;
    virtual std::string Name() const = 0;
};
struct Json : IJson {
    Json() { Note("make Json"); }
    ~Json() override { Note("drop Json"); }
    std::string Name() const override { return "json"; }
};

struct IUrl {
    virtual ~IUrl() = default;
};
struct Settings {
    std::string hostAddress;
};
struct Url : IUrl {
    explicit Url(Settings& s) : settings(s) { Note("make Url"); }
    ~Url() override { Note("drop Url"); }
    Settings& settings;
};

struct IApi {
    virtual ~IApi() = default;
};
// Takes its dependencies in every supported form.
struct Api : IApi {
    Api(IJson& j, const IUrl* u, std::shared_ptr<IJson> shared) : json(j), url(u), sharedJson(std::move(shared)) {
        Note("make Api");
    }
    ~Api() override { Note("drop Api"); }
    IJson& json;
    const IUrl* url;
    std::shared_ptr<IJson> sharedJson;
};

struct IRequest {
    virtual ~IRequest() = default;
};
struct Request : IRequest {
    Request() { id = ++made; }
    static inline int made = 0;
    int id;
};

struct IStore {
    virtual ~IStore() = default;
    virtual std::string Kind() const = 0;
};
struct FileStore : IStore {
    std::string Kind() const override { return "file"; }
};
struct PrefStore : IStore {
    std::string Kind() const override { return "prefs"; }
};

struct Configuration {
    explicit Configuration(std::vector<IStore*> s) : stores(std::move(s)) {}
    std::vector<IStore*> stores;
};

struct IPreprocessor {
    virtual ~IPreprocessor() = default;
};
struct Preprocessor : IPreprocessor {};

// A consumer made at run time, with the injection method a screen has.
struct Screen {
    void InjectServices(IApi& a, IRequest& r1, IRequest& r2, Configuration* c, Settings& s) {
        api = &a;
        first = &r1;
        second = &r2;
        configuration = c;
        settings = &s;
    }
    IApi* api = nullptr;
    IRequest* first = nullptr;
    IRequest* second = nullptr;
    Configuration* configuration = nullptr;
    Settings* settings = nullptr;
};

// Made by the container and then injected through its method.
struct Injected {
    Injected() { Note("make Injected"); }
    void InjectServices(IJson& j) {
        Note("inject Injected");
        json = &j;
    }
    IJson* json = nullptr;
};

class DiContainerTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> lines;
    Settings settings{"https://example.invalid"};
};

TEST_F(DiContainerTest, ResolvesAChainLazilyOnceAndDestroysNewestFirst) {
    {
        DiContainer container;
        container.Bind<IApi, Api>();
        container.Bind<IUrl, Url>();
        container.Bind<IJson, Json>();
        container.BindInstance(settings);
        EXPECT_TRUE(lines.empty()) << "nothing is made when bound";

        auto& api = dynamic_cast<Api&>(container.Resolve<IApi>());
        EXPECT_EQ(&container.Resolve<IApi>(), &api);
        EXPECT_EQ(&api.json, &container.Resolve<IJson>());
        EXPECT_EQ(api.sharedJson.get(), &api.json);
        EXPECT_EQ(&dynamic_cast<const Url*>(api.url)->settings, &settings) << "the ready instance is handed over";
        EXPECT_EQ(lines, (std::vector<std::string>{"make Json", "make Url", "make Api"}));
        lines.clear();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"drop Api", "drop Url", "drop Json"}));
}

TEST_F(DiContainerTest, MissingBindingNamesTheTypeAndItsConsumer) {
    DiContainer container;
    container.Bind<IApi, Api>();
    container.Bind<IJson, Json>();
    try {
        container.Resolve<IApi>();
        FAIL() << "no error";
    } catch (const DiError& error) {
        EXPECT_STREQ(error.what(),
                     "No binding for Palquin::Platform::DI::(anonymous namespace)::IUrl "
                     "(needed by Palquin::Platform::DI::(anonymous namespace)::Api)");
    }
    // Nothing was left half made: binding the missing piece makes the chain work.
    container.Bind<IUrl, Url>();
    container.BindInstance(settings);
    EXPECT_NO_THROW(container.Resolve<IApi>());
}

struct CycleA;
struct CycleB {
    explicit CycleB(CycleA&) {}
};
struct CycleA {
    explicit CycleA(CycleB&) {}
};

TEST_F(DiContainerTest, ReportsCyclesAndAmbiguity) {
    DiContainer container;
    container.BindSelf<CycleA>();
    container.BindSelf<CycleB>();
    try {
        container.Resolve<CycleA>();
        FAIL() << "no error";
    } catch (const DiError& error) {
        EXPECT_NE(std::string(error.what()).find("Circular dependency"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("CycleB -> "), std::string::npos) << error.what();
    }
    container.Bind<IStore, FileStore>();
    container.Bind<IStore, PrefStore>();
    EXPECT_THROW(container.Resolve<IStore>(), DiError);
}

TEST_F(DiContainerTest, InjectDeducesTheMethodsParameters) {
    DiContainer container;
    container.Bind<IApi, Api>();
    container.Bind<IUrl, Url>();
    container.Bind<IJson, Json>();
    container.BindInstance(settings);
    container.BindTransient<IRequest, Request>();
    container.Bind<IStore, FileStore>();
    container.Bind<IStore, PrefStore>();
    container.BindSelf<Configuration>();

    Screen screen;
    container.Inject(screen);
    EXPECT_EQ(screen.api, &container.Resolve<IApi>());
    EXPECT_EQ(screen.settings, &settings);
    ASSERT_TRUE(screen.first && screen.second);
    EXPECT_NE(screen.first, screen.second) << "a per-injection binding makes a new one each time";
    ASSERT_TRUE(screen.configuration);
    ASSERT_EQ(screen.configuration->stores.size(), 2u);
    EXPECT_EQ(screen.configuration->stores[0]->Kind(), "file");  // binding order
    EXPECT_EQ(screen.configuration->stores[1]->Kind(), "prefs");
}

TEST_F(DiContainerTest, MadeObjectsGetTheirInjectionMethodCalled) {
    DiContainer container;
    container.Bind<IJson, Json>();
    container.BindSelf<Injected>();
    auto& injected = container.Resolve<Injected>();
    EXPECT_EQ(injected.json, &container.Resolve<IJson>());
    EXPECT_EQ(lines, (std::vector<std::string>{"make Injected", "make Json", "inject Injected"}));
}

TEST_F(DiContainerTest, SelfAndInterfacesShareOneInstance) {
    DiContainer container;
    container.BindSelfAndInterfaces<Preprocessor, IPreprocessor>();
    EXPECT_EQ(static_cast<IPreprocessor*>(&container.Resolve<Preprocessor>()), &container.Resolve<IPreprocessor>());
}

TEST_F(DiContainerTest, ReadyInstancesAreHandedOverUnchanged) {
    DiContainer container;
    auto shared = std::make_shared<Json>();
    std::weak_ptr<Json> watch = shared;
    container.BindInstance<IJson>(std::shared_ptr<IJson>(shared));
    shared.reset();
    EXPECT_EQ(container.Resolve<IJson>().Name(), "json");
    EXPECT_FALSE(watch.expired()) << "the container shares ownership of a shared instance";
    EXPECT_THROW(container.BindInstance<IJson>(std::shared_ptr<IJson>()), DiError);
}

// A component the container puts on an object of its own.
class Runner : public Engine::Component {
public:
    void InjectServices(IJson& j) { json = &j; }
    IJson* json = nullptr;
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class DiComponentTest : public Testing::RuntimeFixture {};

TEST_F(DiComponentTest, ComponentLivesOnANewObjectMadeOnFirstUse) {
    Engine::Weak<Engine::GameObject> object;
    {
        DiContainer container;
        container.Bind<IJson, Json>();
        container.BindComponentOnNewObject<Runner>();
        RunFrame();
        EXPECT_EQ(Engine::GameObject::Find("Runner"), nullptr) << "made before it was asked for";

        auto& runner = container.Resolve<Runner>();
        EXPECT_EQ(&container.Resolve<Runner>(), &runner);
        EXPECT_EQ(runner.json, &container.Resolve<IJson>());
        ASSERT_NE(runner.gameObject(), nullptr);
        EXPECT_EQ(runner.gameObject()->name(), "Runner");
        EXPECT_EQ(runner.gameObject()->parent(), nullptr);
        object = runner.gameObject();
        RunFrames(3);
        EXPECT_GE(runner.updates, 2) << "its per-frame work starts once it is asked for";
    }
    EXPECT_TRUE(object.IsGone()) << "the container's objects go with it";
}

// Reads its service every frame, so running after the container is gone would
// touch a freed service.
class Reader : public Engine::Component {
public:
    void InjectServices(IJson& j) { json = &j; }
    IJson* json = nullptr;
    std::string seen;

protected:
    void Update() override { seen = json->Name(); }
    void OnDestroy() override { destroyed = true; }

public:
    static inline bool destroyed = false;
};

TEST_F(DiComponentTest, ComponentsGoBeforeTheServicesTheyWereGiven) {
    Reader::destroyed = false;
    {
        DiContainer container;
        container.Bind<IJson, Json>();
        container.BindComponentOnNewObject<Reader>();
        container.Resolve<Reader>();
        RunFrame();
    }
    EXPECT_TRUE(Reader::destroyed);
    RunFrames(2);
}

}  // namespace
}  // namespace Palquin::Platform::DI
