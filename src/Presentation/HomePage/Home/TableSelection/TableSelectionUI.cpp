#include "Presentation/HomePage/Home/TableSelection/TableSelectionUI.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Template.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Home/GameStatus/GameStatusUI.h"
#include "Presentation/Utilities/PageItem.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Utilities/ButtonPager.h"
#include "Presentation/Utilities/PagePager.h"
#include "Presentation/Utilities/SwipePager.h"

namespace Palquin::Presentation::HomePage::Home::TableSelection {

using Platform::Engine::GameObject;
using namespace Presentation::Theme;

namespace {
constexpr float kPageWidth = 760;
constexpr float kPageHeight = 900;
}  // namespace

void TableSelectionUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                      Services::IStartupService& startupService, Services::IAccountService& accountService,
                                      Services::IGameHelperService& gameHelperService, Services::IGameService& gameService,
                                      Applications::IApplicationService& applicationService) {
    services_ = {&serviceRunner, &gameHelperService, &gameService, &startupService, &accountService, &applicationService};
    rankedMatchStart_.reset();
}

GameMenu::RankedMatchStart& TableSelectionUI::rankedMatchStart() {
    if (!rankedMatchStart_) {
        rankedMatchStart_ = std::make_unique<GameMenu::RankedMatchStart>(services_, this);
        rankedMatchStart_->onCreated = [this](Services::GamePtr match, const GameMenu::RankedMatchStart::Request&, bool) {
            auto* status = links_.gameStatusUI.Get();
            if (!status) return;
            Hide();
            status->Open(this);
            status->game(std::move(match));
        };
    }
    return *rankedMatchStart_;
}

void TableSelectionUI::OnOpen(bool initial) {
    gameObject()->SetActive(true);
    if (initial && !_isInitialzed) Initialize();
}

void TableSelectionUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

void TableSelectionUI::Hide() { gameObject()->SetActive(false); }

void TableSelectionUI::Initialize() {
    _isInitialzed = true;
    FetchPagesFromApi();
    if (pager) pageChanged_ = pager->OnPageChanged.AddListener([this](int index) { UpdateDetails(index); });
}

void TableSelectionUI::FetchPagesFromApi() {
    if (!pager) return;
    pager->InitializePages(_tablesDataOutput, [this] { NewRankedMatch(); });
    // The pages side by side in the carousel's content.
    if (auto* content = pager->content()) {
        const auto count = content->childCount();
        content->rectTransform().sizeDelta = {kPageWidth * static_cast<float>(count), kPageHeight};
        for (std::size_t i = 0; i < count; ++i)
            content->GetChild(i)->rectTransform().anchoredPosition = {
                kPageWidth * (static_cast<float>(i) - (static_cast<float>(count) - 1) / 2.0f), 0};
    }
    UpdateDetails(pager->currentPageIndex());
}

void TableSelectionUI::UpdateDetails(int pageIndex) {
    if (!pager) return;
    if (auto table = pager->GetPageData(pageIndex)) _turnDuration = table->turnDuration;
}

Platform::UI::Button* TableSelectionUI::GetEntryButton() { return GetButtonAtIndex(0); }

Platform::UI::Button* TableSelectionUI::GetButtonAtIndex(int index) {
    return pager ? pager->GetButtonAtIndex(index) : nullptr;
}

Platform::UI::Button* TableSelectionUI::GetLastButton() { return pager ? pager->GetLastButton() : nullptr; }

void TableSelectionUI::NewRankedMatch() {
    rankedMatchStart().Create({.turnDuration = _turnDuration});
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

void TableSelectionUI::ActiveUnlimitedGame(std::function<void()> onActivated) {
    rankedMatchStart().ActiveUnlimitedGame(std::move(onActivated));
}

void TableSelectionUI::NewRankedGameByCoin() { rankedMatchStart().NewRankedGameByCoin(_turnDuration); }

TableSelectionUI* TableSelectionUI::Build(GameObject* parent, Links links) {
    auto* root = MakePanel("TableSelectionUI", parent, Palette::background);
    root->SetActive(false);
    auto* title = MakeLabel("Title", root, "انتخاب میز", Styles::titleText);
    title->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*title->gameObject(), Size::headerHeight, Spacing::large);

    auto* view = GameObject::Create("Carousel", root);
    PlaceAt(*view, {0, -40}, {kPageWidth, kPageHeight});
    auto* content = GameObject::Create("Content", view);
    PlaceAt(*content, {0, 0}, {kPageWidth, kPageHeight});
    auto* scroll = view->AddComponent<Platform::UI::ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = Platform::UI::ScrollRect::MovementType::Clamped;
    auto* pager = view->AddComponent<Utilities::PagePager>(Platform::UI::Template("PageItem", [](GameObject* at) {
        auto* page = GameObject::Create("PageItem", at);
        PlaceAt(*page, {0, 0}, {kPageWidth - 60, kPageHeight - 40});
        MakeCard("Card", page);
        auto* item = page->AddComponent<Utilities::PageItem>();
        item->titleText = MakeLabel("Title", page, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);
        PlaceAt(*item->titleText->gameObject(), {0, 120}, {kPageWidth - 120, 520});
        item->newGameButton = MakeButton("NewGame", page, "رقابت کن");
        PlaceAt(*item->newGameButton->gameObject(), {0, -330}, {420, Size::buttonHeight});
        return page;
    }));
    auto* previous = MakeButton("Previous", root, "<", Styles::secondaryButton);
    PlaceAt(*previous->gameObject(), {-440, -40}, {100, 100});
    auto* next = MakeButton("Next", root, ">", Styles::secondaryButton);
    PlaceAt(*next->gameObject(), {440, -40}, {100, 100});
    view->AddComponent<Utilities::ButtonPager>(previous, next);
    view->AddComponent<Utilities::SwipePager>();

    auto* page = root->AddComponent<TableSelectionUI>();
    page->pager = pager;
    page->links_ = std::move(links);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::TableSelection
