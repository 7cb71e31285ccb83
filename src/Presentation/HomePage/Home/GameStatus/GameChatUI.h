#pragma once

// The private chat of the two players of a match, opened by the match page
// with the match, the history and the player's block list it fetched. It shows the
// competitor's header and the messages (text or sticker, the player's on the
// right), sends a typed text or a sticker, blocks or unblocks the competitor,
// clears the chat on this device, and offers to switch chat on when it is off.
// The home list hands it messages that arrive while it is open.
//
//   chatUI->Open(matchPage, match, messages, blockedIds, onClosed);
//   chatUI->OnNewMessage(messageId, envelope);      // from the game hub
//
// At most 100 messages are kept once a message has been added (the history
// as opened is shown whole). A message is listed only after the server took
// it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Json/IJsonService.h"
#include "Core/Page/Page.h"
#include "Core/Views/ListViews/ListView.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Template.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/GameStatus/ChatViews/GameEventItemView.h"
#include "Presentation/HomePage/Home/GameStatus/IGameChatUI.h"
#include "Presentation/Avatars/UnspecifiedCompetitor.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/WebSocket/GameHub.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IGameService.h"
#include "Services/IMessagingService.h"

namespace Palquin::Core::Dialogs {
class PopupMenu;
}
namespace Palquin::Platform::UI {
class Button;
class ScrollRect;
class TouchScreenKeyboard;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}

namespace Palquin::Presentation::HomePage::Home::GameStatus {

class GameChatUI : public Core::Page::Page, public IGameChatUI {
public:
    PALQUIN_PAGE_NAME(GameChatUI)
    static constexpr std::size_t maxMessages = 100;
    static constexpr int messageLimit = 512;
    static constexpr const char* blockLabel = "مسدود کردن";
    static constexpr const char* unblockLabel = "آزاد کردن";
    // The message button's caption: opens the keyboard, and sends while it is up.
    static constexpr const char* writeLabel = "پیام بنویس";
    static constexpr const char* sendLabel = "ارسال";

    // One listed message; `seq` keeps equal messages apart.
    struct Item {
        Services::Models::Account::ChatServiceOutput chat;
        std::uint64_t seq = 0;
        bool operator==(const Item& other) const { return seq == other.seq; }
    };

    Platform::UI::Template competitorStickerItemViewTemplate;
    Platform::UI::Template competitorTextItemViewTemplate;
    Platform::UI::Template currentUserStickerItemViewTemplate;
    Platform::UI::Template currentUserTextItemViewTemplate;
    Platform::Engine::GameObject* listViewContainer = nullptr;
    Avatars::UserInfoView* competitorUserInfo = nullptr;
    Platform::UI::Button* messageButton = nullptr;
    Core::Dialogs::PopupMenu* popupMenu = nullptr;
    Platform::UI::Button* popupMenuButton = nullptr;
    Platform::UI::ScrollRect* scrollRect = nullptr;
    Platform::UI::Button* stickerButton = nullptr;
    // What the chat opens: the sticker picker, whose answer is the chosen
    // sticker's id, none when closed without one. Without a picker the sticker
    // button is hidden. The match page passes it on from its own links.
    struct Links {
        std::function<void(std::function<void(std::optional<std::int32_t>)>)> openStickerDialog{};
    };
    void Link(Links links) { links_ = std::move(links); }
    const Links& links() const { return links_; }

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Platform::DI::DiContainer& diContainer,
                        const Avatars::UnspecifiedCompetitor& unspecifiedCompetitor, Services::IAccountService& accountService,
                        Services::IGameService& gameService, Services::IGameHelperService& gameHelperService,
                        Services::IMessagingService& messagingService, Core::Json::IJsonService& jsonService,
                        Applications::IApplicationService& applicationService, WebSocket::IGameHub& gameHub);

    // The match the chat was last opened for.
    Services::GamePtr game() const { return match_; }
    // Opens over `parent` for `match` (the one its parent page shows) with the history and
    // the block list; `onClosed` runs as it closes.
    void Open(Core::Page::IPage* parent, Services::GamePtr match,
              std::vector<Services::Models::Account::ChatServiceOutput> chatData,
              std::vector<std::int64_t> blockedUsers, std::function<void()> onClosed = {});

    bool isChatOpen() const override { return isOpen(); }
    void OnNewMessage(std::int64_t messageId, const std::string& message) override;
    void SendMessage(const std::string& message);
    void OpenMessageKeyboard();
    void ClearChat();
    void ChangeBlockState();
    void Block();
    void Unblock();
    void EnableChat();
    void OpenStickerDialog();
    void PromptUserToEnableChat();
    std::int64_t CompetitorUserId() const;

    const std::vector<Item>& messages() const;
    const std::vector<std::int64_t>& blockedUsers() const { return _blockedUsers; }
    bool typing() const { return _touchScreenKeyboardActive; }

    void OnOpen(bool initial) override;
    // The page, hidden, filling `parent`.
    static GameChatUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnGUI() override;
    void OnClose() override;

private:
    void ShowMessageButtonState();
    void Populate();
    void EnsureList();
    void Append(Services::Models::Account::ChatServiceOutput chat);
    void ScrollToBottomAtEndOfFrame();
    void OnPopupMenuClicked();
    ChatViews::GameEventItemView* Bind(const Item& item, ChatViews::GameEventItemView* view);

    using List = Core::Views::ListViews::ListView<Item, ChatViews::GameEventItemView>;
    std::shared_ptr<std::vector<Item>> _items = std::make_shared<std::vector<Item>>();
    std::unique_ptr<List> _listView;
    Platform::Engine::Subscription trim_;
    Services::IAccountService* _accountService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    std::vector<std::int64_t> _blockedUsers;
    std::vector<Services::Models::Account::ChatServiceOutput> _chatData;
    Services::IGameHelperService* _gameHelperService = nullptr;
    WebSocket::IGameHub* _gameHub = nullptr;
    Links links_;
    Services::GamePtr match_;
    std::function<void()> onClosed_;
    Services::IMessagingService* _messagingService = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    std::shared_ptr<Platform::UI::TouchScreenKeyboard> _touchScreenKeyboard;
    bool _touchScreenKeyboardActive = false;
    const Avatars::UnspecifiedCompetitor* _unspecifiedCompetitor = nullptr;
    std::uint64_t nextSeq_ = 0;
    Platform::Engine::Subscription stickerClick_, menuClick_, messageClick_;
};

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus
