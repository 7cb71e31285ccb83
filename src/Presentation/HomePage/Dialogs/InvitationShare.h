#pragma once

// Shares the player's invitation through the share sheet: the invitation text
// and the referral link of the store the app was built for ("Myket", "Bazaar",
// else the direct link), with the poster from the packaged assets attached
// once it has been copied into the data folder.
//
//   ShareInvitation(*this, links, settings.marketModule.name, http, shareSheet);
//
// A build without the poster still shares the text. The copy runs as a task of
// `owner` and ends with it. Main thread only.

#include <string>

#include "Services/Models/Account/AccountServiceOutputs.h"

namespace Palquin::Platform::Engine {
class Component;
}
namespace Palquin::Platform::Http {
class HttpClient;
}
namespace Palquin::Platform::Share {
class ShareSheet;
}

namespace Palquin::Presentation::HomePage::Dialogs {

inline constexpr const char* sharingPoster = "SharingPoster.jpg";

// The link a store's build hands out.
std::string ReferralLink(const Services::Models::Account::InviteCodeServiceOutput& links, const std::string& market);

void ShareInvitation(Platform::Engine::Component& owner, const Services::Models::Account::InviteCodeServiceOutput& links,
                     const std::string& market, Platform::Http::HttpClient& http, Platform::Share::ShareSheet& sheet);

}  // namespace Palquin::Presentation::HomePage::Dialogs
