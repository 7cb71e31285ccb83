#pragma once

// The player's live account data. Each game-data reply brings a new one; between
// replies services and screens change it in place, and the screens that show a
// value subscribe to that value's own change event.
//
//   Subscription s = data.coinsChanged.Subscribe([](std::int32_t o, std::int32_t n) { ShowCoins(n); });
//   data.coins(data.coins() - price);   // raises coinsChanged(old, new)
//
// Observable values have a getter and a setter that raises the event after
// storing (only on a change, except `coins`, which raises on every store). While
// `coinChangedAnimation` has a subscriber, a new balance is handed to it with a
// completion instead of being stored; the completion applies the change that was
// asked for (new minus old) to the balance held when it runs, so changes made
// while an animation is pending are kept. It runs once at most and does nothing
// after the model is gone. Memory only; main thread only; not copyable.

#include "Core/Utils/DateTime.h"
#include "Domain/Enums/AccountEnums.h"
#include "Domain/Enums/MatchEnums.h"
#include "Domain/Enums/Province.h"
#include "Platform/Engine/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::Startup {

using Core::Utils::DateTime;
using Platform::Engine::Event;
using OptionalText = std::optional<std::string>;

class AccountDetailsServiceModel {
public:
    AccountDetailsServiceModel() = default;
    AccountDetailsServiceModel(const AccountDetailsServiceModel&) = delete;
    AccountDetailsServiceModel& operator=(const AccountDetailsServiceModel&) = delete;

    // From the profile.
    OptionalText fullName;
    std::optional<Domain::Enums::Gender> gender;
    std::optional<Domain::Enums::Province> province;
    OptionalText nationalCode;
    std::optional<std::int32_t> cityId;
    OptionalText cityTitle;
    OptionalText birthdate;
    std::optional<Domain::Enums::VerificationStatus> status;
    OptionalText verificationrejectReason;

    const OptionalText& avatarPartIds() const { return _avatarPartIds; }
    void avatarPartIds(OptionalText value);
    std::int32_t coins() const { return _coins; }
    void coins(std::int32_t value);
    const OptionalText& displayName() const { return _displayName; }
    // A changed name also uses up one rename.
    void displayName(OptionalText value);
    std::int32_t experience() const { return _experience; }
    void experience(std::int32_t value);
    const OptionalText& inventoryOfAvatarPartIds() const { return _inventoryOfAvatarPartIds; }
    void inventoryOfAvatarPartIds(OptionalText value);
    std::int32_t level() const { return _level; }
    void level(std::int32_t value);
    std::int32_t newInboxMessageCount() const { return _newInboxMessageCount; }
    void newInboxMessageCount(std::int32_t value);
    std::int32_t renameAbilityCount() const { return _renameAbilityCount; }
    void renameAbilityCount(std::int32_t value);
    std::int32_t score() const { return _score; }
    // A negative score is stored as 0.
    void score(std::int32_t value);
    std::int32_t unclaimedInvitationRewardCount() const { return _unclaimedInvitationRewardCount; }
    void unclaimedInvitationRewardCount(std::int32_t value);
    const std::optional<DateTime>& lastRequestDonationDate() const { return _lastRequestDonationDate; }
    void lastRequestDonationDate(std::optional<DateTime> value);

    std::optional<DateTime> unlitmitedTurnBasedGameUntilDate;

    // (old coins, new coins, done): the coin-reward animation; done stores the change.
    Event<std::int32_t, std::int32_t, std::function<void()>> coinChangedAnimation;
    Event<OptionalText, OptionalText> avatarPartIdsChanged;
    Event<std::int32_t, std::int32_t> coinsChanged;
    Event<OptionalText, OptionalText> displayNameChanged;
    Event<std::int32_t, std::int32_t> experienceChanged;
    Event<OptionalText, OptionalText> inventoryOfAvatarPartIdsChanged;
    Event<std::optional<DateTime>, std::optional<DateTime>> lastRequestDonationDateChanged;
    Event<std::int32_t, std::int32_t> levelChanged;
    Event<std::int32_t, std::int32_t> newInboxMessageCountChanged;
    Event<std::int32_t, std::int32_t> renameAbilityCountChanged;
    Event<std::int32_t, std::int32_t> scoreChanged;
    Event<std::int32_t, std::int32_t> unclaimedInvitationRewardCountChanged;

    bool chatEnabled = false;
    std::optional<std::int32_t> dailyRewardDay;  // absent when nothing can be claimed
    OptionalText email;
    Domain::Enums::FriendlyGameRequest friendlyGameRequest = Domain::Enums::FriendlyGameRequest::Open;
    std::optional<std::int64_t> groupId;
    bool hasGroup = false;
    std::int64_t id = 0;
    std::vector<std::int64_t> friendIds;
    bool isFirstGamePlayed = false;
    bool isGuest = false;
    bool isTutorialCompleted = false;
    DateTime lastReceivedEnergyDate{};
    OptionalText mobile;
    std::optional<DateTime> nextAdValidTime;
    bool notificationEnabled = false;
    OptionalText notificationToken;
    std::vector<std::int32_t> stickerPacks;

private:
    void StoreCoinsChange(std::int64_t change);

    OptionalText _avatarPartIds;
    std::int32_t _coins = 0;
    OptionalText _displayName;
    std::int32_t _experience = 0;
    OptionalText _inventoryOfAvatarPartIds;
    std::int32_t _level = 0;
    std::int32_t _newInboxMessageCount = 0;
    std::int32_t _renameAbilityCount = 0;
    std::int32_t _score = 0;
    std::int32_t _unclaimedInvitationRewardCount = 0;
    std::optional<DateTime> _lastRequestDonationDate;

    // Completions handed to the animation check this before touching the model.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Palquin::Services::Models::Startup
