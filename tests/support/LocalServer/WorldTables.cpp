/*
 * Keeps the seed data of the local world as constant rows and copies them, with a few lists
 * written in place, into a fresh WorldTables for each caller. The rows are joined only by plain id
 * numbers, which nothing here checks, so a changed id has to be changed in every row that names
 * it. Player 1001 is the centre: the matches, friendships, invitations and the first group are
 * built around that account. The rows hold strings and are built during static initialization, so
 * DefaultTables must not be called from another source file's static initializer.
 */
#include "support/LocalServer/WorldTables.h"

namespace Palquin::Testing::LocalServer {

using Domain::Enums::GameType;
using Domain::Enums::MultipleChoice;

namespace {

// clang-format off
const PlayerRow kPlayers[] = {
//    id   displayName   avatar       level  xp    score  coins  bot    right  mobile                 record
    {1001, "بازیکن",     "1005",      3,     250,  420,   500,   false, 0,     "player@palquin.test", 4},
    {2001, "رایان",      "1006",      4,     380,  610,   0,     true,  2,     "",                    12},
    {2002, "سارا",       "1007",      6,     720,  980,   0,     true,  3,     "",                    21},
    {2003, "کاوه",       "1008",      2,     90,   150,   0,     true,  1,     "",                    7},
};

// The bot group of group matches: they get 4, 2 and 3 of a turn's five questions right.
const PlayerRow kGroupMatchBots[] = {
//    id   displayName  avatar      level  xp  score  coins  bot   right  mobile  record
    {2101, "بهار",      "1009",     5,     0,  700,   0,     true, 4,     "",     0},
    {2102, "نیما",      "1010",     3,     0,  320,   0,     true, 2,     "",     0},
    {2103, "مهسا",      "1011",     4,     0,  510,   0,     true, 3,     "",     0},
};

// The record game groups the categories by grade into subjects.
const CategoryRow kCategories[] = {
    {1, "history",   "تاریخ",    Domain::Enums::Grade::None},
    {2, "geography", "جغرافیا",  Domain::Enums::Grade::E},
    {3, "science",   "علوم",     Domain::Enums::Grade::None},
    {4, "sport",     "ورزش",     Domain::Enums::Grade::A},
};

// The right column names a position in the choices, A for the first to D for the last, so
// reordering choices means changing it too. In 301 the answer ۱۰۰ stands second, hence B. The
// second column must be an id of kCategories; here the hundreds digit of the question id repeats
// it (301 belongs to category 3).
const QuestionRow kQuestions[] = {
//   id   category  question                                  choices                                           right              s
    {101, 1, "پایتخت هخامنشیان کدام شهر بود؟",          {"تخت جمشید", "اصفهان", "تبریز", "شیراز"},            MultipleChoice::A, 20},
    {102, 1, "کوروش بزرگ بنیان‌گذار کدام سلسله بود؟",     {"ساسانی", "هخامنشی", "صفوی", "قاجار"},              MultipleChoice::B, 20},
    {103, 1, "شاهنامه را چه کسی سرود؟",                    {"حافظ", "سعدی", "فردوسی", "مولوی"},                 MultipleChoice::C, 20},
    {201, 2, "بلندترین قله ایران کدام است؟",               {"سبلان", "دماوند", "علم‌کوه", "تفتان"},              MultipleChoice::B, 20},
    {202, 2, "بزرگ‌ترین دریاچه جهان کدام است؟",            {"خزر", "ارومیه", "بایکال", "ویکتوریا"},             MultipleChoice::A, 20},
    {203, 2, "رود کارون در کدام استان است؟",               {"فارس", "گیلان", "یزد", "خوزستان"},                 MultipleChoice::D, 20},
    {301, 3, "آب در چند درجه می‌جوشد؟",                     {"۵۰", "۱۰۰", "۱۵۰", "۲۰۰"},                         MultipleChoice::B, 20},
    {302, 3, "نزدیک‌ترین سیاره به خورشید کدام است؟",       {"عطارد", "زهره", "زمین", "مریخ"},                    MultipleChoice::A, 20},
    {303, 3, "نماد شیمیایی طلا چیست؟",                     {"Ag", "Fe", "Au", "Cu"},                           MultipleChoice::C, 20},
    {401, 4, "هر تیم فوتبال چند بازیکن در زمین دارد؟",     {"نه", "ده", "دوازده", "یازده"},                      MultipleChoice::D, 20},
    {402, 4, "کشتی در کدام رشته ورزشی است؟",               {"رزمی", "توپی", "آبی", "زمستانی"},                   MultipleChoice::A, 20},
    {403, 4, "المپیک هر چند سال برگزار می‌شود؟",           {"دو", "چهار", "پنج", "شش"},                         MultipleChoice::B, 20},
};

// Each row pairs a level with its capacity. The rows of kPlayers stay below the capacity of their
// own level: 1001 has 250 of 350 at level 3, and 2003 has 90 of 200 at level 2. Keep that in mind
// when changing either table.
const LevelRow kLevels[] = {
    {1, 100}, {2, 200}, {3, 350}, {4, 500}, {5, 700}, {6, 900}, {7, 1200}, {8, 1500},
};

const TurnDurationRow kTurnDurations[] = {
    {60,   "یک ساعت"},
    {240,  "چهار ساعت"},
    {480,  "هشت ساعت"},
    {10,   "ده دقیقه"},   // the event's ranked-match tasks
};

// Ids stay below WorldState::nextGameId, which starts at 9001, so new matches numbered from there
// do not collide. The rounds column counts whole rounds before the seed's own: 503 has two
// finished, then a third in which only the player has played. The won, lost and tied rows have 6,
// the default roundsPerMatch, and must follow it if it changes.
const MatchRow kMatches[] = {
//   id   opponent  type                     seed                         rounds  started
    {501, 2001, GameType::RankedMatch,   MatchSeed::PlayerChooses,    1,      true},
    {502, 2002, GameType::RankedMatch,   MatchSeed::PlayerPlays,      0,      false},
    {503, 2003, GameType::FriendlyMatch, MatchSeed::OpponentPlays,    2,      true},
    {504, 2001, GameType::RankedMatch,   MatchSeed::Won,              6,      true},
    {505, 2002, GameType::RankedMatch,   MatchSeed::Lost,             6,      false},
    {506, 2003, GameType::FriendlyMatch, MatchSeed::Tied,             6,      true},
    {507, 2001, GameType::RankedMatch,   MatchSeed::PlayerTimeIsUp,   3,      true},
};
// The players column counts the player's own seat, so the first table is filled with two bots and
// the second with three.
const RealtimeTableRow kRealtimeTables[] = {
//   id  title              players  prize  required
    {1,  "میز مبتدی",      3,       50,    10},
    {2,  "میز حرفه‌ای",     4,       200,   50},
};

using Domain::Enums::EventTaskType;

// Ids link the levels upward: task 641 names mission 64, which names category 62. Task rows are
// positional, so optional trailing values depend on their place: 642 ends in 1, 2 for category 1
// and two right answers, while 661 passes two empty braces to skip those fields and reach its
// video list. The named fields must keep the order in which EventRow declares them.
const EventRow kEvent{
    .id = 61,
    .title = "جشنواره دانایی",
    .description = "هفت روز مسابقه و جایزه",
    .coverImageUrl = "https://palquin.test/events/61.png",
    .days = 7,
    .introVideos = {{611, "آشنایی با جشنواره", "https://palquin.test/events/611.mp4"},
                    {612, "جایزه‌ها", "https://palquin.test/events/612.mp4"}},
    .categories = {{62, "مرحله اول"}, {65, "مرحله دوم"}},
    .missions = {{63, 62, "گرم کردن"}, {64, 62, "مسابقه"}, {66, 65, "تماشا"}},
    .tasks = {
//       id   mission  title                  type                              count  score  instructions
        {631, 63,      "راهنما را بخوان",     EventTaskType::ReadInstructions,   1,     10,    "به هر سؤال در زمانش پاسخ بده."},
        {641, 64,      "دو رقابت فردی",       EventTaskType::PlayTurnBasedGame,  2,     20,    ""},
        {642, 64,      "یک بازی رکوردی",      EventTaskType::PlayRecordGame,     1,     30,    "", 1, 2},
        {661, 66,      "یک ویدیو ببین",       EventTaskType::WatchRewardedVideo, 1,     15,    "", {}, {}, {112}},
    },
    .rivals = {{2002, 120}, {2001, 60}, {2003, 15}},
};

// Newest first, as WorldTables::inbox expects: the hours must grow down the table. An empty page
// means the message has none.
const InboxRow kInbox[] = {
//   title                  description                                  page                              public  hours
    {"به‌روزرسانی تازه",     "نسخه تازه با مسابقه‌های گروهی آمد.",          "https://palquin.test/news/1",     true,   2},
    {"جایزه هفته",          "برندگان لیگ هفتگی سکه گرفتند.",               "",                                true,   30},
};

const CityRow kCities[] = {
//   province  id    title
    {29,       2901, "تهران"},
    {29,       2902, "شهریار"},
    {29,       2903, "ری"},
    {13,       1301, "اصفهان"},
    {13,       1302, "کاشان"},
};

using Avatar = Wire::ShopApiOutput::AvatarModel;
using CoinPack = Wire::ShopApiOutput::CoinModel;
using StickerPack = Wire::ShopApiOutput::StickerPackModel;

const Avatar kAvatars[] = {
//   arrangement  avatar   id   coins  level     (part ids of the app's avatar table: ten to a shop tab)
    {1,           "1001",  31,  100,   1},
    {2,           "1002",  32,  250,   3},
    {3,           "1003",  33,  600,   6},
    {4,           "1004",  34,  0,     1},
    {5,           "1012",  35,  150,   2},
};

// The larger the pack, the cheaper the coin: 50000 / 500 is 100 rials each, 200000 / 3000 about
// 67.
const CoinPack kCoinPacks[] = {
//   arrangement  coins  id   oneTime  picture  price (rials)
    {1,           500,   41,  false,   1,       50000},
    {2,           1200,  42,  false,   2,       100000},
    {3,           3000,  43,  true,    3,       200000},
};

// The discount is only passed along: 120 is stored as written, and nothing here takes the 25 off
// it.
const StickerPack kStickerPacks[] = {
//   arrangement  discount  id   oneTime  pack  price
    {1,           {},       51,  false,   1,    80},
    {2,           25.0f,    52,  false,   2,    120},
};
// clang-format on

Wire::SettingsApiModel Settings() {
    Wire::SettingsApiModel s;
    s.accepetedQuestionCoinsReward = 20;
    s.additionalGameCoin = 30;
    // The dearest of a question step's three paid helps; extra time and the two-wrong-choices hint
    // cost 10 each, so all three come to 35 coins.
    s.allowAnsweringMultipleTimeCoins = 15;
    s.changeCategoriesCoins = 10;
    s.recordGameCoins = 25;
    s.completingTutorialCoinsReward = 100;
    // Equal to the default newPlayerCoins, so raising this alone puts it beyond a new account's
    // starting coins.
    s.creatingGroupCoins = 200;
    s.descriptiveAnswerCoins = 5;
    s.donatingCoinAmount = 10;
    s.donatingEnergyAmount = 1;
    s.drawEachTrueAnswerCoinsReward = 2;
    s.energyCapacity = 5;
    s.extraTimeCoins = 10;
    s.inviteCoinsReward = 50;
    s.loseEachTrueAnswerCoinsReward = 1;
    s.minutesToGiveEnergy = 30;
    s.mobileRegistrationReward = 100;
    s.reducingCoinsOnTimeFinished = 5;
    s.renameCoins = 50;
    s.requestDonationCooldownMinutes = 60;
    s.tutorialVideoUrl = "https://videos.palquin.test/tutorial.mp4";  // the settings tab's how-to-play video
    s.twoWrongChoicesHintCoins = 10;
    s.unlimitedTurnBasedGameCoins = 300;
    s.unlimitedTurnBasedGameHours = 24;
    s.validPauseDuration = 30;
    s.videoSeenEnergiesReward = 1;
    s.hintHelpCost = 10;
    // Rewards fall by place within a period and rise from day to week to month for the same place:
    // first place gets 100, 400 and 1000.
    s.dayFirstUserCoinsReward = 100;
    s.daySecondUserCoinsReward = 60;
    s.dayThirdUserCoinsReward = 30;
    s.monthFirstUserCoinsReward = 1000;
    s.monthSecondUserCoinsReward = 600;
    s.monthThirdUserCoinsReward = 300;
    s.weekFirstUserCoinsReward = 400;
    s.weekSecondUserCoinsReward = 250;
    s.weekThirdUserCoinsReward = 120;
    s.winEachTrueAnswerCoinsReward = 3;
    return s;
}

// Taking the array by reference lets the compiler deduce N, so a row added to a table needs no
// count changed.
template <typename T, std::size_t N>
std::vector<T> Rows(const T (&table)[N]) {
    return std::vector<T>(std::begin(table), std::end(table));
}

}  // namespace

// Fields not assigned here keep the defaults of WorldTables, such as the daily rewards and the
// record continue prices.
WorldTables DefaultTables() {
    WorldTables t;
    // Order matters: the first row that is no bot becomes the player, so 1001 must stay ahead of
    // any other such row.
    t.players = Rows(kPlayers);
    t.categories = Rows(kCategories);
    t.questions = Rows(kQuestions);
    t.levels = Rows(kLevels);
    t.turnDurations = Rows(kTurnDurations);
    t.matches = Rows(kMatches);
    // The first member listed is the leader, 1001 here and 2003 in the second group. The first
    // group leaves joiningState out and so is open (0). No player is listed in both, which suits
    // GroupOf answering with a single group.
    t.groups = {GroupRow{
        .id = 77,
        .title = "دانایان",
        .badge = 3,
        .description = "گروه آزمایشی",
        .province = 29,  // Tehran
        .members = {{1001, 0}, {2001, 1}, {2002, 2}},
        .chat = {{2001, "سلام به همه"}, {2002, "امروز مسابقه داریم؟"}, {1001, "بله، ساعت هشت"}},
        .botReplies = {"عالیه!", "من هم هستم", "موفق باشی"},
    }, GroupRow{
        .id = 78,
        .title = "ستارگان",
        .badge = 5,
        .description = "گروهی که با درخواست عضو می‌پذیرد",
        .joiningState = 1,
        .province = std::nullopt,
        .members = {{2003, 0}},
        .chat = {},
        .botReplies = {},
    }};
    // Only the members are replaced; the bot group's id 79, title and prices stay at their
    // defaults. These bots are kept out of t.players because they exist for group matches alone.
    t.groupMatch.members = Rows(kGroupMatchBots);
    t.realtimeTables = Rows(kRealtimeTables);
    t.events = {kEvent};
    t.inbox = Rows(kInbox);
    t.cities = Rows(kCities);
    // The player's friends (one of them online), one friendly-match request waiting, two
    // players who registered with the player's code (one reward still to claim).
    t.friendships = {{1001, 2001}, {1001, 2003}};
    t.friendlyRequests = {{2002, 1001}};
    // Neither 3101 nor 3102 is in t.players, so the row itself carries name, avatar and level. The
    // numbers after the avatar are level, days since registering, claimed and coins: 3101 is level
    // 2, joined 3 days ago and has 100 coins unclaimed.
    t.invitations = {{1001, 3101, "نگار", "1013", 2, 3, false, 100}, {1001, 3102, "امید", "1014", 1, 10, true, 100}};
    t.onlinePlayers = {2001};
    // The player's two friends thus cover both answers to a friendly-match request: 2003 refuses,
    // 2001 accepts.
    t.friendlyRefusers = {2003};
    t.shop.avatars = Rows(kAvatars);
    t.shop.coins = Rows(kCoinPacks);
    t.shop.stickers = Rows(kStickerPacks);
    t.settings = Settings();
    return t;
}

}  // namespace Palquin::Testing::LocalServer
