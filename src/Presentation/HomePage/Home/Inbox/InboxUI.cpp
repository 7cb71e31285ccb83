#include "Presentation/HomePage/Home/Inbox/InboxUI.h"

#include <algorithm>
#include <cctype>

#include "Core/Utils/DateTimeUtils.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/WebView/WebAddress.h"
#include "Presentation/WebView/WebViewUI.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::Inbox {

using namespace Theme;
using Platform::Engine::GameObject;

namespace {

std::string Trim(const std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return first < last ? std::string(first, last) : std::string();
}

constexpr float cellHeight = 220;     // the template's height
// The text's room in the card: below the title line and above the date line.
constexpr float textTop = 76, textBottom = 64;
constexpr float textMargin = textTop + textBottom;

}  // namespace

// ---- one message

void InboxScrollMessageView::Awake() {
    if (!button) return;
    button->onClick.Clear();
    click_ = button->onClick.AddListener([this] {
        if (action_) action_();
    });
}

void InboxScrollMessageView::SetModel(const InboxScrollMessageModel& model, std::function<void()> onClick) {
    if (auto it = styles.find(model.isPublic); it != styles.end() && messageTypeImage) {
        messageTypeImage->sprite = it->second.messageTypeImageSprite;
        messageTypeImage->color = it->second.messageTypeImageColor;
    }
    if (seeMoreText) seeMoreText->SetActive(InboxUI::OpensPage(model.pageUrl));
    if (titleText) titleText->SetText(model.title);
    if (descriptionText) descriptionText->SetText(model.description);
    if (createDateText)
        createDateText->SetText(Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(
            model.createdDate, Services::Infrastructure::ServerTime::now()));
    action_ = std::move(onClick);
}

Platform::UI::Template InboxScrollMessageView::MakeTemplate() {
    return Platform::UI::Template("InboxScrollMessageView", [](GameObject* parent) {
        auto* root = GameObject::Create("InboxScrollMessageView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, cellHeight};
        auto* card = MakeCard("Card", root, Styles::listRow.card);
        Stretch(*card, Spacing::tiny);
        auto* view = root->AddComponent<InboxScrollMessageView>();
        view->button = card->AddComponent<Platform::UI::Button>();
        view->button->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
        auto* mark = MakePanel("Type", card, Palette::primary, Radius::pill);
        auto& m = mark->rectTransform();
        m.anchorMin = m.anchorMax = {1, 1};
        m.pivot = {1, 1};
        m.anchoredPosition = {-Spacing::medium, -Spacing::medium};
        m.sizeDelta = {28, 28};
        view->messageTypeImage = mark->GetComponent<Platform::UI::Image>();
        view->titleText = MakeLabel("Title", card, "", FontSize::body, Palette::text);
        view->titleText->style.fontStyle = Platform::UI::FontStyleBold;
        PlaceTop(*view->titleText->gameObject(), 50, Spacing::small);
        view->titleText->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::large - 40;
        // The text stretches over the card between the title and the bottom line.
        view->descriptionText = MakeLabel("Description", card, "", Styles::bodyText);
        view->descriptionText->style.richText = false;  // operator texts as they came
        Stretch(*view->descriptionText->gameObject());
        auto& d = view->descriptionText->gameObject()->rectTransform();
        d.sizeDelta = {-2 * Spacing::large, -textMargin};
        d.anchoredPosition = {0, (textBottom - textTop) / 2};
        view->createDateText = MakeLabel("CreatedDate", card, "", Styles::mutedText);
        PlaceBottom(*view->createDateText->gameObject(), 40, Spacing::small);
        view->createDateText->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::large;
        auto* more = MakeLabel("SeeMore", card, "بیشتر بخوانید", FontSize::caption, Palette::primary,
                               Platform::UI::TextAlignment::Left);
        PlaceBottom(*more->gameObject(), 40, Spacing::small);
        more->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::large;
        view->seeMoreText = more->gameObject();
        view->styles[true] = {true, Platform::UI::Sprite::Create("InboxPublic"), Palette::primary};
        view->styles[false] = {false, Platform::UI::Sprite::Create("InboxPrivate"), Palette::accent};
        root->SetActive(true);
        return root;
    });
}

// ---- the list

void InboxScrollController::OnDestroy() {
    if (scroller && scroller->delegate() == this) scroller->SetDelegate(nullptr);
}

void InboxScrollController::ReloadData(const std::vector<Services::Models::Inbox::InboxServiceOutput>& messages) {
    data.clear();
    for (const auto& m : messages)
        data.push_back({m.createdDate, m.description.value_or(""), m.pageUrl.value_or(""), m.title.value_or(""),
                        m.isPublic});
    if (data.empty()) {
        ClearDynamicHeightCache();
    } else {
        for (const auto& row : data) HeightOf(row.description);
    }
    if (measure_) measure_->gameObject()->SetActive(false);
    if (!scroller) return;
    if (!scroller->delegate()) scroller->SetDelegate(this);
    scroller->ReloadData(0);
}

void InboxScrollController::MeasureTemplate() {
    if (measure_) return;
    // One copy of the row, read once: its height, its text's room and minimum.
    if (auto* copy = cellViewTemplate.Instantiate(gameObject())) {
        if (auto* view = copy->GetComponent<InboxScrollMessageView>()) minHeight_ = view->minHeight;
        copy->SetActive(false);
        Platform::Engine::Object::Destroy(copy);
    }
    templateTextHeight_ = textMargin + 2 * Spacing::tiny;  // the card sits a tiny space inside the row
    const float margins = scroller ? scroller->padding.left + scroller->padding.right : 0;
    textWidth_ = std::max(Platform::UI::RectGeometry::GetSize(gameObject()->rectTransform()).x - margins -
                              2 * Spacing::large - 2 * Spacing::tiny,
                          1.0f);
    measure_ = MakeLabel("[Dummy Message Text]", gameObject(), "", Styles::bodyText);
    measure_->style.richText = false;
    measure_->raycastTarget = false;
    auto& r = measure_->gameObject()->rectTransform();
    r.anchorMin = r.anchorMax = {0, 0};
    r.sizeDelta = {textWidth_, 0};
    measure_->gameObject()->SetActive(false);
}

float InboxScrollController::HeightOf(const std::string& description) {
    if (auto it = dynamicHeights_.find(description); it != dynamicHeights_.end()) return it->second;
    MeasureTemplate();
    measure_->gameObject()->SetActive(true);
    measure_->SetText(description);
    const float text = measure_->GetPreferredHeight(textWidth_);
    // The row is the text's height plus the room around it; never below the minimum.
    const float height = std::max(text + templateTextHeight_, minHeight_);
    dynamicHeights_[description] = height;
    return height;
}

float InboxScrollController::GetCellViewSize(Platform::UI::Scroller&, int row) {
    if (row < 0 || row >= static_cast<int>(data.size())) return 0;
    return HeightOf(data[static_cast<std::size_t>(row)].description);
}

Platform::UI::ScrollerCellView* InboxScrollController::GetCellView(Platform::UI::Scroller& list, int row, int) {
    auto* cell = dynamic_cast<InboxScrollMessageView*>(list.GetCellView(cellViewTemplate));
    if (!cell || row < 0 || row >= static_cast<int>(data.size())) return cell;
    const auto model = data[static_cast<std::size_t>(row)];
    cell->SetModel(model, [this, model] { onViewClick.Raise(model); });
    return cell;
}

InboxScrollController* InboxScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("InboxList", parent);
    Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Spacing::tiny;
    auto* controller = object->AddComponent<InboxScrollController>();
    controller->scroller = list;
    controller->cellViewTemplate = InboxScrollMessageView::MakeTemplate();
    return controller;
}

// ---- the page

void InboxUI::Start() {
    if (scroller) click_ = scroller->onViewClick.Subscribe([this](const InboxScrollMessageModel& m) { Scroller_OnViewClick(m); });
}

void InboxUI::Open(Core::Page::IPage* parent, const std::vector<Services::Models::Inbox::InboxServiceOutput>& messages) {
    Page::Open(parent);
    ReloadScroller(messages);
}

void InboxUI::ReloadScroller(const std::vector<Services::Models::Inbox::InboxServiceOutput>& messages) {
    if (scroller) scroller->ReloadData(messages);
}

void InboxUI::Show() { gameObject()->SetActive(true); }
void InboxUI::Hide() { gameObject()->SetActive(false); }

void InboxUI::OnOpen(bool) { Show(); }

void InboxUI::OnClose() {
    Hide();
    Page::OnClose();
}

bool InboxUI::OpensPage(const std::string& pageUrl) {
    const auto address = Trim(pageUrl);
    if (address.empty()) return false;
    const auto scheme = WebView::WebAddress::Scheme(address);
    return !scheme || *scheme == "https";
}

void InboxUI::Scroller_OnViewClick(const InboxScrollMessageModel& model) {
    const auto address = Trim(model.pageUrl);
    if (!OpensPage(address) || !webViewUI) return;
    Hide();
    webViewUI->Open(this, address, pageNotFoundText);
}

InboxUI* InboxUI::Build(GameObject* parent) {
    auto* root = MakePanel("InboxUI", parent, Palette::background);
    Stretch(*root);
    root->SetActive(false);
    auto* title = MakeLabel("Title", root, "صندوق پیام", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), 100, Styles::header.height + Spacing::small);
    auto* rows = MakePanel("Rows", root, Color::clear());
    PlaceBetween(*rows, Styles::header.height + 130, Spacing::small);
    auto* page = root->AddComponent<InboxUI>();
    page->scroller = InboxScrollController::Build(rows);
    // The web view page the messages' links open in, over the inbox.
    auto* web = MakePanel("WebViewUI", parent, Palette::surface);
    Stretch(*web);
    web->SetActive(false);
    auto* alert = MakeLabel("Alert", web, "", Styles::bodyText);
    alert->SetAlignment(Platform::UI::TextAlignment::Center);
    Stretch(*alert->gameObject(), Spacing::large);
    auto* webView = web->AddComponent<WebView::WebViewUI>();
    webView->alertText = alert;
    page->webViewUI = webView;
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::Inbox
