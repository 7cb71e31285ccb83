#include "Core/SocialNetworks/SocialLinkResolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Engine/Application.h"
#include "support/RuntimeFixture.h"

namespace {

using Palquin::Core::SocialNetworks::SocialApp;
using Palquin::Core::SocialNetworks::SocialLinkResolver;
using Palquin::Platform::Engine::Application;

class SocialLinkResolverTest : public Palquin::Testing::RuntimeFixture {};

TEST_F(SocialLinkResolverTest, AppLinkWhenInstalledWebAddressOtherwise) {
    struct Case {
        std::vector<std::string> installed;
        const char* id;
        SocialApp app;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "palquin", SocialApp::Instagram, "https://www.instagram.com/palquin"},
        {{"com.instagram.android"}, "palquin", SocialApp::Instagram, "instagram://user?username=palquin"},
        {{}, "palquin_ir", SocialApp::Telegram, "https://t.me/palquin_ir"},
        {{"org.telegram.messenger"}, "palquin_ir", SocialApp::Telegram, "tg://resolve?domain=palquin_ir"},
        // The other network's app being installed changes nothing.
        {{"org.telegram.messenger"}, "palquin", SocialApp::Instagram, "https://www.instagram.com/palquin"},
        // A name cannot add parameters or paths of its own.
        {{"org.telegram.messenger"}, "a&start=x", SocialApp::Telegram, "tg://resolve?domain=a%26start%3Dx"},
        {{}, "../x?y", SocialApp::Instagram, "https://www.instagram.com/..%2Fx%3Fy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.installed.empty() ? " (not installed)" : " (installed)"));
        Application::state().installedApps = c.installed;
        EXPECT_EQ(SocialLinkResolver::Resolve(c.id, c.app), c.expected);
    }
}

}  // namespace
