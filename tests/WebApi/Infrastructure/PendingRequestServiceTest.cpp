/*
 * Checks a slot that holds at most one unanswered request and mirrors it as a row in a store, so
 * that it survives a restart. Store tags a request with an id and saves it,
 * DeleteIfRequestSucceeded empties the slot when a final reply comes in, and Restore builds the
 * request anew from what is held. The services a test makes share the fixture's store, hook and
 * builder, so making a second service plays the restart. No test here calls Send; replies are
 * written straight into the requests.
 */
#include "WebApi/Infrastructure/HttpRequest.h"
#include "WebApi/Infrastructure/PendingRequestService.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Palquin::WebApi::Infrastructure;
using Palquin::Domain::PendingRequests::PendingRequest;
using Palquin::Domain::PendingRequests::RequestMethod;

namespace {

// Rows kept in memory across "restarts" (a new service on the same store).
class MemoryStore : public IPendingRequestStore {
public:
    std::vector<PendingRequest> rows;
    // failReads makes GetAll report an error alongside the rows; failWrites makes inserts and
    // deletes fail and leave the rows untouched.
    bool failReads = false, failWrites = false;
    int nextId = 1;

    // A failed read still hands over the readable rows, as the repository does.
    Palquin::Core::Persistent::StoreData::StoreResult<std::vector<PendingRequest>> GetAll() override {
        return {rows, failReads ? "unreadable" : ""};
    }
    // Counts entities that arrive with a row id already set, which would mean the service reused
    // one from an earlier request.
    int insertsOfRowsWithAnId = 0;
    StoreStatus Insert(PendingRequest& e) override {
        if (e.entityId) ++insertsOfRowsWithAnId;
        // Assigned before the failure check, so even a refused insert leaves an id on the caller's
        // entity and uses up a number.
        e.entityId = "row-" + std::to_string(nextId++);
        if (failWrites) return StoreStatus::Fail("disk full");
        // The copy is taken after the id is set, so the stored row equals the caller's entity and
        // Delete can find it later.
        rows.push_back(e);
        return {};
    }
    StoreStatus Delete(const PendingRequest& e) override {
        if (failWrites) return StoreStatus::Fail("disk full");
        // Rows match on entityId alone, and finding none still counts as success.
        std::erase_if(rows, [&](const PendingRequest& r) { return r.entityId == e.entityId; });
        return {};
    }
    StoreStatus DeleteAll() override {
        if (failWrites) return StoreStatus::Fail("disk full");
        rows.clear();
        return {};
    }
};

class NoTransport : public IHttpTransport {
public:
    // Gives back no operation, which is enough here because requests are built and answered
    // without being sent.
    Palquin::Platform::Engine::AsyncOperationPtr Start(const RequestPtr&) override { return nullptr; }
};

class TokenHook : public IHttpPreprocessor {
public:
    // Read on each call, so a change shows in requests built afterwards but not in those already
    // built.
    std::string token = "t1";
    void Set(Request& r) override { r.SetRequestHeader("Authorization", "Bearer " + token); }
};

// The builder is given the hook and transport declared above it. Services are locals of the test
// bodies, so the store and builder they use outlive them.
struct SlotFixture : ::testing::Test {
    MemoryStore store;
    NoTransport transport;
    TokenHook hook;
    HttpRequest builder{&hook, transport};
    HttpResponseHandler handler;

    // A new service loads what the shared store holds at that moment, so rows must be prepared
    // before this call.
    PendingRequestService Make() { return PendingRequestService(builder, store, handler); }

    static void Answer(Request& r, TransportResult t, std::int64_t status) { r.SetOutcome(t, status, "", ""); }
};

// A version 4 UUID in lower case: the third group starts with 4 and the fourth with 8, 9, a or b.
const std::regex kIdShape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");

}  // namespace

TEST_F(SlotFixture, StoreTagsTheRequestAndKeepsExactlyOneRow) {
    auto slot = Make();
    RequestPtr post = builder.Post("http://h/api/v1/Shops/BuyAvatar", std::string_view(R"({"shopItemId":3})"));
    slot.Store(*post);

    ASSERT_NE(slot.pendingRequest(), nullptr);
    const PendingRequest& held = *slot.pendingRequest();
    ASSERT_TRUE(held.id.has_value());
    EXPECT_TRUE(std::regex_match(*held.id, kIdShape)) << *held.id;
    // Header and row carry the same id, which ties a later reply to the held request. IsRetry is
    // false on a first send.
    EXPECT_EQ(post->GetRequestHeader("RequestId"), std::optional<std::string_view>(*held.id));
    EXPECT_EQ(post->GetRequestHeader("IsRetry"), std::optional<std::string_view>("false"));
    EXPECT_EQ(held.method, RequestMethod::Post);
    EXPECT_EQ(held.url, std::string("http://h/api/v1/Shops/BuyAvatar"));
    EXPECT_EQ(held.postData, std::string(R"({"shopItemId":3})"));
    ASSERT_EQ(store.rows.size(), 1u);
    EXPECT_EQ(store.rows[0].id, held.id);

    RequestPtr get = builder.Get("http://h/api/v1/Inboxes/GetMessages", {"a", "1"});
    try {
        slot.Store(*get);
        FAIL() << "a second Store must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "There's already an unproccessed request.");
    }
    // The refusal comes before any tagging: the second request gets no id, and slot and store
    // still hold the first.
    EXPECT_FALSE(get->GetRequestHeader("RequestId").has_value());
    EXPECT_EQ(store.rows.size(), 1u);
    EXPECT_EQ(slot.pendingRequest()->url, std::string("http://h/api/v1/Shops/BuyAvatar"));
}

TEST_F(SlotFixture, GetIsStoredWithoutBodyAndIdsDiffer) {
    auto slot = Make();
    RequestPtr get = builder.Get("http://h/p", {"q", "a b"});
    slot.Store(*get);
    EXPECT_EQ(slot.pendingRequest()->method, RequestMethod::Get);
    // No body is kept as nullopt, not as an empty string, which keeps a GET apart from a POST with
    // an empty body.
    EXPECT_FALSE(slot.pendingRequest()->postData.has_value());
    // The row keeps the finished URL, with the query already attached and the space escaped as
    // %20.
    EXPECT_EQ(slot.pendingRequest()->url, std::string("http://h/p?q=a%20b"));
    // Copied out, because the next line empties the slot.
    std::string first = *slot.pendingRequest()->id;
    slot.Delete();
    slot.Store(*builder.Get("http://h/p", {}));
    EXPECT_NE(*slot.pendingRequest()->id, first);
}

// One slot serves request after request: each row holds exactly its own request,
// nothing of the one before (body, row id, URL or id), whatever their order.
TEST_F(SlotFixture, EachStoredRowHoldsOnlyItsOwnRequest) {
    struct Case {
        const char* name;
        bool post;
        std::string url;
        std::string body;
        bool answered;  // emptied by its reply, else by ClearCache
    };
    // The order matters: a leftover of the 120-character path or the 3000-byte body would show in
    // the short GET that follows, and the empty POST then tells an empty body from a missing one.
    const Case cases[] = {
        {"a long POST", true, "http://h/api/v1/Supports/AddReport/" + std::string(120, 'p'), std::string(3000, 'b'), true},
        {"a short GET after it", false, "http://h/g", "", true},
        {"a POST with an empty body", true, "http://h/api/v1/Shops/Buy", "", false},
        {"a GET with a query", false, "http://h/api/v1/TurnBasedGames/GetStep?gameId=1&index=2", "", true},
    };
    auto slot = Make();
    std::set<std::string> ids;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestPtr r = c.post ? builder.Post(c.url, std::string_view(c.body)) : builder.Get(c.url, {});
        slot.Store(*r);
        ASSERT_NE(slot.pendingRequest(), nullptr);
        const PendingRequest& held = *slot.pendingRequest();
        EXPECT_EQ(held.method, c.post ? RequestMethod::Post : RequestMethod::Get);
        EXPECT_EQ(held.url, c.url);
        EXPECT_EQ(held.postData, c.post ? std::optional<std::string>(c.body) : std::nullopt);
        // The store's counter is never reset and each Store inserts once, so the first case gets
        // row-1 and the fourth row-4.
        EXPECT_EQ(held.entityId, "row-" + std::to_string(++row));
        ASSERT_TRUE(held.id.has_value());
        EXPECT_TRUE(std::regex_match(*held.id, kIdShape)) << *held.id;
        // The second member is false if the id was seen in an earlier case.
        EXPECT_TRUE(ids.insert(*held.id).second);
        EXPECT_EQ(r->GetRequestHeader("RequestId"), std::optional<std::string_view>(*held.id));
        ASSERT_EQ(store.rows.size(), 1u);
        EXPECT_EQ(store.rows[0], held);
        // Both ways of emptying the slot must remove the stored row as well.
        if (c.answered) {
            Answer(*r, TransportResult::Success, 200);
            EXPECT_TRUE(slot.DeleteIfRequestSucceeded(*r));
        } else {
            slot.ClearCache();
        }
        EXPECT_EQ(slot.pendingRequest(), nullptr);
        EXPECT_TRUE(store.rows.empty());
        // The emptied slot no longer recognises the request.
        EXPECT_FALSE(slot.DeleteIfRequestSucceeded(*r));
    }
    EXPECT_EQ(store.insertsOfRowsWithAnId, 0);
}

TEST_F(SlotFixture, UnknownMethodIsRefusedAndLeavesTheSlotEmpty) {
    auto slot = Make();
    // Made directly to get a method that the builder's Get and Post don't produce.
    Request put("PUT", "http://h/p", std::string("x"), &transport);
    EXPECT_THROW(slot.Store(put), std::invalid_argument);
    EXPECT_EQ(slot.pendingRequest(), nullptr);
    EXPECT_TRUE(store.rows.empty());
    Request lower("get", "http://h/p", std::nullopt, &transport);  // compared exactly
    EXPECT_THROW(slot.Store(lower), std::invalid_argument);
}

TEST_F(SlotFixture, OnlyNetworkFailuresAnd503KeepTheRequest) {
    struct Case {
        const char* name;
        TransportResult transport;
        std::int64_t status;
        bool emptied;
    };
    // Despite the method's name, 400, 401 and 500 empty the slot too, since the server has given
    // its answer. A 503 or a connection failure keeps the request for another try. The last two
    // cases carry equal values: a time-out also counts as a ConnectionError with status 0.
    const Case cases[] = {
        {"200", TransportResult::Success, 200, true},
        {"400", TransportResult::ProtocolError, 400, true},
        {"401", TransportResult::ProtocolError, 401, true},
        {"500", TransportResult::ProtocolError, 500, true},
        {"unreadable body", TransportResult::DataProcessingError, 200, true},
        {"503", TransportResult::ProtocolError, 503, false},
        {"connection failure", TransportResult::ConnectionError, 0, false},
        {"time-out", TransportResult::ConnectionError, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that keeps its request leaves a row behind. The next service would load it, and
        // its Store would then throw because the slot is taken.
        store.rows.clear();
        auto slot = Make();
        RequestPtr r = builder.Post("http://h/p", std::string_view(" "));
        slot.Store(*r);
        Answer(*r, c.transport, c.status);
        EXPECT_EQ(slot.DeleteIfRequestSucceeded(*r), c.emptied);
        EXPECT_EQ(slot.pendingRequest() == nullptr, c.emptied);
        EXPECT_EQ(store.rows.empty(), c.emptied);
    }
}

TEST_F(SlotFixture, AReplyLeavesAClearedOrRefilledSlotAlone) {
    auto slot = Make();
    RequestPtr first = builder.Post("http://h/first", std::string_view(" "));
    slot.Store(*first);
    slot.ClearCache();  // the login screen clears the slot while the request is in flight
    Answer(*first, TransportResult::Success, 200);
    EXPECT_FALSE(slot.DeleteIfRequestSucceeded(*first));  // no throw, nothing held

    RequestPtr second = builder.Post("http://h/second", std::string_view(" "));
    slot.Store(*second);
    // Its outcome is still a 200, so the only thing that stops the deletion is that another
    // request is held now.
    EXPECT_FALSE(slot.DeleteIfRequestSucceeded(*first));  // not the held one
    ASSERT_NE(slot.pendingRequest(), nullptr);
    EXPECT_EQ(slot.pendingRequest()->url, std::string("http://h/second"));
    EXPECT_EQ(store.rows.size(), 1u);

    RequestPtr unrelated = builder.Post("http://h/x", std::string_view(" "));  // never stored
    Answer(*unrelated, TransportResult::Success, 200);
    // Store is what adds the RequestId header, so this request has none to match, in spite of its
    // 200.
    EXPECT_FALSE(slot.DeleteIfRequestSucceeded(*unrelated));
    EXPECT_NE(slot.pendingRequest(), nullptr);
}

TEST_F(SlotFixture, DeleteAndClearCacheOnAnEmptySlot) {
    auto slot = Make();
    try {
        // Delete requires a held request and throws without one, while ClearCache accepts an empty
        // slot and Restore returns null.
        slot.Delete();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "No pending request, can not delete.");
    }
    EXPECT_NO_THROW(slot.ClearCache());
    EXPECT_EQ(slot.Restore(), nullptr);
}

TEST_F(SlotFixture, ARestartFindsTheRequestAndRestoreRebuildsItWithTheCurrentToken) {
    // The text outside ASCII checks that the body comes back from the row byte for byte.
    std::string id, body = R"({"reportId":12,"text":"سلام"})";
    {
        // This service ends with the inner scope, so only the store carries the request over to
        // the next one.
        auto slot = Make();
        RequestPtr post = builder.Post("http://h/api/v1/Supports/DeleteReport", std::string_view(body));
        slot.Store(*post);
        id = *slot.pendingRequest()->id;
    }
    hook.token = "t2";  // a new token since the first send
    auto slot = Make();
    ASSERT_NE(slot.pendingRequest(), nullptr);
    EXPECT_EQ(slot.pendingRequest()->id, id);

    RequestPtr replay = slot.Restore();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->method(), "POST");
    EXPECT_EQ(replay->url(), "http://h/api/v1/Supports/DeleteReport");
    EXPECT_EQ(replay->upload(), std::optional<std::string>(body));
    // The id stays the same and only IsRetry changes, so the replay can be recognised as the
    // request sent before.
    EXPECT_EQ(replay->GetRequestHeader("RequestId"), std::optional<std::string_view>(id));
    EXPECT_EQ(replay->GetRequestHeader("IsRetry"), std::optional<std::string_view>("true"));
    // Restore goes through the builder, so the hook runs again and the replay gets t2, not the t1
    // of the first send.
    EXPECT_EQ(replay->GetRequestHeader("Authorization"), std::optional<std::string_view>("Bearer t2"));
    EXPECT_NE(slot.pendingRequest(), nullptr);  // Restore leaves the slot as it is

    Answer(*replay, TransportResult::Success, 200);
    // The replay is a new object, yet it is accepted as the held request and its reply empties the
    // slot.
    EXPECT_TRUE(slot.DeleteIfRequestSucceeded(*replay));
    EXPECT_TRUE(store.rows.empty());
}

TEST_F(SlotFixture, AStoredGetIsReplayedToExactlyItsUrl) {
    {
        auto slot = Make();
        // The test keeps no pointer to this request; the replay below is rebuilt from the stored
        // row.
        slot.Store(*builder.Get("http://h/api/v1/TurnBasedGames/GetStep", {"gameId", "5", "index", "2"}));
    }
    auto slot = Make();
    RequestPtr replay = slot.Restore();
    EXPECT_EQ(replay->method(), "GET");
    // The query was stored as part of the URL, so it must not be appended or escaped a second
    // time.
    EXPECT_EQ(replay->url(), "http://h/api/v1/TurnBasedGames/GetStep?gameId=5&index=2");
    EXPECT_FALSE(replay->upload().has_value());
}

TEST_F(SlotFixture, UnusableStoredRowsAreAllDeletedAtStart) {
    // A row that could be loaded; each bad row below is a copy with one thing spoilt.
    PendingRequest good;
    good.entityId = "a";
    good.id = "11111111-2222-4333-8444-555555555555";
    good.url = "http://h/p";
    PendingRequest badMethod = good;
    badMethod.method = static_cast<RequestMethod>(7);
    PendingRequest noUrl = good;
    noUrl.url.reset();
    struct Case {
        const char* name;
        std::vector<PendingRequest> rows;
        bool failReads;
    };
    // Two rows are one too many for a single slot, so neither is chosen and both go. In the last
    // case the row itself is good, but the read error alone is enough to discard it.
    const Case cases[] = {
        {"two rows", {good, good}, false},
        {"damaged method", {badMethod}, false},
        {"no url", {noUrl}, false},
        {"unreadable", {good}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.rows = c.rows;
        store.failReads = c.failReads;
        auto slot = Make();
        EXPECT_EQ(slot.pendingRequest(), nullptr);
        EXPECT_TRUE(store.rows.empty());
        store.failReads = false;
    }
}

TEST_F(SlotFixture, ADiskThatRefusesWritesNeverBreaksTheCall) {
    auto slot = Make();
    store.failWrites = true;
    RequestPtr r = builder.Post("http://h/p", std::string_view(" "));
    // The insert fails, but Store doesn't pass the failure on and keeps the request in memory.
    EXPECT_NO_THROW(slot.Store(*r));
    EXPECT_NE(slot.pendingRequest(), nullptr);  // still guarded for this run
    Answer(*r, TransportResult::Success, 200);
    // The delete is refused by the store as well, yet the slot is emptied and the call reports
    // success.
    EXPECT_TRUE(slot.DeleteIfRequestSucceeded(*r));
    EXPECT_EQ(slot.pendingRequest(), nullptr);
}

// Ids come from a pool of random bytes drawn a few hundred at a time: across
// several draws each is well formed and none repeats.
TEST(PendingRequestIds, ManyIdsAcrossDrawsAreWellFormedAndDistinct) {
    std::set<std::string> seen;
    // An id is 16 bytes, so 1200 of them take 19200 bytes, enough to refill a pool of a few
    // hundred many times.
    for (int i = 0; i < 1200; ++i) {
        std::string id = PendingRequestService::NewId();
        // 32 hex digits and four hyphens. The checks in this loop are ASSERTs, so the first bad id
        // ends the test.
        ASSERT_EQ(id.size(), 36u);
        ASSERT_TRUE(std::regex_match(id, kIdShape)) << id;
        ASSERT_TRUE(seen.insert(id).second) << "repeated " << id;
    }
}
