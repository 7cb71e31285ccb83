#include "Services/Infrastructure/UserTokenService.h"

#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Services::Infrastructure {

using Domain::OAuthTokens;

UserTokenService::UserTokenService(ITokenRecordStore& repository, const LegacyReader& legacyPreferences, Tag)
    : _repository(repository) {
    // An unreadable record counts as none: the legacy texts (or empty ones) replace it.
    auto stored = _repository.GetAll();
    if (!stored->empty()) tokens_ = std::move(stored->front());
    if (!tokens_) {
        auto read = [&](std::string_view key) {
            std::optional<std::string> value;
            if (legacyPreferences) value = legacyPreferences(key);
            return value.value_or(std::string());
        };
        Set(read("AccessToken"), read("RefreshToken"), ServerTime::now(), 1);
    }
}

UserTokenService::LegacyReader UserTokenService::FromPreferences(const Platform::Storage::PreferenceStore& preferences) {
    return [&preferences](std::string_view key) { return preferences.GetString(key); };
}

std::optional<OAuthTokens> UserTokenService::tokens() const {
    std::lock_guard lock(mutex_);
    return tokens_;
}

std::optional<std::string> UserTokenService::accessToken() const {
    std::lock_guard lock(mutex_);
    if (!tokens_) return std::nullopt;
    return tokens_->accessToken;
}

bool UserTokenService::AccessTokenIs(std::string_view text) const {
    std::lock_guard lock(mutex_);
    const std::optional<std::string>* held = tokens_ ? &tokens_->accessToken : nullptr;
    return held && *held ? std::string_view(**held) == text : text.empty();
}

void UserTokenService::tokens(std::optional<OAuthTokens> value) {
    std::optional<OAuthTokens> snapshot;
    bool insert = false;
    {
        std::lock_guard lock(mutex_);
        tokens_ = std::move(value);
        version_.fetch_add(1, std::memory_order_release);
        snapshot = tokens_;
        insert = snapshot && !snapshot->entityId;
    }
    if (snapshot) Write(std::move(*snapshot), insert);
}

void UserTokenService::InvalidateAccessToken() {
    std::optional<OAuthTokens> snapshot;
    {
        std::lock_guard lock(mutex_);
        if (!tokens_) return;
        tokens_->accessToken.reset();
        version_.fetch_add(1, std::memory_order_release);
        snapshot = tokens_;
    }
    Write(std::move(*snapshot), !snapshot->entityId);
}

void UserTokenService::Set(std::string accessToken, std::string refreshToken, Core::Utils::DateTime currentTime,
                           std::int32_t expireDuration) {
    OAuthTokens snapshot;
    bool insert = false;
    {
        std::lock_guard lock(mutex_);
        if (!tokens_) tokens_.emplace();
        tokens_->Set(std::move(accessToken), std::move(refreshToken), currentTime, expireDuration);
        version_.fetch_add(1, std::memory_order_release);
        snapshot = *tokens_;
        insert = !snapshot.entityId;
    }
    Write(std::move(snapshot), insert);
}

void UserTokenService::Write(OAuthTokens snapshot, bool insert) {
    // A failed write is logged by the repository; the record stays held for the run.
    if (insert) {
        (void)_repository.Insert(snapshot);
        std::lock_guard lock(mutex_);
        // Keep the row id even when the write failed, so the next write makes the same row.
        if (tokens_ && !tokens_->entityId) tokens_->entityId = snapshot.entityId;
    } else {
        (void)_repository.Update(snapshot);
    }
}

}  // namespace Palquin::Services::Infrastructure
