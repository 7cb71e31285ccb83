#pragma once

// Decodes each group event's payload text by the record's type into the
// GroupEvent family. One shared instance; main thread.

#include "Core/Json/IJsonService.h"
#include "Services/IGroupEventsService.h"
#include "Services/IMessagingService.h"

#include <memory>
#include <string_view>

namespace Palquin::Services {

class GroupEventsService final : public IGroupEventsService {
public:
    GroupEventsService(const Core::Json::IJsonService& jsonService, const IMessagingService& messagingService)
        : _jsonService(jsonService), _messagingService(messagingService) {}

    std::optional<Models::Groups::GroupEventServiceOutput> DeserializeGroupEvent(
        const WebApi::Models::Groups::GroupEventApiOutput& event) const override;
    std::vector<Models::Groups::GroupEventServiceOutput> DeserializeGroupEvents(
        const std::optional<std::vector<WebApi::Models::Groups::GroupEventApiOutput>>& events) const override;

    // The payload of one type; throws std::invalid_argument ("Invalid group event
    // type {0}") for a type outside the table, and the JSON reader's error for
    // unreadable text.
    std::shared_ptr<Models::Groups::Events::GroupEvent> DeserializeData(std::string_view content,
                                                                        Domain::Enums::GroupEventType type) const;

private:
    const Core::Json::IJsonService& _jsonService;
    const IMessagingService& _messagingService;
};

}  // namespace Palquin::Services
