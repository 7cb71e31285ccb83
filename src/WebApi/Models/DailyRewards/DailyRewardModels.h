#pragma once

#include "WebApi/Models/Shared/SharedShapes.h"

namespace Palquin::WebApi::Models::DailyRewards {

// The invited user whose reward the player claims.
using ClaimInvitationRewardApiInput = Shared::UserReference;

}  // namespace Palquin::WebApi::Models::DailyRewards
