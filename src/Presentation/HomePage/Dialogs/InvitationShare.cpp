#include "Presentation/HomePage/Dialogs/InvitationShare.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "Core/Extentions/ComponentExtentions.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Share/ShareSheet.h"
#include "Presentation/Texts/Strings.h"

namespace Palquin::Presentation::HomePage::Dialogs {

std::string ReferralLink(const Services::Models::Account::InviteCodeServiceOutput& links, const std::string& market) {
    const auto& link = market == "Myket" ? links.myketLink : market == "Bazaar" ? links.cafebazaarLink : links.directLink;
    return link.value_or("");
}

void ShareInvitation(Platform::Engine::Component& owner, const Services::Models::Account::InviteCodeServiceOutput& links,
                     const std::string& market, Platform::Http::HttpClient& http, Platform::Share::ShareSheet& sheet) {
    std::string text = fmt::format("{0}\n\n{1}", Texts::Strings::InviteFriend, ReferralLink(links, market));
    Core::Extentions::ComponentExtentions::CopyStreamingAssetToPersistence(
        owner, sharingPoster,
        [&sheet, text = std::move(text)](const std::string& path) {
            Platform::Share::ShareRequest request;
            request.SetText(text);
            std::error_code error;
            if (std::filesystem::exists(path, error)) request.AddFile(path, "image/jpg");
            sheet.Share(std::move(request));
        },
        http);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
