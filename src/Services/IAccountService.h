#pragma once

// The signed-in player's account as the other services read it: the live
// account data of the game-data snapshot and the player's id.
//
//   if (auto* account = accounts.data()) account->coins(account->coins() - price);
//
// Main thread only.

#include "Services/Models/Startup/AccountDetailsServiceModel.h"

#include <cstdint>

namespace Palquin::Services {

class IAccountService {
public:
    virtual ~IAccountService() = default;

    // The live account data; null while no game data is held.
    virtual Models::Startup::AccountDetailsServiceModel* data() const = 0;
    // The id of the account data; 0 while no game data is held.
    virtual std::int64_t userId() const = 0;
};

}  // namespace Palquin::Services
