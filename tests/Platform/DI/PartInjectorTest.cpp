/*
 * Checks how PartInjector hands container services to objects the tests create themselves. Each
 * test binds services in a DiContainer, builds an injector for a list of part types, then compares
 * what the parts received with what the container resolves. The parameters of a part's
 * InjectServices decide what must be bound before its injector is built.
 */
#include "Platform/DI/PartInjector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Palquin::Platform::DI {
namespace {

// Counts Clock constructions alone, so it reads 1 after the first injector is built, although
// three services are bound.
int servicesMade = 0;

struct IClock {
    virtual ~IClock() = default;
};
struct Clock : IClock {
    Clock() { ++servicesMade; }
};
struct IStore {
    virtual ~IStore() = default;
};
struct Store : IStore {};
struct Counter {
    Counter() { id = ++made; }
    static inline int made = 0;
    int id;
};

// Parts a screen makes at run time, taking their services in every supported form.
struct Row {
    // The raw pointers kept here own nothing and are valid only while the services live; only
    // sharedClock shares ownership.
    void InjectServices(IClock& c, const IStore* s, std::shared_ptr<IClock> shared, std::vector<IStore*> all) {
        clock = &c;
        store = s;
        sharedClock = std::move(shared);
        stores = std::move(all);
        ++injections;
    }
    IClock* clock = nullptr;
    const IStore* store = nullptr;
    std::shared_ptr<IClock> sharedClock;
    std::vector<IStore*> stores;
    int injections = 0;
};
struct Dialog {
    virtual ~Dialog() = default;
    virtual void InjectServices(Counter& c) { counter = &c; }
    Counter* counter = nullptr;
    std::string injectedAs = "dialog";
};
struct ConfirmDialog : Dialog {
    void InjectServices(Counter& c) override {
        // The base call stores the counter; without it, counter would stay null.
        Dialog::InjectServices(c);
        injectedAs = "confirm";
    }
};

TEST(PartInjectorTest, PartsMadeLaterGetTheServicesResolvedWhenTheInjectorWasMade) {
    // The count outlives a test, and the other test binds Clock too, so it starts again from zero
    // here.
    servicesMade = 0;
    DiContainer container;
    container.Bind<IClock, Clock>();
    container.Bind<IStore, Store>();
    container.BindTransient<Counter, Counter>();

    PartInjector<Row, Dialog> parts(container);
    EXPECT_TRUE(parts);
    EXPECT_EQ(servicesMade, 1) << "the services are made with the injector, not with the first part";

    Row first;
    Row second;
    parts.Inject(first);
    parts.Inject(second);
    EXPECT_EQ(first.clock, &container.Resolve<IClock>());
    EXPECT_EQ(first.store, &container.Resolve<IStore>());
    EXPECT_EQ(first.sharedClock.get(), first.clock);
    EXPECT_EQ(first.stores, (std::vector<IStore*>{&container.Resolve<IStore>()}));
    EXPECT_EQ(second.clock, first.clock);
    EXPECT_EQ(first.injections, 1);
    EXPECT_EQ(servicesMade, 1);

    // A derived part goes through its listed base, and the override runs; a transient
    // service was made once for the injector and is shared by its parts.
    ConfirmDialog confirm;
    Dialog plain;
    parts.Inject(confirm);
    parts.Inject(plain);
    EXPECT_EQ(confirm.injectedAs, "confirm");
    // Two null pointers would pass the equality below, so null is ruled out first.
    ASSERT_NE(confirm.counter, nullptr);
    EXPECT_EQ(confirm.counter, plain.counter);
}

TEST(PartInjectorTest, AnEmptyInjectorInjectsNothingAndAMissingServiceFailsWhenItIsMade) {
    PartInjector<Row> none;
    EXPECT_FALSE(none);
    Row row;
    none.Inject(row);
    EXPECT_EQ(row.injections, 0);

    DiContainer container;
    container.Bind<IClock, Clock>();
    try {
        PartInjector<Row> parts(container);
        FAIL() << "the store is not bound";
    } catch (const DiError& error) {
        // The error must name the unbound type: IClock is bound, so IStore is the one Row lacks.
        EXPECT_NE(std::string(error.what()).find("IStore"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Palquin::Platform::DI
