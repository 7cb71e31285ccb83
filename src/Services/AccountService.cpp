#include "Services/AccountService.h"

#include "Core/Utils/StringUtils.h"
#include "Platform/Engine/Application.h"
#include "Services/Infrastructure/DeviceIdentifier.h"
#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/ServerTime.h"
#include "Services/Infrastructure/StoredRow.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using Domain::Account::TempMobileRegistrationCredential;
using Domain::Enums::OAuthTokensValidationResult;
using Models::Account::ChatServiceOutput;
using Models::Account::CreateServiceOutput;
using Models::Account::InviteCodeServiceOutput;
using Models::Startup::AccountDetailsServiceModel;
using Models::Startup::GroupModel;
using Models::Startup::OptionalText;
using Models::Startup::UserServiceModel;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::Account;

namespace {

UserServiceModel MapUser(const Api::UserApiModel& u) {
    UserServiceModel out;
    out.avatar = u.avatar;
    out.displayName = u.displayName;
    if (u.group) out.group = GroupModel{u.group->badge, u.group->title};
    out.id = u.id;
    out.isUserOnline = u.isUserOnline;
    out.level = u.level;
    out.score = u.score;
    return out;
}

}  // namespace

AccountService::AccountService(WebApi::IAccountApi& accountApi,
                               const Core::Security::ICryptographyService& cryptographyService,
                               IServiceResponseHandler& serviceResponseHandler, IStartupService& startupService,
                               const InternetReachabilityChecker& internetReachabilityChecker,
                               IUserTokenService& userTokenService, DataAccess::IRepository& repository)
    : accountApi_(accountApi),
      cryptographyService_(cryptographyService),
      _serviceResponseHandler(serviceResponseHandler),
      _startupService(startupService),
      _internetReachabilityChecker(internetReachabilityChecker),
      _userTokenService(userTokenService),
      _repository(repository) {
    gameDataChanged_ = _startupService.gameDataChanged.Subscribe([this](GameDataPtr old, GameDataPtr now) {
        dataChanged.Raise(old ? old->accountDetails : nullptr, now ? now->accountDetails : nullptr);
    });
}

AccountDetailsServiceModel* AccountService::data() const {
    const GameDataPtr& gameData = _startupService.gameData();
    return gameData ? gameData->accountDetails.get() : nullptr;
}

std::int64_t AccountService::userId() const {
    AccountDetailsServiceModel* account = data();
    return account ? account->id : 0;
}

template <typename StartApi, typename OnSuccess>
Routine AccountService::Plain(StartApi startApi, OnSuccess onSuccess, Callback callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler, std::move(startApi),
        [this, onSuccess = std::move(onSuccess)](const HttpResponse<>& reply) {
            if (!reply.isSucceeded) return;
            if (AccountDetailsServiceModel* account = data()) onSuccess(*account);
        },
        std::move(callback));
}

namespace {
constexpr auto NoEffect = [](AccountDetailsServiceModel&) {};
}

Routine AccountService::AddFriend(std::int64_t id, OptionalText, std::int32_t, std::int32_t, OptionalText,
                                  Callback callback) {
    // Callers look for the id first, so a second entry is theirs to avoid.
    return Plain([this, id](ApiCallback<> done) { return accountApi_.AddFriend(id, std::move(done)); },
                 [id](AccountDetailsServiceModel& a) { a.friendIds.push_back(id); }, std::move(callback));
}

Routine AccountService::Block(std::int64_t userId, Callback callback) {
    return Plain([this, userId](ApiCallback<> done) { return accountApi_.Block(userId, std::move(done)); }, NoEffect,
                 std::move(callback));
}

Routine AccountService::Unblock(std::int64_t userId, Callback callback) {
    return Plain([this, userId](ApiCallback<> done) { return accountApi_.Unblock(userId, std::move(done)); }, NoEffect,
                 std::move(callback));
}

Routine AccountService::RemoveFriend(std::int64_t userId, Callback callback) {
    return Plain([this, userId](ApiCallback<> done) { return accountApi_.RemoveFriend(userId, std::move(done)); },
                 [userId](AccountDetailsServiceModel& a) {
                     auto it = std::find(a.friendIds.begin(), a.friendIds.end(), userId);
                     if (it != a.friendIds.end()) a.friendIds.erase(it);
                 },
                 std::move(callback));
}

Routine AccountService::ChangeDisplayName(std::string displayName, Callback callback) {
    return Plain(
        [this, displayName](ApiCallback<> done) { return accountApi_.ChangeDisplayName(displayName, std::move(done)); },
        [displayName](AccountDetailsServiceModel& a) { a.displayName(displayName); }, std::move(callback));
}

Routine AccountService::CompleteTutorial(Callback callback) {
    return Plain([this](ApiCallback<> done) { return accountApi_.CompleteTutorial(std::move(done)); },
                 [](AccountDetailsServiceModel& a) { a.isTutorialCompleted = true; }, std::move(callback));
}

Routine AccountService::ConfirmMobile(std::string verificationCode, Callback callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, verificationCode](ApiCallback<> done) {
            return accountApi_.ConfirmMobile(verificationCode, std::move(done));
        },
        [this](const HttpResponse<>& reply) {
            if (!reply.isSucceeded) return;
            // Without a held registration (never saved, or expired) there is no
            // number to copy: the account keeps the one it has.
            if (AccountDetailsServiceModel* account = data(); account && tempMobileRegistrationCredential_)
                account->mobile = tempMobileRegistrationCredential_->mobile;
            DeleteTempMobileRegistrationCredential();
        },
        std::move(callback));
}

Routine AccountService::Create(Answer<std::optional<CreateServiceOutput>> callback) {
    return RemoteCall<std::optional<CreateServiceOutput>, Api::CreateApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Api::CreateApiOutput> done) {
            return accountApi_.Create(EncryptedDeviceId(cryptographyService_), std::move(done));
        },
        [](const Api::CreateApiOutput& m) { return std::optional(CreateServiceOutput{m.userId}); },
        // Any reply that names an account marks the first run, whatever its flags.
        [this](const HttpResponse<Api::CreateApiOutput>& reply, const auto&) {
            if (reply.payload) isFirstRun_ = true;
        },
        std::move(callback));
}

Routine AccountService::EnableChat(bool chatEnabled, Callback callback) {
    return Plain(
        [this, chatEnabled](ApiCallback<> done) { return accountApi_.EnableChat(chatEnabled, std::move(done)); },
        [chatEnabled](AccountDetailsServiceModel& a) { a.chatEnabled = chatEnabled; }, std::move(callback));
}

Routine AccountService::Users_(Routine (WebApi::IAccountApi::*fetch)(ApiCallback<WebApi::IAccountApi::Users>),
                               Answer<Users> callback) {
    return RemoteCall<Users, WebApi::IAccountApi::Users>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, fetch](ApiCallback<WebApi::IAccountApi::Users> done) { return (accountApi_.*fetch)(std::move(done)); },
        [](const WebApi::IAccountApi::Users& reply) {
            Users out;
            out.reserve(reply.size());
            for (const auto& u : reply) out.push_back(MapUser(u));
            return out;
        },
        std::move(callback));
}

Routine AccountService::GetBlockedUsers(Answer<Users> callback) {
    return Users_(&WebApi::IAccountApi::GetBlockedUsers, std::move(callback));
}

Routine AccountService::GetFriends(Answer<Users> callback) {
    return Users_(&WebApi::IAccountApi::GetFriends, std::move(callback));
}

Routine AccountService::GetGameRequesters(Answer<Users> callback) {
    return Users_(&WebApi::IAccountApi::GetGameRequesters, std::move(callback));
}

Routine AccountService::GetChat(std::int64_t userId, Answer<std::vector<ChatServiceOutput>> callback) {
    using Chat = std::vector<Api::ChatApiOutput>;
    return RemoteCall<std::vector<ChatServiceOutput>, Chat>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, userId](ApiCallback<Chat> done) { return accountApi_.GetChat(userId, std::move(done)); },
        [](const Chat& reply) {
            std::vector<ChatServiceOutput> out;
            out.reserve(reply.size());
            for (auto it = reply.rbegin(); it != reply.rend(); ++it)
                out.push_back({it->createdDate, it->message, it->receiverUserId, it->seen, it->senderUserId});
            return out;
        },
        std::move(callback));
}

Routine AccountService::GetReferralLinks(Answer<std::optional<InviteCodeServiceOutput>> callback) {
    return RemoteCall<std::optional<InviteCodeServiceOutput>, Api::InviteCodeApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Api::InviteCodeApiOutput> done) { return accountApi_.GetReferralLinks(std::move(done)); },
        [](const Api::InviteCodeApiOutput& m) {
            return std::optional(InviteCodeServiceOutput{m.myketLink, m.cafebazaarLink, m.directLink});
        },
        std::move(callback));
}

Routine AccountService::RedeemInviterCode(std::string code, Callback callback) {
    return Plain([this, code](ApiCallback<> done) { return accountApi_.RedeemInviterCode(code, std::move(done)); },
                 [this](AccountDetailsServiceModel& a) {
                     a.coins(a.coins() + _startupService.gameData()->settings.inviteCoinsReward);
                 },
                 std::move(callback));
}

Routine AccountService::SendMessage(std::int64_t userId, std::string Message, Callback callback) {
    return Plain([this, userId,
                  Message](ApiCallback<> done) { return accountApi_.SendMessage(userId, Message, std::move(done)); },
                 NoEffect, std::move(callback));
}

Routine AccountService::SetAvatar(std::int32_t avatarPartId, Callback callback) {
    return Plain(
        [this, avatarPartId](ApiCallback<> done) { return accountApi_.SetAvatar(avatarPartId, std::move(done)); },
        [avatarPartId](AccountDetailsServiceModel& a) {
            a.avatarPartIds(WearAvatarPart(a.avatarPartIds(), avatarPartId));
        },
        std::move(callback));
}

Routine AccountService::SetFriendlyGameState(Domain::Enums::FriendlyGameRequest value, Callback callback) {
    // The caller keeps the chosen value itself.
    return Plain([this, value](ApiCallback<> done) { return accountApi_.SetFriendlyGameState(value, std::move(done)); },
                 NoEffect, std::move(callback));
}

Routine AccountService::SetProfile(std::string fullName, Domain::Enums::Gender gender, OptionalText birthdate,
                                   std::int32_t cityId, Callback callback) {
    // The profile pages write the values into the account data themselves.
    return Plain(
        [this, fullName, gender, birthdate, cityId](ApiCallback<> done) {
            return accountApi_.SetProfile(fullName, gender, birthdate, cityId, std::move(done));
        },
        NoEffect, std::move(callback));
}

Routine AccountService::SetMobile(std::string mobile, Callback callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, mobile](ApiCallback<> done) { return accountApi_.SetMobile(mobile, std::move(done)); },
        [this, mobile](const HttpResponse<>& reply) {
            if (reply.isSucceeded) SaveTempMobileRegistrationCredential(mobile);
        },
        std::move(callback));
}

void AccountService::SaveTempMobileRegistrationCredential(const std::string& mobile) {
    if (!tempMobileRegistrationCredential_) tempMobileRegistrationCredential_.emplace();
    tempMobileRegistrationCredential_->mobile = mobile;
    tempMobileRegistrationCredential_->modifiedTime = ServerTime::now();
    (void)StoredRow::Save(_repository, *tempMobileRegistrationCredential_);
}

void AccountService::LoadTempMobileRegistrationCredential() {
    tempMobileRegistrationCredential_ = StoredRow::First<TempMobileRegistrationCredential>(_repository);
    if (tempMobileRegistrationCredential_ && ServerTime::now() - tempMobileRegistrationCredential_->modifiedTime >=
                                                 std::chrono::minutes(CredentialLifetimeMinutes))
        DeleteTempMobileRegistrationCredential();
}

void AccountService::DeleteTempMobileRegistrationCredential() {
    tempMobileRegistrationCredential_.reset();
    (void)_repository.DeleteAll<TempMobileRegistrationCredential>();
}

OAuthTokensValidationResult AccountService::ValidateTokens(std::int32_t expireThreshold) {
    std::optional<Domain::OAuthTokens> tokens = _userTokenService.tokens();
    if (!tokens) return OAuthTokensValidationResult::LogingNeeded;
    auto blank = [](const std::optional<std::string>& t) { return !t || t->empty(); };
    if (blank(tokens->accessToken))
        return blank(tokens->refreshToken) ? OAuthTokensValidationResult::LogingNeeded
                                           : OAuthTokensValidationResult::RefreshTokensNeeded;
    return tokens->Expired(ServerTime::now(), expireThreshold) ? OAuthTokensValidationResult::RefreshTokensNeeded
                                                               : OAuthTokensValidationResult::Valid;
}

namespace {
template <typename Price>
std::int32_t SettingsPrice(const IStartupService& startup, Price price) {
    const GameDataPtr& gameData = startup.gameData();
    return gameData ? gameData->settings.*price : 0;
}
}  // namespace

std::int32_t AccountService::GetAllowAnsweringMultipleTimeCost() {
    return SettingsPrice(_startupService, &Models::Startup::SettingsServiceModel::allowAnsweringMultipleTimeCost);
}
std::int32_t AccountService::GetExtraTimeHelpCost() {
    return SettingsPrice(_startupService, &Models::Startup::SettingsServiceModel::extraTimeHelpCost);
}
std::int32_t AccountService::GetUseTwoWrongChoicesHintCost() {
    return SettingsPrice(_startupService, &Models::Startup::SettingsServiceModel::twoWrongChoicesHintCost);
}
std::int32_t AccountService::GetHintHelpCost() {
    return SettingsPrice(_startupService, &Models::Startup::SettingsServiceModel::hintHelpCost);
}

std::string AccountService::WearAvatarPart(const OptionalText& current, std::int32_t avatarPartId) {
    // 1. The worn ids in order; pieces that are not integers cannot be kept.
    std::vector<std::int32_t> ids;
    if (current) ids = Core::Utils::StringUtils::ReadDashedIds(*current);
    // 2-3. Take off the kind the new id belongs to.
    std::int32_t blockStart = 1000;
    if (avatarPartId != 0) {
        if (avatarPartId < 1000 || avatarPartId > 8999) throw std::invalid_argument("invalid AvatarPartId");
        blockStart = avatarPartId / 1000 * 1000;
    }
    std::erase_if(ids, [blockStart](std::int32_t id) {
        return (id >= blockStart && id < blockStart + 1000) || (blockStart == 1000 && id == 0);
    });
    // 4-5. The new id goes last.
    ids.push_back(avatarPartId);
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += '-';
        out += std::to_string(ids[i]);
    }
    return out;
}

std::int32_t FriendHelperService::friendCount() const {
    const GameDataPtr& gameData = _startupService.gameData();
    return gameData ? static_cast<std::int32_t>(gameData->accountDetails->friendIds.size()) : 0;
}

std::vector<std::int64_t> FriendHelperService::GetAll() const {
    const GameDataPtr& gameData = _startupService.gameData();
    return gameData ? gameData->accountDetails->friendIds : std::vector<std::int64_t>{};
}

bool FriendHelperService::IsFriend(std::int64_t id) const {
    const GameDataPtr& gameData = _startupService.gameData();
    if (!gameData) return false;
    const auto& ids = gameData->accountDetails->friendIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace Palquin::Services
