// Group event payloads decoded by type: the shapes the server sends, nested or
// flat members, the later key winning, and bad records skipped one by one.

#include "Services/Groups/GroupsFixture.h"

#include "Core/Json/JsonService.h"

#include <gtest/gtest.h>

using namespace Palquin;
using namespace Palquin::Services;
using namespace Palquin::Services::Models::Groups;
using namespace Palquin::Services::Models::Groups::Events;
using Palquin::Domain::Enums::GroupEventType;
using Palquin::Domain::Enums::GroupRole;
using Palquin::Testing::LoopbackReply;
using Palquin::WebApi::Models::Groups::GroupEventApiOutput;

namespace {

// Feeds event records to the events service and checks the typed objects that come back, first one
// payload at a time, then as a list, and last inside a group data reply. Decode builds a record
// around a payload, and Who shortens a member to text so that one string tells a missing member
// from one with default fields. The list tests also watch the service log, because a record that
// cannot be read is reported there and left out while the others are kept and sorted by id.
struct Decoding : ::testing::Test {
    Core::Json::JsonService json;
    Testing::JsonMessaging messaging{json};
    GroupEventsService events{json, messaging};

    // Takes the type as a plain number so that values outside the enum can be sent as well. The
    // date is fixed, which lets the caller check that it passes through unchanged. The result is
    // empty when the record cannot be decoded.
    std::optional<GroupEventServiceOutput> Decode(int type, std::string payload, std::int64_t id = 1) {
        GroupEventApiOutput record;
        record.event = std::move(payload);
        record.eventType = static_cast<GroupEventType>(type);
        record.id = id;
        record.createdDate = DateTime::FromParts(2026, 5, 1, 12, 0, 0);
        return events.DeserializeGroupEvent(record);
    }
};

// (display name, id) of a member, "-" for none.
std::string Who(const std::shared_ptr<GroupUser>& user) {
    // Null gives "-", while a member that exists without a name or id gives "?#0"; the two must
    // stay distinct, since an empty payload still creates a member but a kick has no base member
    // at all.
    if (!user) return "-";
    return user->displayName.value_or("?") + "#" + std::to_string(user->id);
}

}  // namespace

TEST_F(Decoding, EachTypeReadsNestedOrFlatMembersAndTheLaterKeyWins) {
    struct Case {
        const char* name;
        int type;
        std::string payload;
        std::string user;  // the base member
        // Casts the event by reference to the type it expects. A wrong dynamic type throws
        // std::bad_cast and fails the test, so the cast itself is part of the check. Null when the
        // base member says enough.
        std::function<void(const GroupEvent&)> check;
    };
    // Keys are applied in the order they appear, field by field. With the flat keys first and user
    // {9, Ava} after them, both fields are replaced, giving "Ava#9"; with user {9, Ava} first and
    // a lone userId 6 after it, the name stays and only the id changes, giving "Ava#6".
    const Case cases[] = {
        {"request joining, nested", 0, R"({"user":{"id":5,"displayName":"Reza"},"message":"hi"})", "Reza#5",
         [](const GroupEvent& e) { EXPECT_EQ(dynamic_cast<const RequestJoiningGroupEvent&>(e).message, "hi"); }},
        {"request joining, flat", 0, R"({"userId":6,"userDisplayName":"Mina"})", "Mina#6",
         [](const GroupEvent& e) { EXPECT_FALSE(dynamic_cast<const RequestJoiningGroupEvent&>(e).message); }},
        {"flat first, nested later wins", 2, R"({"userId":6,"userDisplayName":"Mina","user":{"id":9,"displayName":"Ava"}})",
         "Ava#9", nullptr},
        {"nested first, flat later wins", 3, R"({"user":{"id":9,"displayName":"Ava"},"userId":6})", "Ava#6", nullptr},
        {"joining result by status", 1, R"({"user":{"id":5},"status":3})", "?#5",
         [](const GroupEvent& e) {
             EXPECT_EQ(dynamic_cast<const JoiningResultGroupEvent&>(e).status, GroupJoiningStatus::UserIsInAnotherGroup);
         }},
        {"joining result by acceptedJoining false", 1, R"({"userId":5,"acceptedJoining":false})", "?#5",
         [](const GroupEvent& e) {
             // There is no status key here: acceptedJoining alone settles the status, and false
             // maps to Rejected.
             EXPECT_EQ(dynamic_cast<const JoiningResultGroupEvent&>(e).status, GroupJoiningStatus::Rejected);
         }},
        {"acceptedJoining true after a status", 1, R"({"status":1,"acceptedJoining":true})", "?#0",
         [](const GroupEvent& e) {
             // The later acceptedJoining decides the status. The payload names no member, yet the
             // event has one with default fields, hence the expected "?#0".
             EXPECT_EQ(dynamic_cast<const JoiningResultGroupEvent&>(e).status, GroupJoiningStatus::Accepted);
         }},
        {"message, nested sender", 4,
         R"({"user":{"id":12,"displayName":"Ali","avatarPartIds":"1001","level":4,"groupRole":2},"message":"{\"type\":0,\"value\":\"{\\\"text\\\":\\\"salam\\\"}\"}"})",
         "Ali#12",
         [](const GroupEvent& e) {
             const auto& m = dynamic_cast<const MessageGroupEvent&>(e);
             ASSERT_TRUE(m.user());
             // This type has its own user() with level and role next to the one of the base class.
             // Both must return the same object, or code that reads the event through the base
             // would see another member.
             EXPECT_EQ(m.user().get(), m.GroupEvent::user().get());
             EXPECT_EQ(m.user()->level, 4);
             EXPECT_EQ(m.user()->role, GroupRole::Member);
             EXPECT_EQ(m.user()->avatarPartIds, "1001");
             EXPECT_EQ(m.message.type, Models::Messaging::MessageType::Text);
             // The message is a JSON string inside the payload, and its value is again JSON in a
             // string. Decoding unwraps the first layer into type and value, and leaves the value
             // as text for whoever knows the message type.
             EXPECT_EQ(m.message.value, R"({"text":"salam"})");
         }},
        {"message, flat sender", 4,
         R"({"userId":13,"userDisplayName":"Nika","userAvatarPartIds":"2002","userLevel":7,"userRole":1,"message":"{\"type\":1,\"value\":\"{\\\"id\\\":3002}\"}"})",
         "Nika#13",
         [](const GroupEvent& e) {
             const auto& m = dynamic_cast<const MessageGroupEvent&>(e);
             EXPECT_EQ(m.user()->level, 7);
             // The flat userRole 1 fills the same field as groupRole in a nested sender.
             EXPECT_EQ(m.user()->role, GroupRole::CoLeader);
             EXPECT_EQ(m.message.type, Models::Messaging::MessageType::Sticker);
         }},
        {"changed role: nested role is the old one", 5, R"({"user":{"id":8,"displayName":"Omid","groupRole":2},"newGroupRole":1})",
         "Omid#8",
         [](const GroupEvent& e) {
             const auto& c = dynamic_cast<const ChangeRoleGroupEvent&>(e);
             // The groupRole 2 inside the nested member supplies the old role. In the next case an
             // oldGroupRole of 0 follows that same nested 2 and replaces it, so the old role ends
             // as Leader.
             EXPECT_EQ(c.oldGroupRole, GroupRole::Member);
             EXPECT_EQ(c.newGroupRole, GroupRole::CoLeader);
         }},
        {"changed role: a later flat old role wins", 5, R"({"user":{"id":8,"groupRole":2},"oldGroupRole":0,"newGroupRole":1})",
         "?#8",
         [](const GroupEvent& e) { EXPECT_EQ(dynamic_cast<const ChangeRoleGroupEvent&>(e).oldGroupRole, GroupRole::Leader); }},
        {"kicked: two members, no base member", 6,
         R"({"kickedUser":{"id":3,"displayName":"K"},"kickerUserId":4,"kickerUserDisplayName":"L"})", "-",
         [](const GroupEvent& e) {
             const auto& k = dynamic_cast<const KickGroupEvent&>(e);
             // The kicked member comes nested and the kicker as flat keys with their own prefix,
             // so both shapes are read within one payload without mixing the two members.
             EXPECT_EQ(Who(k.kickedUser), "K#3");
             EXPECT_EQ(Who(k.kickerUser), "L#4");
         }},
        {"request donation with donors", 7,
         R"({"user":{"id":2,"displayName":"D","groupRole":1},"donationCapacity":2,"donationType":0,"donors":[{"donate":5,"user":{"id":3,"displayName":"E"}},{"donate":6}]})",
         "D#2",
         [](const GroupEvent& e) {
             const auto& d = dynamic_cast<const RequestDonationGroupEvent&>(e);
             // As with messages, the requester seen through the base class and through this type
             // must be one object.
             EXPECT_EQ(d.user().get(), d.GroupEvent::user().get());
             EXPECT_EQ(d.user()->role, GroupRole::CoLeader);
             // A capacity of 2 with two donors listed counts as reached; the next case has a
             // capacity of 1 and no donors, and is not.
             EXPECT_TRUE(d.capacityReached());
             ASSERT_TRUE(d.donors);
             ASSERT_EQ(d.donors->size(), 2u);
             EXPECT_EQ((*d.donors)[0].donate, 5);
             EXPECT_EQ(Who((*d.donors)[0].user), "E#3");
             // A donor without a user key keeps a null member, unlike the event's own member,
             // which is created with defaults. Code that shows donors has to allow for that.
             EXPECT_EQ((*d.donors)[1].user, nullptr);
         }},
        {"request donation, one donation, no donors", 7, R"({"userId":2,"userRole":2,"donationCapacity":1})", "?#2",
         [](const GroupEvent& e) {
             const auto& d = dynamic_cast<const RequestDonationGroupEvent&>(e);
             EXPECT_FALSE(d.capacityReached());
             // Without a donors key there is no list at all, rather than an empty one, so it has
             // to be tested before use.
             EXPECT_FALSE(d.donors);
             EXPECT_EQ(d.user()->role, GroupRole::Member);
         }},
        {"search started: the acting member only", 8, R"({"userId":1,"userDisplayName":"S","extra":[1,2]})", "S#1", nullptr},
        {"search stopped", 9, R"({"userId":1})", "?#1", nullptr},
        {"match started", 10, R"({"user":{"id":1}})", "?#1", nullptr},
        {"group edited, every key missing", 11, R"({})", "?#0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = Decode(c.type, c.payload, 42);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->id, 42);
        EXPECT_EQ(static_cast<int>(decoded->type), c.type);
        EXPECT_EQ(decoded->createdDate, DateTime::FromParts(2026, 5, 1, 12, 0, 0));
        ASSERT_TRUE(decoded->data);
        EXPECT_EQ(Who(decoded->data->user()), c.user);
        if (c.check) c.check(*decoded->data);
        // Types 2, 3 and from 8 up carry nothing beyond the base member, so the object must be
        // exactly a GroupEvent. The typeid of a reference to a polymorphic object gives its
        // dynamic type, so a derived class would be noticed here.
        if (c.type == 2 || c.type == 3 || c.type >= 8) {
            const auto& data = *decoded->data;
            EXPECT_EQ(typeid(data), typeid(GroupEvent));
        }
    }
}

TEST_F(Decoding, AnUnknownTypeOrAnUnreadablePayloadIsSkippedAndLoggedAndTheRestOfTheListKept) {
    // Has to exist before the first decode, as the line counts below include that decode's
    // message.
    Testing::ServiceLogLines log;
    EXPECT_FALSE(Decode(12, "{}", 7));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Invalid group event type 12"), std::string::npos);
    // Called directly, the payload decoder throws for the same type that gave an empty result and
    // a log line above. It writes no line of its own, which the total at the end depends on.
    EXPECT_THROW(events.DeserializeData("{}", static_cast<GroupEventType>(12)), std::invalid_argument);

    // The arrays are read in parallel, one index for each record. The ids are out of order and 3
    // appears twice, with types 4 and 3, so the result shows both the sorting and what happens to
    // equal ids.
    std::vector<GroupEventApiOutput> list(5);
    const int ids[] = {7, 3, 9, 5, 3};
    const int types[] = {2, 4, 13, 0, 3};
    const char* payloads[] = {R"({"userId":1})", R"({"user":{"id":2}})", "{}", R"({"message":)", R"({"userId":4})"};
    for (int i = 0; i < 5; ++i) {
        list[i].id = ids[i];
        list[i].eventType = static_cast<GroupEventType>(types[i]);
        list[i].event = payloads[i];
    }
    auto decoded = events.DeserializeGroupEvents(list);
    // 9 (unknown type) and 5 (cut-off JSON) are left out; equal ids keep their order.
    ASSERT_EQ(decoded.size(), 3u);
    // Id 3 of type 4 stood before id 3 of type 3 in the input and must stay before it. A sort that
    // is not stable could swap them, and the type checks would then fail.
    EXPECT_EQ(decoded[0].id, 3);
    EXPECT_EQ(decoded[0].type, GroupEventType::Message);
    EXPECT_EQ(decoded[1].id, 3);
    EXPECT_EQ(decoded[1].type, GroupEventType::Left);
    EXPECT_EQ(decoded[2].id, 7);
    // One line from the single decode of type 12, plus one for each of the two records left out of
    // the list.
    EXPECT_EQ(log.lines.size(), 3u);
    // No list is accepted and gives an empty result, so a reply without events needs no special
    // handling by the caller.
    EXPECT_TRUE(events.DeserializeGroupEvents(std::nullopt).empty());
}

namespace {
class GroupDataEvents : public Palquin::Testing::GroupsFixture {};
}  // namespace

// The same skipping and sorting, seen through a whole reply. Ids arrive as 7, 3, 5; id 3 has the
// unknown type 99 and is dropped with one log line, which leaves 5 and 7. One bad record must not
// cost the player the group.
TEST_F(GroupDataEvents, AGroupDataReplyWithABadEventStillInstallsTheGroupWithTheOthersInIdOrder) {
    Testing::ServiceLogLines log;
    const std::string events = R"([{"id":7,"eventType":2,"event":"{\"userId\":5}","createdDate":"2026-05-01T10:00:00"},)"
                               R"({"id":3,"eventType":99,"event":"{}","createdDate":"2026-05-01T10:00:00"},)"
                               R"({"id":5,"eventType":6,"event":"{\"kickedUserId\":8}","createdDate":"2026-05-01T10:00:00"}])";
    HaveGroup(10, {{Me, 2}}, events);
    const auto& group = *groups.currentGroup();
    ASSERT_EQ(group.events.size(), 2u);
    EXPECT_EQ(group.events[0].id, 5);
    EXPECT_EQ(group.events[0].type, GroupEventType::Kicked);
    EXPECT_EQ(group.events[1].id, 7);
    EXPECT_EQ(log.lines.size(), 1u);
}
