#include "Services/Models/Startup/AccountDetailsServiceModel.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Palquin::Services::Models::Startup {

namespace {

template <typename T>
bool StoreIfChanged(T& field, T value, const auto& changed) {
    if (field == value) return false;
    T old = std::exchange(field, value);
    changed.Raise(std::move(old), std::move(value));
    return true;
}

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void AccountDetailsServiceModel::coins(std::int32_t value) {
    std::int64_t change = std::int64_t(value) - _coins;
    if (!coinChangedAnimation.HasSubscribers()) {
        StoreCoinsChange(change);
        return;
    }
    // The completion carries the change, not the balance it was asked from: a
    // debit stored while the animation plays must survive the animation's end.
    auto pending = std::make_shared<bool>(true);
    std::weak_ptr<int> alive = alive_;
    std::function<void()> done = [this, alive, pending, change] {
        if (!*pending || alive.expired()) return;
        *pending = false;
        StoreCoinsChange(change);
    };
    coinChangedAnimation.Raise(_coins, value, std::move(done));
}

void AccountDetailsServiceModel::StoreCoinsChange(std::int64_t change) {
    std::int32_t old = _coins;
    _coins = Saturate(old + change);
    coinsChanged.Raise(old, _coins);
}

void AccountDetailsServiceModel::avatarPartIds(OptionalText value) {
    StoreIfChanged(_avatarPartIds, std::move(value), avatarPartIdsChanged);
}

void AccountDetailsServiceModel::displayName(OptionalText value) {
    if (StoreIfChanged(_displayName, std::move(value), displayNameChanged))
        renameAbilityCount(Saturate(std::int64_t(_renameAbilityCount) - 1));
}

void AccountDetailsServiceModel::experience(std::int32_t value) {
    StoreIfChanged(_experience, value, experienceChanged);
}

void AccountDetailsServiceModel::inventoryOfAvatarPartIds(OptionalText value) {
    StoreIfChanged(_inventoryOfAvatarPartIds, std::move(value), inventoryOfAvatarPartIdsChanged);
}

void AccountDetailsServiceModel::level(std::int32_t value) { StoreIfChanged(_level, value, levelChanged); }

void AccountDetailsServiceModel::newInboxMessageCount(std::int32_t value) {
    StoreIfChanged(_newInboxMessageCount, value, newInboxMessageCountChanged);
}

void AccountDetailsServiceModel::renameAbilityCount(std::int32_t value) {
    StoreIfChanged(_renameAbilityCount, value, renameAbilityCountChanged);
}

void AccountDetailsServiceModel::score(std::int32_t value) {
    StoreIfChanged(_score, std::max(value, 0), scoreChanged);
}

void AccountDetailsServiceModel::unclaimedInvitationRewardCount(std::int32_t value) {
    StoreIfChanged(_unclaimedInvitationRewardCount, value, unclaimedInvitationRewardCountChanged);
}

void AccountDetailsServiceModel::lastRequestDonationDate(std::optional<DateTime> value) {
    StoreIfChanged(_lastRequestDonationDate, std::move(value), lastRequestDonationDateChanged);
}

}  // namespace Palquin::Services::Models::Startup
