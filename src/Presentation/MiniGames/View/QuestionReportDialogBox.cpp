#include "Presentation/MiniGames/View/QuestionReportDialogBox.h"

#include <algorithm>
#include <cctype>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/FormDialog.h"
#include "Services/IContentService.h"

namespace Palquin::Presentation::MiniGames::View {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Services::Infrastructure::ServiceResponse;

namespace {

void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

bool Blank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

void QuestionReportDialogBox::InjectServices(Services::IContentService& contentService,
                                             Applications::IApplicationService& applicationService,
                                             ServiceRunners::ServiceRunner& serviceRunner) {
    contentService_ = &contentService;
    _applicationService = &applicationService;
    _serviceRunner = &serviceRunner;
}

void QuestionReportDialogBox::OnCreate() {
    DialogBox::OnCreate();
    using Box = QuestionReportDialogBox;
    Widgets::WireForm(*this, {cancelButton, sendButton, {inputField}}, {&Box::Cancel, &Box::Send, &Box::UpdateSendButton});
    UpdateSendButton();
}

void QuestionReportDialogBox::Cancel() {
    Close();
    Play("AudioClick");
}

std::optional<std::string> QuestionReportDialogBox::description() const { return Widgets::FormText(inputField); }

void QuestionReportDialogBox::UpdateSendButton() {
    if (auto* send = sendButton.Get()) send->SetInteractable(!Blank(description()));
}

QuestionReportDialogBox* QuestionReportDialogBox::Open(std::int32_t questionId) {
    id = questionId;
    DialogBox::Open();
    UpdateSendButton();
    return this;
}

void QuestionReportDialogBox::Send() {
    Play("AudioClick");
    QuestionReport();
}

void QuestionReportDialogBox::QuestionReport() {
    const auto text = description();
    if (Blank(text) || !_serviceRunner || !contentService_) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, text = *text](auto callback) { return contentService_->ReportTriviaQuestion(id, text, std::move(callback)); },
        [self = Weak<QuestionReportDialogBox>(this)](const ServiceResponse<>& r) {
            auto* box = self.Get();
            if (!box || r.isHandled) return;
            if (r.isSucceeded) {
                box->Close();
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*box->_serviceRunner, r, box->_applicationService, [self] {
                if (auto* again = self.Get()) again->QuestionReport();
            });
        });
}

void QuestionReportDialogBox::Escape() {
    DialogBox::Escape();
    Close();
}

namespace {

using namespace Theme;

GameObject* BuildTemplate(GameObject* parent) {
    constexpr float formHeight = 800;
    auto [root, form, title] = MakeDialogFrame(QuestionReportDialogBox::templateName, parent, formHeight, "گزارش سوال");
    auto* message = MakeLabel("Message", form, "بنویس این سوال چه ایرادی دارد", Styles::bodyText);
    message->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*message->gameObject(), 80, 130);
    auto* fieldPlace = GameObject::Create("FieldPlace", form);
    PlaceTop(*fieldPlace, 240, 230);
    fieldPlace->rectTransform().sizeDelta.x = -2 * Spacing::large;
    auto* field = MakeInputField("Description", fieldPlace, Platform::UI::TextAlignment::Right);
    field->lineType = Platform::UI::InputField::LineType::MultiLineNewline;
    const ButtonStyle wide{Styles::primaryButton.background, Styles::primaryButton.label, FontSize::button, 700, 110,
                           Radius::pill};
    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* send = MakeButtonFromBottom("Send", form, "ارسال", wide, 170);
    send->colors.disabledColor = Palette::disabledTint;
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);
    auto* box = root->AddComponent<QuestionReportDialogBox>();
    box->form = form;
    box->titleText = title;
    box->messageText = message;
    box->inputField = field;
    box->sendButton = send;
    box->cancelButton = cancel;
    return root;
}

}  // namespace

void QuestionReportDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::MiniGames::View
