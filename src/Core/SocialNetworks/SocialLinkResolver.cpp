#include "Core/SocialNetworks/SocialLinkResolver.h"

#include <stdexcept>

#include "Platform/Engine/Application.h"
#include "Platform/Http/QueryString.h"

namespace Palquin::Core::SocialNetworks {

namespace {

struct Network {
    std::string_view package;
    std::string_view appLink;  // followed by the account name
    std::string_view webLink;
};

const Network& Of(SocialApp app) {
    static const Network instagram{"com.instagram.android", "instagram://user?username=", "https://www.instagram.com/"};
    static const Network telegram{"org.telegram.messenger", "tg://resolve?domain=", "https://t.me/"};
    switch (app) {
        case SocialApp::Instagram: return instagram;
        case SocialApp::Telegram: return telegram;
    }
    throw std::invalid_argument("Unknown social app " + std::to_string(static_cast<int>(app)));
}

}  // namespace

std::string_view SocialLinkResolver::PackageName(SocialApp socialApp) { return Of(socialApp).package; }

std::string SocialLinkResolver::Resolve(std::string_view id, SocialApp socialApp) {
    const Network& network = Of(socialApp);
    const bool installed = Platform::Engine::Application::IsAppInstalled(network.package);
    return std::string(installed ? network.appLink : network.webLink) + Platform::Http::EncodeQueryComponent(id);
}

}  // namespace Palquin::Core::SocialNetworks
