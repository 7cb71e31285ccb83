// The start-up area of the local world: the version gate and server time, the player's
// game data (account, matches, settings), levels, the shop's list, the push and turn
// notification settings, client error logs and the tutorial's reward. Its bodies and
// replies are the server's own wire structs (StartupWire.h).
#include "support/LocalServer/WorldArea.h"

#include "support/LocalServer/StartupWire.h"

#include <boost/json/serialize.hpp>

#include <cstdio>

namespace Palquin::Testing::LocalServer {

namespace {

using Domain::Enums::GameState;

class StartupArea final : public Area<StartupArea> {
public:
    explicit StartupArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"GET", "Startup/GetStartupData", Access::Anyone, &StartupArea::GetStartupData},
            {"GET", "Startup/GetServerTime", Access::Anyone, &StartupArea::GetServerTime},
            {"GET", "Startup/GetGameData", Access::SignedIn, &StartupArea::GetGameData},
            {"GET", "Startup/GetAllLevels", Access::SignedIn, &StartupArea::GetAllLevels},
            {"GET", "Shops/GetAll", Access::SignedIn, &StartupArea::GetShop},
            {"POST", "Startup/SetNotificationToken", Access::SignedIn, &StartupArea::SetNotificationToken},
            {"POST", "Settings/SetGameTurnNotificationStatus", Access::SignedIn, &StartupArea::SetTurnNotification},
            {"POST", "Clients/Log", Access::SignedIn, &StartupArea::Log},
            {"POST", "Accounts/CompleteTutorial", Access::SignedIn, &StartupArea::CompleteTutorial},
        };
        Serve(kRoutes);
    }

private:
    LoopbackReply GetStartupData(Call&) {
        const auto& tables = world.tables;
        Wire::StartupDataApiOutput out;
        // Both versions are only reported; no comparison with the caller's version takes place
        // here.
        out.minVersion = tables.minVersion;
        out.targetVersion = tables.targetVersion;
        out.serverTime = world.Now();
        out.updateLink = tables.updateLink;
        out.updateMessage = tables.updateMessage;
        return Ok(out);
    }

    LoopbackReply GetServerTime(Call&) {
        Wire::ServerTimeApiOutput out;
        out.time = world.Now();
        return Ok(out);
    }

    // The game data with the server's own match records, "games" last, each match from
    // the text it was last written in (MatchState::wireText).
    LoopbackReply GetGameData(Call& call) {
        // The envelope is written around the model in place: no copy of megabytes.
        std::string text = "{\"code\":0,\"message\":\"\",\"model\":";
        text += boost::json::serialize(Core::Json::ToValue(GameData(*call.player)));
        std::vector<const std::string*> games;
        std::size_t length = text.size() + 16;
        for (auto& m : world.state.matches) {
            if (!SideOf(m.game, call.player->id)) continue;
            if (m.wireText.empty()) m.wireText = boost::json::serialize(Core::Json::ToValue(m.game));
            games.push_back(&m.wireText);
            length += m.wireText.size() + 1;
        }
        text.reserve(length);
        text.pop_back();  // the model's closing brace
        text += text.ends_with('{') ? "\"games\":[" : ",\"games\":[";
        for (std::size_t i = 0; i < games.size(); ++i) {
            if (i) text += ',';
            text += *games[i];
        }
        text += "]}}";
        return LoopbackReply::Json(std::move(text));
    }

    LoopbackReply GetAllLevels(Call&) {
        std::vector<Wire::LevelApiModel> out;
        // Filled by position, capacity before level, as LevelApiModel takes them.
        for (const auto& row : world.tables.levels) out.push_back({row.capacity, row.level});
        return Ok(out);
    }

    LoopbackReply GetShop(Call&) { return Ok(world.tables.shop); }

    // An empty token is kept as none: the device has no push channel.
    LoopbackReply SetNotificationToken(Call& call) {
        auto body = call.Body<Wire::NotificationTokenApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        call.player->notificationToken = body->token.value_or("");
        call.changed = true;
        return Ok();
    }

    LoopbackReply SetTurnNotification(Call& call) {
        auto body = call.Body<Wire::NotificationApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        call.player->notificationEnabled = body->enabled;
        call.changed = true;
        return Ok();
    }

    LoopbackReply Log(Call& call) {
        auto body = call.Body<Wire::LogErrorApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        // The client's texts are passed as arguments and not as the format, so a "%" in them is
        // printed as it is. The temporaries behind c_str() live until the call ends. Nothing is
        // stored, hence no call.changed.
        std::fprintf(stderr, "palquin-local-server: client error %s: %s\n", body->type.value_or("").c_str(),
                     body->message.value_or("").c_str());
        return Ok();
    }

    LoopbackReply CompleteTutorial(Call& call) {
        // The flag makes the reward a single one: a repeated call succeeds as well but adds no
        // coins and marks no change.
        if (!call.player->tutorialCompleted) {
            call.player->tutorialCompleted = true;
            call.player->coins += world.tables.settings.completingTutorialCoinsReward;
            call.changed = true;
        }
        return Ok();
    }

    Wire::GameDataApiOutput GameData(const PlayerState& p) {
        const auto& tables = world.tables;
        Wire::AccountDetailsApiModel a;
        a.avatar = p.avatar;
        // The profile sent last, its province the city's.
        if (p.fullName) {
            // Emplace creates the profile, so a player without a full name is sent none at all,
            // even if a city or birthdate is known.
            auto& profile = a.profile.emplace();
            profile.fullName = p.fullName;
            profile.birthdate = p.birthdate;
            // The state holds a plain number and the wire an enum; with no gender stored the field
            // is left as it is.
            if (p.gender) profile.gender = static_cast<Domain::Enums::Gender>(*p.gender);
            profile.cityId = p.cityId;
            // The title and province come from the city table. With no city chosen, or an id the
            // table lacks, both keep their defaults.
            for (const auto& city : tables.cities)
                if (p.cityId && city.id == *p.cityId) {
                    profile.cityTitle = city.title;
                    profile.province = static_cast<Domain::Enums::Province>(city.province);
                }
        }
        a.chatEnabled = true;
        a.coins = p.coins;
        a.displayName = p.displayName;
        a.experience = p.experience;
        a.friendIds = p.friends;
        a.id = p.id;
        a.inboxUnseenMessageCount = p.inboxUnseen;
        a.dailyRewardDay = p.dailyRewardDay;
        a.friendlyGameRequestStatus = static_cast<Domain::Enums::FriendlyGameRequest>(p.friendlyGameRequest);
        a.unlimitedTurnBasedGameUntilDate = p.unlimitedTurnBasedGameUntilDate;
        // A player outside any group leaves the field at its default.
        if (auto* group = world.GroupOf(p.id)) a.groupId = group->id;
        // An empty inventory is sent as the avatar now worn, so the list includes at least that
        // one.
        a.inventoryAvatars = p.inventory.empty() ? p.avatar : p.inventory;
        a.isGuest = p.isGuest;
        // The time of this reply, not a stored one, so it moves forward with each request.
        a.lastReceivedEnergyDate = world.Now();
        a.level = p.level;
        a.mobile = p.mobile;
        a.notificationEnabled = p.notificationEnabled;
        a.notificationToken = p.notificationToken;
        a.score = p.score;
        a.renameAbilityCount = p.renameAbilityCount;
        a.tutorialCompleted = p.tutorialCompleted;
        // Becomes true once one of the player's matches has left the Playing state, and stays true
        // for the rest of the loop. A player whose single match is still running counts as not
        // having played, unless the tutorial is completed.
        bool played = false;
        Wire::GameDataApiOutput out;
        for (const auto& m : world.state.matches)
            if (SideOf(m.game, p.id)) played = played || m.game.state != GameState::Playing;
        // The tutorial's chain starts with a first match.
        a.firstGamePlayed = played || p.tutorialCompleted;
        // The account is moved out here, so fields of it have to be set above this line.
        out.accountDetails = std::move(a);
        for (const auto& c : tables.categories)
            out.allowedCategoriesToSubmitQuestions.push_back({c.id, c.title, c.uniqueName});
        // Days count from 1 while the table counts from 0: the first entry goes out as day 1, the
        // seventh as day 7.
        for (std::size_t i = 0; i < tables.dailyRewardCoins.size(); ++i)
            out.dailyRewards.push_back({tables.dailyRewardCoins[i], static_cast<std::int32_t>(i + 1)});
        // A fixed date, the same in every reply; it does not follow changes to the level table.
        out.levelsModifiedDate = DateTime::FromParts(2024, 1, 1, 0, 0, 0, 0, Core::Utils::DateTimeKind::Utc);
        out.settings = tables.settings;
        return out;
    }
};

}  // namespace

// Hands the area out as a WorldArea, since the class itself is not visible outside this source.
// The area works on the world passed in, which must outlive it.
std::unique_ptr<WorldArea> MakeStartupArea(WorldCore& world) { return std::make_unique<StartupArea>(world); }

}  // namespace Palquin::Testing::LocalServer
