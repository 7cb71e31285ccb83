#include "Presentation/HomePage/Dialogs/NewsDialogBox.h"

#include <utility>

#include "Core/Utils/DateTimeUtils.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Http/WebRequest.h"
#include "Platform/Render/Png.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/Mask.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/Infrastructure/ServerTime.h"
#include "WebApi/Infrastructure/ServerSettings.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using Services::Models::Inbox::NewsServiceOutput;

// ---- one item

void NewsItemView::InjectServices(WebApi::Infrastructure::ServerSettings& serverSettings,
                                  Platform::Http::HttpClient& http) {
    _serverSettings = &serverSettings;
    http_ = &http;
}

std::string NewsItemView::GetElapsedTime(const Core::Utils::DateTime& sinceWhen) {
    return Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(sinceWhen,
                                                                  Services::Infrastructure::ServerTime::now());
}

std::optional<std::string> NewsItemView::PictureAddress(std::string_view hostAddress, std::string_view imageUrl) {
    if (imageUrl.empty() || hostAddress.empty()) return std::nullopt;
    // A scheme ("http:", "javascript:") or a host of its own ("//elsewhere") is not a path on our server.
    if (imageUrl.find(':') != std::string_view::npos) return std::nullopt;
    if (imageUrl.starts_with("//") || imageUrl.find('\\') != std::string_view::npos) return std::nullopt;
    while (!hostAddress.empty() && hostAddress.back() == '/') hostAddress.remove_suffix(1);
    std::string address(hostAddress);
    if (!imageUrl.starts_with('/')) address += '/';
    address += imageUrl;
    return address;
}

void NewsItemView::ShowDetails(const NewsServiceOutput& contents) {
    contents_ = contents;
    if (auto* t = Title.Get()) t->SetText(contents.title.value_or(std::string()));
    if (auto* t = Description.Get()) t->SetText(contents.description.value_or(std::string()));
    // An item without a date (the server sent none) shows no age rather than centuries.
    if (auto* t = ModifiedDate.Get())
        t->SetText(contents.modifiedDate == Core::Utils::DateTime{} ? std::string() : GetElapsedTime(contents.modifiedDate));
    const auto address = _serverSettings && contents.imageUrl
                             ? PictureAddress(_serverSettings->hostAddress, *contents.imageUrl)
                             : std::nullopt;
    if (!address || !http_) {
        if (auto* bar = ProgressBar.Get()) bar->SetActive(false);
        return;
    }
    StartCoroutine(DownloadPicture(*address));
}

Platform::Engine::Routine NewsItemView::DownloadPicture(std::string address) {
    if (auto* bar = ProgressBar.Get()) bar->SetActive(true);
    auto request = Platform::Http::WebRequest::Get(std::move(address));
    http_->Send(request);
    co_await request;
    if (auto* bar = ProgressBar.Get()) bar->SetActive(false);
    if (request->result() != Platform::Http::WebRequestResult::Success || request->responseCode() != 200) co_return;
    const std::string& body = request->downloadedData();
    std::vector<std::uint8_t> bytes(body.begin(), body.end());
    std::string error;
    const auto decoded = Platform::Render::Png::Decode(bytes, &error);
    auto* picture = Texture.Get();
    if (!decoded || !picture) co_return;
    auto texture = std::make_shared<Platform::UI::Texture2D>();
    texture->name = contents_.imageUrl.value_or(std::string());
    texture->width = decoded->width;
    texture->height = decoded->height;
    texture->encoded = std::move(bytes);
    picture->color = Platform::Engine::Color{1, 1, 1, 1};
    picture->texture = std::move(texture);
}

// ---- the dialog

void NewsDialogBox::InjectServices(Services::IAccountService& accountService, Platform::DI::DiContainer& container) {
    _accountService = &accountService;
    parts_ = Platform::DI::PartInjector<NewsItemView>(container);
}

void NewsDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<NewsDialogBox> self(this);
    if (auto* b = cancelButton.Get())
        Keep(b->onClick.AddListener([self] {
            auto* box = self.Get();
            if (!box) return;
            box->Close();
            if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
        }));
}

NewsDialogBox* NewsDialogBox::Open(const std::vector<NewsServiceOutput>& newsServiceOutputs) {
    UpdateUI(newsServiceOutputs);
    DialogBox::Open();
    return this;
}

void NewsDialogBox::UpdateUI(const std::vector<NewsServiceOutput>& newsServiceOutputs) {
    if (_accountService)
        if (auto* account = _accountService->data()) account->newInboxMessageCount(0);
    auto* parent = Parent.Get();
    if (!parent || !itemTemplate) return;
    for (const auto& news : newsServiceOutputs) {
        auto* object = itemTemplate.Instantiate(parent);
        auto* item = object ? object->GetComponent<NewsItemView>() : nullptr;
        if (!item) continue;
        if (parts_) parts_.Inject(*item);
        item->ShowDetails(news);
    }
}

void NewsDialogBox::Escape() {
    DialogBox::Escape();
    Close();
}

// ---- the trees

namespace {

using namespace Theme;

constexpr float formHeight = 1500;
constexpr float itemHeight = 520;
constexpr float pictureHeight = 300;

GameObject* BuildItem(GameObject* parent) {
    auto* root = MakeCard("NewsItem", parent);
    root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = itemHeight;
    auto* pictureObject = GameObject::Create("Picture", root);
    PlaceTop(*pictureObject, pictureHeight, Spacing::small);
    pictureObject->rectTransform().sizeDelta.x = -2 * Spacing::small;
    auto* picture = pictureObject->AddComponent<Platform::UI::RawImage>();
    picture->color = Palette::secondary;  // until the download shows the picture
    auto* progress = MakeLabel("ProgressBar", pictureObject, "…", Styles::mutedText);
    progress->SetAlignment(Platform::UI::TextAlignment::Center);
    Stretch(*progress->gameObject());
    auto* title = MakeLabel("Title", root, "", Styles::titleText);
    PlaceTop(*title->gameObject(), 70, pictureHeight + Spacing::medium);
    title->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* date = MakeLabel("ModifiedDate", root, "", Styles::mutedText);
    date->SetAlignment(Platform::UI::TextAlignment::Left);
    PlaceTop(*date->gameObject(), 70, pictureHeight + Spacing::medium);
    date->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* description = MakeLabel("Description", root, "", Styles::bodyText);
    PlaceTop(*description->gameObject(), 120, pictureHeight + Spacing::medium + 75);
    description->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::medium;

    auto* item = root->AddComponent<NewsItemView>();
    item->Title = title;
    item->Description = description;
    item->ModifiedDate = date;
    item->Texture = picture;
    item->ProgressBar = progress->gameObject();
    return root;
}

GameObject* BuildTemplate(GameObject* parent) {
    auto* root = GameObject::Create(NewsDialogBox::templateName, parent, /*active=*/false);
    Stretch(*root);
    root->AddComponent<Platform::UI::Image>()->color = Palette::dim;
    auto* form = MakeCard("Form", root);
    PlaceAt(*form, {0, 0}, {Size::dialogWidth, formHeight});
    auto* title = MakeLabel("Title", form, "اخبار", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), 90, Spacing::medium);

    auto* scroll = GameObject::Create("Scroll", form);
    PlaceBetween(*scroll, 130, 180);
    scroll->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    scroll->AddComponent<Platform::UI::Mask>()->showMaskGraphic = false;
    auto* rect = scroll->AddComponent<Platform::UI::ScrollRect>();
    rect->horizontal = false;
    auto* content = GameObject::Create("Content", scroll);
    auto& c = content->rectTransform();
    c.anchorMin = {0, 1};
    c.anchorMax = {1, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->spacing = Spacing::small;
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    content->AddComponent<Platform::UI::ContentSizeFitter>()->verticalFit =
        Platform::UI::ContentSizeFitter::FitMode::PreferredSize;
    rect->content = content;

    const ButtonStyle second{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 700,
                             110, Radius::pill};
    auto* cancel = MakeButtonFromBottom("Cancel", form, "بستن", second, 40);

    auto* box = root->AddComponent<NewsDialogBox>();
    box->form = form;
    box->titleText = title;
    box->cancelButton = cancel;
    box->Parent = content;
    box->itemTemplate = Platform::UI::Template("NewsItemView", &BuildItem);
    return root;
}

}  // namespace

void NewsDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
