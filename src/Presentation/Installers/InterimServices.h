#pragma once

// Stand-ins for services that are still being built, bound only where an
// existing service needs them: the group service asks for the account and
// the chat envelope. Each is replaced by the real service as it lands.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "Core/Json/JsonCodec.h"
#include "Services/IAccountService.h"
#include "Services/IMessagingService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::Installers {

// The account of the start-up service's game data, as the account service reads it.
class InterimAccountService final : public Services::IAccountService {
public:
    explicit InterimAccountService(const Services::IStartupService& startupService) : _startupService(startupService) {}
    Services::Models::Startup::AccountDetailsServiceModel* data() const override {
        const auto& gameData = _startupService.gameData();
        return gameData ? gameData->accountDetails.get() : nullptr;
    }
    std::int64_t userId() const override { return data() ? data()->id : 0; }

private:
    const Services::IStartupService& _startupService;
};

// The envelope is the JSON text of the message model.
class InterimMessagingService final : public Services::IMessagingService {
public:
    std::string Encode(const Services::Models::Messaging::MessageModel& message) const override {
        return Core::Json::Write(message);
    }
    // Throws Core::Json::JsonError for text that is not an envelope.
    Services::Models::Messaging::MessageModel Decode(std::string_view message) const override {
        auto model = Core::Json::Read<Services::Models::Messaging::MessageModel>(message);
        if (!model) throw Core::Json::JsonError("The message is empty");
        return std::move(*model);
    }
};

}  // namespace Palquin::Presentation::Installers
