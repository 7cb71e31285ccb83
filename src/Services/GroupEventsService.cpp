#include "Services/GroupEventsService.h"

#include "Services/Infrastructure/ServiceLog.h"
#include "Services/Models/Groups/Events/Internals/InternalGroupEvents.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Palquin::Services {

using namespace Models::Groups;
using namespace Models::Groups::Events;
using namespace Models::Groups::Events::Internals;
using Domain::Enums::GroupEventType;
using WebApi::Models::Groups::GroupEventApiOutput;

namespace {

// Absent text reads as an object with every key missing.
template <typename Twin>
Twin Read(const Core::Json::IJsonService& json, std::string_view content) {
    return json.Deserialize<Twin>(content).value_or(Twin{});
}

std::shared_ptr<GroupUser> UserOf(const OptionalText& displayName, std::int64_t id) {
    auto user = std::make_shared<GroupUser>();
    user->displayName = displayName;
    user->id = id;
    return user;
}

template <typename Event>
std::shared_ptr<Event> WithUser(const InternalGroupEvent& twin) {
    auto event = std::make_shared<Event>();
    event->user(UserOf(twin.userDisplayName, twin.userId));
    return event;
}

}  // namespace

std::shared_ptr<GroupEvent> GroupEventsService::DeserializeData(std::string_view content, GroupEventType type) const {
    switch (type) {
    case GroupEventType::RequestJoining: {
        auto twin = Read<InternalRequestJoiningGroupEvent>(_jsonService, content);
        auto event = WithUser<RequestJoiningGroupEvent>(twin);
        event->message = twin.message;
        return event;
    }
    case GroupEventType::JoiningResult: {
        auto twin = Read<InternalJoiningResultGroupEvent>(_jsonService, content);
        auto event = WithUser<JoiningResultGroupEvent>(twin);
        event->status = twin.status;
        return event;
    }
    case GroupEventType::Join:
    case GroupEventType::Left:
    case GroupEventType::GroupGameSearching:
    case GroupEventType::GroupGameStopSearching:
    case GroupEventType::GroupGameStarted:
    case GroupEventType::Edited:
        return WithUser<GroupEvent>(Read<InternalGroupEvent>(_jsonService, content));
    case GroupEventType::Message: {
        auto twin = Read<InternalMessageGroupEvent>(_jsonService, content);
        auto event = std::make_shared<MessageGroupEvent>();
        auto user = std::make_shared<MessageGroupUser>();
        user->displayName = twin.userDisplayName;
        user->id = twin.userId;
        user->avatarPartIds = twin.userAvatarPartIds;
        user->level = twin.userLevel;
        user->role = twin.userRole;
        event->user(std::move(user));
        event->message = _messagingService.Decode(twin.message.value_or(std::string()));
        return event;
    }
    case GroupEventType::ChangedRole: {
        auto twin = Read<InternalChangeRoleGroupEvent>(_jsonService, content);
        auto event = std::make_shared<ChangeRoleGroupEvent>();
        event->user(UserOf(twin.userDisplayName, twin.userId));
        event->newGroupRole = twin.newGroupRole;
        event->oldGroupRole = twin.oldGroupRole;
        return event;
    }
    case GroupEventType::Kicked: {
        auto twin = Read<InternalKickGroupEvent>(_jsonService, content);
        auto event = std::make_shared<KickGroupEvent>();
        event->kickedUser = UserOf(twin.kickedUserDisplayName, twin.kickedUserId);
        event->kickerUser = UserOf(twin.kickerUserDisplayName, twin.kickerUserId);
        return event;
    }
    case GroupEventType::RequestDonation: {
        auto twin = Read<InternalRequestDonationGroupEvent>(_jsonService, content);
        auto event = std::make_shared<RequestDonationGroupEvent>();
        auto user = std::make_shared<RequestDonationGroupUser>();
        user->displayName = twin.userDisplayName;
        user->id = twin.userId;
        user->role = twin.userRole;
        event->user(std::move(user));
        event->donationCapacity = twin.donationCapacity;
        event->donationType = twin.donationType;
        if (twin.donors) {
            event->donors.emplace();
            for (const auto& donor : *twin.donors) {
                GroupDonor d;
                d.donate = donor.donate;
                if (donor.user) d.user = UserOf(donor.user->displayName, donor.user->id);
                event->donors->push_back(std::move(d));
            }
        }
        return event;
    }
    }
    throw std::invalid_argument(fmt::format("Invalid group event type {0}", static_cast<std::int32_t>(type)));
}

std::optional<GroupEventServiceOutput> GroupEventsService::DeserializeGroupEvent(
    const GroupEventApiOutput& event) const {
    try {
        GroupEventServiceOutput output;
        output.data = DeserializeData(event.event.value_or(std::string()), event.eventType);
        output.type = event.eventType;
        output.createdDate = event.createdDate;
        output.id = event.id;
        return output;
    } catch (const std::exception& e) {
        // The record is left out; its payload may hold chat text, so it is not logged.
        Infrastructure::ServiceLog::Error(
            fmt::format("GroupEventsService: event {0} skipped: {1}", event.id, e.what()));
        return std::nullopt;
    }
}

std::vector<GroupEventServiceOutput> GroupEventsService::DeserializeGroupEvents(
    const std::optional<std::vector<GroupEventApiOutput>>& events) const {
    std::vector<GroupEventServiceOutput> decoded;
    if (!events) return decoded;
    decoded.reserve(events->size());
    for (const auto& event : *events)
        if (auto e = DeserializeGroupEvent(event)) decoded.push_back(std::move(*e));
    std::stable_sort(decoded.begin(), decoded.end(),
                     [](const GroupEventServiceOutput& a, const GroupEventServiceOutput& b) { return a.id < b.id; });
    return decoded;
}

}  // namespace Palquin::Services
