// Avatars in the local world: buying one of the catalogue's avatars for coins
// (refused without the coins or the level, and for one already owned) and
// wearing an owned one. Bodies are read with the world's own wire structs.
#include "support/LocalServer/WorldArea.h"

#include <boost/describe.hpp>

#include <algorithm>
#include <string>

namespace Palquin::Testing::LocalServer {

namespace Wire {
namespace {  // this area's own shapes, internal to this file so no other area's can meet them

// The id of the catalogue entry. It is not the avatar's own number, which the entry holds
// separately and which SetAvatar takes.
struct ShopItem {
    std::int32_t shopItemId = 0;
};
BOOST_DESCRIBE_STRUCT(ShopItem, (), (shopItemId))

struct Avatar {
    std::int32_t avatar = 0;
};
BOOST_DESCRIBE_STRUCT(Avatar, (), (avatar))

}  // namespace
}  // namespace Wire

namespace {

// Splits on '-' and drops empty pieces: "3--12-" gives "3" and "12", and an empty text gives no
// parts.
std::vector<std::string> Parts(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '-') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The last piece has no dash after it, so it is added here.
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// Owned avatars are kept in the player's inventory as one text joined by '-'. Both handlers read
// it through Owned and Parts, so they agree on what a player has.
class AvatarArea final : public Area<AvatarArea> {
public:
    explicit AvatarArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"POST", "Shops/BuyAvatar", Access::SignedIn, &AvatarArea::BuyAvatar},
            {"POST", "Accounts/SetAvatar", Access::SignedIn, &AvatarArea::SetAvatar},
        };
        Serve(kRoutes);
    }

private:
    // An empty inventory means the player owns just what is worn.
    static std::string Owned(const PlayerState& p) { return p.inventory.empty() ? p.avatar : p.inventory; }

    LoopbackReply BuyAvatar(Call& call) {
        auto body = call.Body<Wire::ShopItem>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto& avatars = world.tables.shop.avatars;
        if (!avatars) return Refused(ApiResultCode::NotFound, "آواتار پیدا نشد");
        const auto item = std::find_if(avatars->begin(), avatars->end(), [&](const auto& a) { return a.id == body->shopItemId; });
        if (item == avatars->end()) return Refused(ApiResultCode::NotFound, "آواتار پیدا نشد");
        auto& p = *call.player;
        const auto part = item->avatar.value_or("");
        const auto owned = Parts(Owned(p));
        // Whole parts are compared, so owning "12" does not count as owning "1".
        if (std::find(owned.begin(), owned.end(), part) != owned.end())
            return Refused(ApiResultCode::AlreadyExists, "این آواتار را داری");
        if (p.level < item->requiredLevel) return Refused(ApiResultCode::InsufficientLevel, "سطحت کافی نیست");
        // Comes after every other check, so a purchase refused for another reason costs nothing.
        if (!WorldCore::Debit(p, item->requiredCoins)) return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        // The worn avatar is carried into the list at the first purchase: wearing "3" with an
        // empty inventory and buying "12" gives "3-12".
        p.inventory = Owned(p).empty() ? part : Owned(p) + "-" + part;
        call.changed = true;
        return Ok();
    }

    LoopbackReply SetAvatar(Call& call) {
        auto body = call.Body<Wire::Avatar>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto& p = *call.player;
        const auto owned = Parts(Owned(p));
        if (std::find(owned.begin(), owned.end(), std::to_string(body->avatar)) == owned.end())
            return Refused(ApiResultCode::NotFound, "این آواتار را نداری");
        // Has to precede the change of avatar. A worn text "3-5" with an empty inventory counts as
        // owning both; wearing 5 without this copy would leave "5" alone and lose 3.
        if (p.inventory.empty()) p.inventory = p.avatar;
        p.avatar = std::to_string(body->avatar);
        call.changed = true;
        return Ok();
    }
};

}  // namespace

std::unique_ptr<WorldArea> MakeAvatarArea(WorldCore& world) { return std::make_unique<AvatarArea>(world); }

}  // namespace Palquin::Testing::LocalServer
