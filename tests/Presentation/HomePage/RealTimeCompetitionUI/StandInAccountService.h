/*
 * Implements the account service interface with fixed results, so code that needs a player can run
 * with no server behind it. The id given at construction is the one value a test chooses; the
 * getters otherwise report false, zero, null or an empty optional, and the setters and loaders
 * change nothing. The asynchronous operations are coroutines that finish without touching their
 * callback, so code that waits for a callback to continue will not continue.
 */
#pragma once

// An account with only an id: what the standings read of the player. Every
// server operation ends at once without calling back.

#include <cstdint>
#include <optional>

#include "Services/IAccountService.h"

namespace Palquin::Testing {

class StandInAccountService final : public Services::IAccountService {
public:
    // Explicit, so a bare number is not turned into an account by accident.
    explicit StandInAccountService(std::int64_t id) : id_(id) {}

    std::int64_t userId() const override { return id_; }
    // There are no account details; code under test that reads more than the id has to cope with
    // null.
    Services::Models::Startup::AccountDetailsServiceModel* data() const override { return nullptr; }
    bool isFirstRun() const override { return false; }
    // The value is dropped, so isFirstRun keeps returning false even after it is set to true.
    void isFirstRun(bool) override {}
    const std::optional<Domain::Account::TempEmailRegistrationCredential>& tempEmailRegistrationCredential()
        const override {
        // The interface returns a reference, so the empty optional has to be a member that
        // outlives the call.
        return email_;
    }
    const std::optional<Domain::Account::TempMobileRegistrationCredential>& tempMobileRegistrationCredential()
        const override {
        return mobile_;
    }

    Platform::Engine::Routine AddFriend(std::int64_t, Services::Models::Startup::OptionalText, std::int32_t,
                                        std::int32_t, Services::Models::Startup::OptionalText, Callback) override {
        // The co_return is what makes this a coroutine; an empty body would leave the function
        // without the Routine it must return.
        co_return;
    }
    Platform::Engine::Routine Block(std::int64_t, Callback) override { co_return; }
    Platform::Engine::Routine ChangeDisplayName(std::string, Callback) override { co_return; }
    Platform::Engine::Routine CompleteTutorial(Callback) override { co_return; }
    Platform::Engine::Routine ConfirmMobile(std::string, Callback) override { co_return; }
    Platform::Engine::Routine Create(Answer<std::optional<Services::Models::Account::CreateServiceOutput>>) override {
        co_return;
    }
    void DeleteTempMobileRegistrationCredential() override {}
    Platform::Engine::Routine EnableChat(bool, Callback) override { co_return; }
    std::int32_t GetAllowAnsweringMultipleTimeCost() override { return 0; }
    // The callback is not invoked, so the caller receives no list at all, which is not the same as
    // receiving an empty one.
    Platform::Engine::Routine GetBlockedUsers(Answer<Users>) override { co_return; }
    Platform::Engine::Routine GetChat(std::int64_t,
                                      Answer<std::vector<Services::Models::Account::ChatServiceOutput>>) override {
        co_return;
    }
    std::int32_t GetExtraTimeHelpCost() override { return 0; }
    Platform::Engine::Routine GetFriends(Answer<Users>) override { co_return; }
    Platform::Engine::Routine GetGameRequesters(Answer<Users>) override { co_return; }
    Platform::Engine::Routine GetReferralLinks(
        Answer<std::optional<Services::Models::Account::InviteCodeServiceOutput>>) override {
        co_return;
    }
    std::int32_t GetUseTwoWrongChoicesHintCost() override { return 0; }
    // Loads nothing: the mobile credential is still empty afterwards.
    void LoadTempMobileRegistrationCredential() override {}
    Platform::Engine::Routine RedeemInviterCode(std::string, Callback) override { co_return; }
    Platform::Engine::Routine RemoveFriend(std::int64_t, Callback) override { co_return; }
    Platform::Engine::Routine SendMessage(std::int64_t, std::string, Callback) override { co_return; }
    Platform::Engine::Routine SetAvatar(std::int32_t, Callback) override { co_return; }
    Platform::Engine::Routine SetFriendlyGameState(Domain::Enums::FriendlyGameRequest, Callback) override {
        co_return;
    }
    Platform::Engine::Routine SetProfile(std::string, Domain::Enums::Gender, Services::Models::Startup::OptionalText,
                                         std::int32_t, Callback) override {
        co_return;
    }
    Platform::Engine::Routine SetMobile(std::string, Callback) override { co_return; }
    Platform::Engine::Routine Unblock(std::int64_t, Callback) override { co_return; }
    // The braces give a value-initialised result, whatever number of tokens is passed.
    Domain::Enums::OAuthTokensValidationResult ValidateTokens(std::int32_t) override { return {}; }
    std::int32_t GetHintHelpCost() override { return 0; }

private:
    std::int64_t id_;
    // Nothing assigns these two optionals, so both credential getters report that no registration
    // is under way.
    std::optional<Domain::Account::TempEmailRegistrationCredential> email_;
    std::optional<Domain::Account::TempMobileRegistrationCredential> mobile_;
};

}  // namespace Palquin::Testing
