#pragma once

// Enumerations of the account, content and support; numbers fixed by the server.

#include <boost/describe/enum.hpp>

#include <cstdint>

namespace Palquin::Domain::Enums {

enum class Gender : std::int32_t { Male = 0, Female = 1 };
BOOST_DESCRIBE_ENUM(Gender, Male, Female)

enum class VerificationStatus : std::int32_t { Pending = 0, Accepted = 1, Rejected = 2 };
BOOST_DESCRIBE_ENUM(VerificationStatus, Pending, Accepted, Rejected)

enum class ReportType : std::int32_t { Content = 0, Bug = 1, SuggestionCriticism = 2, ContactUs = 3, Payment = 4 };
BOOST_DESCRIBE_ENUM(ReportType, Content, Bug, SuggestionCriticism, ContactUs, Payment)

enum class OAuthTokensValidationResult : std::int32_t { Valid = 0, LogingNeeded = 1, RefreshTokensNeeded = 2 };
BOOST_DESCRIBE_ENUM(OAuthTokensValidationResult, Valid, LogingNeeded, RefreshTokensNeeded)

// There is no page 0.
enum class PageIndex : std::int32_t { Page1 = 1, Page2 = 2, Page3 = 3, Page4 = 4 };
BOOST_DESCRIBE_ENUM(PageIndex, Page1, Page2, Page3, Page4)

enum class EventTaskType : std::int32_t {
    InviteFriends = 1,
    WatchRewardedVideo = 2,
    PlayTurnBasedGame = 3,
    PlayRecordGame = 4,
    ReadInstructions = 5,
};
BOOST_DESCRIBE_ENUM(EventTaskType, InviteFriends, WatchRewardedVideo, PlayTurnBasedGame, PlayRecordGame,
                    ReadInstructions)

enum class ShopType : std::int32_t { Pack = 0, Coin = 1, Avatar = 2 };
BOOST_DESCRIBE_ENUM(ShopType, Pack, Coin, Avatar)

enum class ShopItemType : std::int32_t { Coin = 0 };
BOOST_DESCRIBE_ENUM(ShopItemType, Coin)

}  // namespace Palquin::Domain::Enums
