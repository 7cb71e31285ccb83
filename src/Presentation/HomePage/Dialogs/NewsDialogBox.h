#pragma once

// The news dialog: one item per news entry with its title, text, the time since
// it last changed and its picture, downloaded from the server each time the
// dialog is filled. Filling it counts the inbox as read.
//
//   if (auto* box = CreateDialog<NewsDialogBox>(NewsDialogBox::templateName, container)) box->Open(items);
//
// A picture address is a path on the configured server: it is resolved against
// the server address, and one that names another host, or fails to download or
// decode, leaves the item's picture as the template has it. The close button and
// the back key close the dialog. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Inbox/InboxServiceModels.h"
#include "Platform/DI/PartInjector.h"

namespace Palquin::Platform::DI {
class DiContainer;
}
namespace Palquin::Platform::Http {
class HttpClient;
}
namespace Palquin::Platform::UI {
class Button;
class RawImage;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
}
namespace Palquin::WebApi::Infrastructure {
struct ServerSettings;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class NewsItemView : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Text> Title, Description, ModifiedDate;
    Platform::Engine::Weak<Platform::UI::RawImage> Texture;
    Platform::Engine::Weak<Platform::Engine::GameObject> ProgressBar;  // shown while the picture loads

    void InjectServices(WebApi::Infrastructure::ServerSettings& serverSettings, Platform::Http::HttpClient& http);

    const Services::Models::Inbox::NewsServiceOutput& contents() const { return contents_; }
    void ShowDetails(const Services::Models::Inbox::NewsServiceOutput& contents);
    static std::string GetElapsedTime(const Core::Utils::DateTime& sinceWhen);
    // The picture's address on the server at `hostAddress`; none when the path is
    // empty or names a scheme or host of its own.
    static std::optional<std::string> PictureAddress(std::string_view hostAddress, std::string_view imageUrl);

private:
    Platform::Engine::Routine DownloadPicture(std::string address);

    Services::Models::Inbox::NewsServiceOutput contents_;
    WebApi::Infrastructure::ServerSettings* _serverSettings = nullptr;
    Platform::Http::HttpClient* http_ = nullptr;
};

class NewsDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "NewsDialogBox";

    Platform::Engine::Weak<Platform::UI::Button> cancelButton;
    Platform::UI::Template itemTemplate;  // makes one NewsItemView
    Platform::Engine::Weak<Platform::Engine::GameObject> Parent;

    void InjectServices(Services::IAccountService& accountService, Platform::DI::DiContainer& container);

    using Core::Dialogs::DialogBox::Open;
    NewsDialogBox* Open(const std::vector<Services::Models::Inbox::NewsServiceOutput>& newsServiceOutputs);
    void UpdateUI(const std::vector<Services::Models::Inbox::NewsServiceOutput>& newsServiceOutputs);
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    Services::IAccountService* _accountService = nullptr;
    Platform::DI::PartInjector<NewsItemView> parts_;  // the news rows it makes
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
