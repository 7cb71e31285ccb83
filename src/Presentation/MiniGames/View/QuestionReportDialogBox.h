#pragma once

// Reports a question the player met in a match: a free text, sent with the
// question's id; the dialog closes once the server took it. Send stays off while
// the text is empty once emoji are removed.
//
//   auto* box = CreateDialog<QuestionReportDialogBox>("QuestionReportDialogBox", container);
//   box->Open(question.id);
//
// Failures offer retry or quit; the back key closes it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
class InputField;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IContentService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}

namespace Palquin::Presentation::MiniGames::View {

class QuestionReportDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "QuestionReportDialogBox";

    Platform::Engine::Weak<Platform::UI::Button> cancelButton, sendButton;
    Platform::Engine::Weak<Platform::UI::InputField> inputField;
    std::int32_t id = 0;

    void InjectServices(Services::IContentService& contentService, Applications::IApplicationService& applicationService,
                        ServiceRunners::ServiceRunner& serviceRunner);

    std::optional<std::string> description() const;
    QuestionReportDialogBox* Open(std::int32_t questionId);
    using DialogBox::Open;
    void Send();
    void QuestionReport();
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    void Cancel();
    void UpdateSendButton();

    Services::IContentService* contentService_ = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
};

}  // namespace Palquin::Presentation::MiniGames::View
