#pragma once

// The link to an account on an outside social network: the network app's own
// link when the app is installed on the device, its web address otherwise.
//
//   Application::OpenURL(SocialLinkResolver::Resolve("palquin", SocialApp::Telegram));
//     // "tg://resolve?domain=palquin" with Telegram installed, else "https://t.me/palquin"
//
// The account name is percent-encoded, so it can only ever name an account.
// Main thread only (it asks the platform which apps are installed).

#include <cstdint>
#include <string>
#include <string_view>

namespace Palquin::Core::SocialNetworks {

enum class SocialApp : std::int32_t { Instagram = 0, Telegram = 1 };

class SocialLinkResolver {
public:
    static std::string Resolve(std::string_view id, SocialApp socialApp);

    // The package name the platform is asked about.
    static std::string_view PackageName(SocialApp socialApp);
};

}  // namespace Palquin::Core::SocialNetworks
