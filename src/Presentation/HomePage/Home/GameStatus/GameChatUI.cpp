#include "Presentation/HomePage/Home/GameStatus/GameChatUI.h"

#include <algorithm>

#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/PopupMenu.h"
#include "Core/Dialogs/WarningMessageBox.h"
#include "Core/Logs/LoggerWrapper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/TouchScreenKeyboard.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus {

using Platform::Engine::GameObject;
using Services::Infrastructure::ServerTime;
using Services::Models::Account::ChatServiceOutput;
using Services::Models::Messaging::MessageType;
using ChatViews::GameEventItemView;
using ChatViews::GameStickerMessageView;
using ChatViews::GameTextMessageView;

namespace {

void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

}  // namespace

void GameChatUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& /*diContainer*/,
                                const Avatars::UnspecifiedCompetitor& unspecifiedCompetitor,
                                Services::IAccountService& accountService, Services::IGameService&,
                                Services::IGameHelperService& gameHelperService,
                                Services::IMessagingService& messagingService, Core::Json::IJsonService&,
                                Applications::IApplicationService& applicationService, WebSocket::IGameHub& gameHub) {
    _serviceRunner = &serviceRunner;
    _unspecifiedCompetitor = &unspecifiedCompetitor;
    _accountService = &accountService;
    _gameHelperService = &gameHelperService;
    _messagingService = &messagingService;
    _applicationService = &applicationService;
    _gameHub = &gameHub;
}

void GameChatUI::Awake() {
    if (stickerButton)
        stickerClick_ = stickerButton->onClick.AddListener([this] {
            OpenStickerDialog();
            Click();
        });
    if (popupMenuButton)
        menuClick_ = popupMenuButton->onClick.AddListener([this] {
            Click();
            OnPopupMenuClicked();
        });
    if (messageButton) messageClick_ = messageButton->onClick.AddListener([this] { OpenMessageKeyboard(); });
}

void GameChatUI::Open(Core::Page::IPage* parent, Services::GamePtr match, std::vector<ChatServiceOutput> chatData,
                      std::vector<std::int64_t> blockedUsers, std::function<void()> onClosed) {
    match_ = std::move(match);
    onClosed_ = std::move(onClosed);
    _chatData = std::move(chatData);
    _blockedUsers = std::move(blockedUsers);
    Page::Open(parent);
}

void GameChatUI::OnOpen(bool) {
    gameObject()->SetActive(true);
    if (stickerButton) stickerButton->gameObject()->SetActive(links_.openStickerDialog != nullptr);
    const auto match = game();
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    const auto competitor = match ? match->GetCompetitor(me) : std::nullopt;
    if (competitorUserInfo) {
        if (competitor)
            competitorUserInfo->Set(competitor->id, competitor->displayName, competitor->avatarPartIds, 0,
                                    competitor->level, 0);
        else if (_unspecifiedCompetitor)
            competitorUserInfo->Set(_unspecifiedCompetitor->id, _unspecifiedCompetitor->displayName,
                                    _unspecifiedCompetitor->avatarPartIds, 0, 0, 0);
    }
    _touchScreenKeyboardActive = false;
    Populate();
}

void GameChatUI::EnsureList() {
    if (_listView) return;
    _listView = std::make_unique<List>(
        _items, [this](const Item& item, GameEventItemView* view) { return Bind(item, view); },
        [](const Item&, GameEventItemView* view) {
            if (view) Platform::Engine::Object::Destroy(view->gameObject());
        },
        [](const Item&) {});
    trim_ = _listView->onAdd.Subscribe([this](const Item&) {
        if (_listView->size() > maxMessages) _listView->RemoveItemAt(0);
    });
}

const std::vector<GameChatUI::Item>& GameChatUI::messages() const {
    static const std::vector<Item> none;
    return _listView ? _listView->items() : none;
}

void GameChatUI::Populate() {
    if (listViewContainer) listViewContainer->SetActive(true);
    EnsureList();
    const auto match = game();
    std::vector<ChatServiceOutput> shown = _chatData;
    if (match && _gameHelperService)
        if (const auto cleared = _gameHelperService->GetChatClearDate(match->id))
            std::erase_if(shown, [&](const ChatServiceOutput& c) { return c.createdDate < *cleared; });
    _listView->Clear();
    for (auto& chat : shown) _items->push_back({std::move(chat), nextSeq_++});
    _listView->Refresh();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0);
    // Again once the rows have been laid out.
    ScrollToBottomAtEndOfFrame();
}

GameEventItemView* GameChatUI::Bind(const Item& item, GameEventItemView* view) {
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    const bool mine = item.chat.senderUserId == me;
    Services::Models::Messaging::MessageModel envelope;
    try {
        envelope = _messagingService->Decode(item.chat.message.value_or(""));
    } catch (const std::exception& e) {
        // A message this client cannot read is shown as an empty text.
        static const Core::Logs::LoggerWrapper log("GameChatUI", false);
        log.w(std::string("Unreadable chat message: ") + e.what());
        envelope = _messagingService->CreateTextModel(std::string());
    }
    switch (envelope.type) {
        case MessageType::Sticker: {
            auto* sticker = dynamic_cast<GameStickerMessageView*>(view);
            if (!sticker) {
                if (view) Platform::Engine::Object::Destroy(view->gameObject());
                auto& t = mine ? currentUserStickerItemViewTemplate : competitorStickerItemViewTemplate;
                sticker = t.Instantiate<GameStickerMessageView>(listViewContainer);
            }
            if (!sticker) return view;
            const auto id = _messagingService->GetStickerFromMessage(envelope);
            return sticker->Set(item.chat.senderUserId, _messagingService->GetSticker(id).sprite, item.chat.createdDate);
        }
        case MessageType::Text: {
            auto* text = dynamic_cast<GameTextMessageView*>(view);
            if (!text) {
                if (view) Platform::Engine::Object::Destroy(view->gameObject());
                auto& t = mine ? currentUserTextItemViewTemplate : competitorTextItemViewTemplate;
                text = t.Instantiate<GameTextMessageView>(listViewContainer);
            }
            if (!text) return view;
            return text->Set(item.chat.senderUserId, _messagingService->GetTextFromMessage(envelope),
                             item.chat.createdDate);
        }
    }
    return view;
}

void GameChatUI::Append(ChatServiceOutput chat) {
    EnsureList();
    _listView->AddItem({std::move(chat), nextSeq_++});
    ScrollToBottomAtEndOfFrame();
}

void GameChatUI::ScrollToBottomAtEndOfFrame() {
    Platform::Engine::Weak<GameChatUI> self(this);
    StartCoroutine([](Platform::Engine::Weak<GameChatUI> page) -> Platform::Engine::Routine {
        co_await Platform::Engine::WaitForEndOfFrame{};
        if (auto* p = page.Get(); p && p->scrollRect) p->scrollRect->SetVerticalNormalizedPosition(0);
    }(self));
}

void GameChatUI::OnNewMessage(std::int64_t messageId, const std::string& message) {
    ChatServiceOutput chat;
    chat.message = message;
    chat.createdDate = ServerTime::now();
    chat.senderUserId = CompetitorUserId();
    Append(std::move(chat));
    if (_gameHub) _gameHub->PrivateMessageWereSeen(messageId);
}

std::int64_t GameChatUI::CompetitorUserId() const {
    const auto match = game();
    if (!match) return 0;
    const std::int64_t first = match->firstUser ? match->firstUser->id : 0;
    const std::int64_t second = match->secondUser ? match->secondUser->id : 0;
    const std::int64_t me = _accountService ? _accountService->userId() : 0;
    return first == me ? second : first;
}

void GameChatUI::OpenMessageKeyboard() {
    // Pressed again while the keyboard is up, the button sends what was typed.
    if (_touchScreenKeyboard && _touchScreenKeyboard->active()) {
        const std::string text = _touchScreenKeyboard->text();
        _touchScreenKeyboard->Hide();
        _touchScreenKeyboard.reset();
        _touchScreenKeyboardActive = false;
        ShowMessageButtonState();
        if (!text.empty() && _messagingService) SendMessage(_messagingService->EncodeText(text));
        return;
    }
    _touchScreenKeyboardActive = true;
}

void GameChatUI::ShowMessageButtonState() {
    if (!messageButton) return;
    if (auto* label = messageButton->GetComponentInChildren<Platform::UI::Text>(true))
        label->SetText(_touchScreenKeyboardActive ? sendLabel : writeLabel);
}

void GameChatUI::OnGUI() {
    if (!_touchScreenKeyboardActive) return;
    using Keyboard = Platform::UI::TouchScreenKeyboard;
    // One line: the return key sends, as the button beside it does.
    if (!_touchScreenKeyboard) {
        _touchScreenKeyboard =
            Keyboard::Open("", Platform::UI::TouchScreenKeyboardType::Default, true, false, false, false, "", messageLimit);
        ShowMessageButtonState();
    }
    switch (_touchScreenKeyboard->status()) {
        case Keyboard::Status::Done: {
            const std::string text = _touchScreenKeyboard->text();
            _touchScreenKeyboard.reset();
            _touchScreenKeyboardActive = false;
            ShowMessageButtonState();
            if (!text.empty() && _messagingService) SendMessage(_messagingService->EncodeText(text));
            break;
        }
        case Keyboard::Status::Canceled:
        case Keyboard::Status::LostFocus:
            _touchScreenKeyboard.reset();
            _touchScreenKeyboardActive = false;
            ShowMessageButtonState();
            break;
        case Keyboard::Status::Visible: break;
    }
}

void GameChatUI::SendMessage(const std::string& message) {
    if (!_accountService || !_serviceRunner) return;
    auto* data = _accountService->data();
    if (!data || !data->chatEnabled) {
        PromptUserToEnableChat();
        return;
    }
    const std::int64_t competitor = CompetitorUserId();
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this, competitor, message](auto callback) {
            return _accountService->SendMessage(competitor, message, std::move(callback));
        },
        [this, competitor, message](const Services::Infrastructure::ServiceResponse<void>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                ChatServiceOutput chat;
                chat.message = message;
                chat.senderUserId = _accountService->userId();
                chat.createdDate = ServerTime::now();
                chat.receiverUserId = competitor;
                chat.seen = true;
                Append(std::move(chat));
                return;
            }
            if (r.resultCode == Domain::Enums::ApiResultCode::SendMessageFailed) {
                _serviceRunner->Prompt(r.errorMessage.value_or(""), ServiceRunners::RetryMode::NoRetry,
                                       Core::Dialogs::MessageType::Error);
                return;
            }
            Platform::Engine::Weak<GameChatUI> self(this);
            ServiceRunners::RetryOrRestart(*_serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, _applicationService, [self, message] {
                                               if (auto* page = self.Get()) page->SendMessage(message);
                                           });
        });
}

void GameChatUI::PromptUserToEnableChat() {
    if (!Core::Dialogs::DialogBoxManager::current()) return;
    auto* box = Core::Dialogs::DialogBoxManager::Get<Core::Dialogs::WarningMessageBox>();
    Platform::Engine::Weak<GameChatUI> self(this);
    box->AddCloseHandler([self](Core::Dialogs::DialogBox* d) {
        auto* page = self.Get();
        if (page && static_cast<Core::Dialogs::WarningMessageBox*>(d)->selectedButton() ==
                        Core::Dialogs::WarningMessageBox::BTN_YES)
            page->EnableChat();
    });
    box->Open("هشدار", "گفتگو برای تو غیر فعاله.\nمی‌خوای فعال بشه؟", Core::Dialogs::WarningMessageBox::BTN_YES_NO_CANCEL,
              Core::Dialogs::MessageType::Warning);
}

void GameChatUI::EnableChat() {
    if (!_accountService || !_serviceRunner) return;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false,
        [this](auto callback) { return _accountService->EnableChat(true, std::move(callback)); },
        [this](const Services::Infrastructure::ServiceResponse<void>& r) {
            if (r.isHandled || r.isSucceeded) return;
            Platform::Engine::Weak<GameChatUI> self(this);
            ServiceRunners::RetryOrRestart(*_serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, _applicationService, [self] {
                                               if (auto* page = self.Get()) page->EnableChat();
                                           });
        });
}

void GameChatUI::OpenStickerDialog() {
    auto* data = _accountService ? _accountService->data() : nullptr;
    if (!data || !data->chatEnabled) {
        PromptUserToEnableChat();
        return;
    }
    if (!links_.openStickerDialog || !_messagingService) return;
    Platform::Engine::Weak<GameChatUI> self(this);
    links_.openStickerDialog([self](std::optional<std::int32_t> sticker) {
        auto* page = self.Get();
        if (page && sticker) page->SendMessage(page->_messagingService->EncodeSticker(*sticker));
    });
}

void GameChatUI::OnPopupMenuClicked() {
    if (!popupMenu) return;
    const bool blocked = std::find(_blockedUsers.begin(), _blockedUsers.end(), CompetitorUserId()) != _blockedUsers.end();
    popupMenu->Open();
    if (!popupMenu->menuItems().empty())
        if (auto* first = popupMenu->menuItems()[0].Get())
            if (auto* label = first->gameObject()->GetComponentInChildren<Platform::UI::Text>())
                label->SetText(blocked ? unblockLabel : blockLabel);
}

void GameChatUI::ChangeBlockState() {
    const bool blocked = std::find(_blockedUsers.begin(), _blockedUsers.end(), CompetitorUserId()) != _blockedUsers.end();
    if (blocked)
        Unblock();
    else
        Block();
}

namespace {

template <class Start, class Done>
void RunBlockCall(ServiceRunners::ServiceRunner& runner, GameChatUI* page, Applications::IApplicationService* app,
                  Start start, Done done) {
    ServiceRunners::RunScreenCall<void>(
        runner, page, false, std::move(start),
        [&runner, page, app, done = std::move(done)](const Services::Infrastructure::ServiceResponse<void>& r) {
            if (r.isHandled) return;
            if (r.isSucceeded) {
                done();
                return;
            }
            Platform::Engine::Weak<GameChatUI> self(page);
            ServiceRunners::RetryOrRestart(*runner.Prompt(r, ServiceRunners::RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, app, [self] {
                                               if (auto* p = self.Get()) p->ChangeBlockState();
                                           });
        });
}

}  // namespace

void GameChatUI::Block() {
    if (!_accountService || !_serviceRunner) return;
    const std::int64_t competitor = CompetitorUserId();
    RunBlockCall(
        *_serviceRunner, this, _applicationService,
        [this, competitor](auto callback) { return _accountService->Block(competitor, std::move(callback)); },
        [this, competitor] { _blockedUsers.push_back(competitor); });
}

void GameChatUI::Unblock() {
    if (!_accountService || !_serviceRunner) return;
    const std::int64_t competitor = CompetitorUserId();
    RunBlockCall(
        *_serviceRunner, this, _applicationService,
        [this, competitor](auto callback) { return _accountService->Unblock(competitor, std::move(callback)); },
        [this, competitor] { std::erase(_blockedUsers, competitor); });
}

void GameChatUI::ClearChat() {
    const auto match = game();
    if (match && _gameHelperService) _gameHelperService->SetChatClearDate(match->id, ServerTime::now());
    EnsureList();
    _listView->Clear();
    _listView->Refresh();
}

void GameChatUI::OnClose() {
    gameObject()->SetActive(false);
    // The keyboard goes with the page, so it does not stay up over the match.
    if (_touchScreenKeyboard) _touchScreenKeyboard->Hide();
    _touchScreenKeyboard.reset();
    _touchScreenKeyboardActive = false;
    ShowMessageButtonState();
    Page::OnClose();
    if (onClosed_) onClosed_();
}

GameChatUI* GameChatUI::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MakePanel("GameChatUI", parent, Palette::background);
    root->SetActive(false);
    auto* page = root->AddComponent<GameChatUI>();

    auto* top = MakePanel("Header", root, Palette::header);
    PlaceTop(*top, 240);
    auto* info = GameObject::Create("Competitor", top);
    PlaceAt(*info, {120, 0}, {700, 200});
    page->competitorUserInfo = Avatars::UserInfoView::Build(info, Avatars::UserInfoView::Layout::HeaderRow);
    page->popupMenuButton = MakeButton("MenuButton", top, "بیشتر", Styles::iconButton);
    PlaceAt(*page->popupMenuButton->gameObject(), {-440, 0}, {Size::icon, Size::icon});

    auto* scroll = GameObject::Create("Messages", root);
    PlaceBetween(*scroll, 260, 220);
    auto* scrollRect = scroll->AddComponent<Platform::UI::ScrollRect>();
    scrollRect->horizontal = false;
    auto* content = GameObject::Create("Content", scroll);
    auto& rt = content->rectTransform();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {0, 0};
    auto* layout = content->AddComponent<Platform::UI::VerticalLayoutGroup>();
    layout->spacing = Spacing::small;
    layout->childControlHeight = true;
    layout->childForceExpandHeight = false;
    content->AddComponent<Platform::UI::ContentSizeFitter>()->verticalFit =
        Platform::UI::ContentSizeFitter::FitMode::PreferredSize;
    scrollRect->content = content;
    page->scrollRect = scrollRect;
    page->listViewContainer = content;

    page->currentUserTextItemViewTemplate =
        Platform::UI::Template("CurrentUserText", [](GameObject* p) { return GameTextMessageView::Build(p, true)->gameObject(); });
    page->competitorTextItemViewTemplate =
        Platform::UI::Template("CompetitorText", [](GameObject* p) { return GameTextMessageView::Build(p, false)->gameObject(); });
    page->currentUserStickerItemViewTemplate = Platform::UI::Template(
        "CurrentUserSticker", [](GameObject* p) { return GameStickerMessageView::Build(p, true)->gameObject(); });
    page->competitorStickerItemViewTemplate = Platform::UI::Template(
        "CompetitorSticker", [](GameObject* p) { return GameStickerMessageView::Build(p, false)->gameObject(); });

    auto* bar = MakePanel("Compose", root, Palette::surface);
    PlaceBottom(*bar, 200);
    page->messageButton = MakeButton("MessageButton", bar, writeLabel,
                                     ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::body, 700,
                                                 Size::buttonHeight, Radius::pill});
    PlaceAt(*page->messageButton->gameObject(), {120, 0}, {700, Size::buttonHeight});
    page->stickerButton = MakeButton("StickerButton", bar, "استیکر", Styles::secondaryButton);
    PlaceAt(*page->stickerButton->gameObject(), {-380, 0}, {240, Size::buttonHeight});

    // The block and clear menu, above the page.
    auto* menuObject = Core::Dialogs::DefaultDialogs::BuildPopupMenu(root, {blockLabel, "پاک کردن گفتگو"});
    auto* menu = menuObject->GetComponent<Core::Dialogs::PopupMenu>();
    menu->AddCloseHandler([page](Core::Dialogs::DialogBox* d) {
        switch (static_cast<Core::Dialogs::PopupMenu*>(d)->selectedIndex()) {
            case 0: page->ChangeBlockState(); break;
            case 1:
            case 2: page->ClearChat(); break;
            default: break;
        }
    });
    page->popupMenu = menu;
    root->SetActive(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
