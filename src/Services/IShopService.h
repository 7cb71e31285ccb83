#pragma once

// The shop catalogue, held for the run and kept on the device, and the two coin
// purchases: an avatar part and one more free rename.
//
//   runner.Start(shop.GetAll([](const ServiceResponse<std::optional<Shop>>& r) { ... }));
//   runner.Start(shop.BuyAvatar(item.id, [](const ServiceResponse<>& r) { ... }));   // coins debited on success
//
// A purchase debits its price from the account data only after a successful
// reply, before the callback runs. Main thread only.

#include "Domain/Shops/Shop.h"
#include "Platform/Engine/Routine.h"
#include "Services/Infrastructure/ServiceResponse.h"

#include <cstdint>
#include <optional>

namespace Palquin::Services {

class IShopService {
public:
    virtual ~IShopService() = default;

    // None before the first load that ended with a catalogue; replaced whole by each load.
    virtual const std::optional<Domain::Shops::Shop>& shop() const = 0;
    virtual Platform::Engine::Routine BuyAvatar(std::int32_t shopItemId,
                                                Infrastructure::ServiceCallback<> callback) = 0;
    virtual Platform::Engine::Routine BuyRenameAbility(Infrastructure::ServiceCallback<> callback) = 0;
    // Deletes the stored copy; the catalogue in memory stays.
    virtual void ClearCache() = 0;
    // Asks the server every time; a failed fetch falls back to the stored copy.
    virtual Platform::Engine::Routine GetAll(
        Infrastructure::ServiceCallback<std::optional<Domain::Shops::Shop>> callback) = 0;
    // Writes the catalogue in memory over the stored copy, when one is stored.
    virtual void UpdateCache() = 0;
};

}  // namespace Palquin::Services
