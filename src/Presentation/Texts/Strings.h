/*
 * Holds compile-time UTF-8 texts and name constants and no logic; a caller picks one by name and
 * passes the pointer on. Display texts are either complete or patterns with zero-based slots such
 * as {0}. Nothing here fills a slot, so the caller has to supply the values in slot order before
 * the text is shown. Template and sound names are plain ASCII keys, not words for the user.
 * Compare constants by content, since equal texts under two names may or may not share an address.
 */
#pragma once

// The named texts that screens of several parts of the app share: message-box
// titles and error texts, dialog and popup template names (each its own name),
// and the names of the app's sounds (each its own name).
//
//   prompt.Show(Strings::MessageBoxErrorTitle, Strings::NetworkError);
//   audio.Play(Strings::AudioClick);
//
// The Persian texts of single screens stay with the screens that show them.

namespace Palquin::Presentation::Texts::Strings {

// Shared texts.
inline constexpr const char* ProgressBox = "Progressbox";
inline constexpr const char* MessageBoxErrorTitle = "خطا";
inline constexpr const char* MessageBoxWarningTitle = "هشدار";
inline constexpr const char* MessageBoxInfoTitle = "پیغام";
inline constexpr const char* OperationSucceeded = "انجام شد";
inline constexpr const char* AreYouSure = "مطمئنی؟";
inline constexpr const char* UnknownError = "متاسفانه خطایی رخ داده";
// Same wording as UnknownError, so the user can't tell the two cases apart and code can't either
// by looking at the text. Keeping two names lets one be reworded without the other.
inline constexpr const char* ServerError = "متاسفانه خطایی رخ داده";
// StartupUI::noInternetMessage carries the same words in its own literal, so rewording this one
// leaves the start-up screen as it was. The same holds for ServerIsUnreachableTemporarily,
// AuthenticationError, CanNotLoginSimultaneously and the two update titles below.
inline constexpr const char* NetworkError = "ارتباط با اینترنت نداری";
inline constexpr const char* ServerIsBusy = "سرور قادر به پاسخگویی نیست";
inline constexpr const char* ServerIsUnreachable = "ارتباط با سرور ممکن نیست";
inline constexpr const char* ServerIsUnreachableTemporarily = "ارتباط با سرور ممکن نیست لطفا بعدا تلاش کنید";
inline constexpr const char* AuthenticationError = "دسترسی به حساب کاربری ممکن نیست";
inline constexpr const char* CanNotLoginSimultaneously = "امکان ورود همزمان دو کاربر با یک حساب وجود نداره";
inline constexpr const char* NecessaryUpdate = "بروزرسانی اجباری";
inline constexpr const char* OptionalUpdate = "بروزرسانی";
inline constexpr const char* ExitGame = "می‌خوای خارج بشی؟";
inline constexpr const char* YouAreNotInGroup = "عضویتت در گروه لغو شده";
inline constexpr const char* UserDialogBoxTitle = "کاربر";
// One slot after the dash: filled with 7 it reads "کاربر - 7".
inline constexpr const char* User = "کاربر - {0}";
inline constexpr const char* NewsNotFound = "خبر مورد نظر پیدا نشد!";

// Screen texts of the standings pages (leagues, rankings, statistics, history).
// The joiners inside words are zero-width non-joiners.
inline constexpr const char* LeagueRulesTitle = "لیگ";
// Nine coin prizes in slots {0} to {8}, ordered by period (day, week, month) and then by place.
// The slot is 3 * period + place, both counted from zero: second place of the week is 3 * 1 + 1 =
// {4}. The compiler joins the pieces with nothing between them, so the space that opens a piece is
// what separates its first word from the text before. Line breaks are set by hand with \n and need
// placing again when the wording changes.
inline constexpr const char* LeagueRules =
    "1. بر اساس برد و باخت‌های رقابت امتیازی \n هر کاربر می‌باشد \n 2. برآینده بردو باخت‌های کاربران امتیاز لیگ \n"
    " را تشکیل می‌دهد \n 3. مجموع امتیازات لیگ در پایان روز، هفته و ماه، \n برندگان لیگ را مشخص می‌کند \n"
    " 4. درصورت تساوی امتیاز لیگ دو کاربر، \n کاربری که تعداد رقابت کمتر و جواب درست بیشتر داده \n"
    " در رتبه بالاتر قرار می‌گیرد \n جوایز: \n نفر اول لیگ روزانه {0} سکه \n نفر دوم لیگ روزانه {1} سکه \n"
    " نفر سوم لیگ روزانه {2} سکه \n نفر اول لیگ هفتگی {3} سکه \n نفر دوم لیگ هفتگی {4} سکه \n"
    " نفر سوم لیگ هفتگی {5} سکه \n نفر اول لیگ ماهانه {6} سکه \n نفر دوم لیگ ماهانه {7} سکه \n"
    " نفر سوم لیگ ماهانه {8} سکه";
inline constexpr const char* NoItemsToShow = "موردی برای نمایش وجود ندارد";
inline constexpr const char* Won = "بردی";
inline constexpr const char* Lost = "باختی";
inline constexpr const char* Tied = "مساوی";
inline constexpr const char* TimeIsOver = "اتمام وقت";
inline constexpr const char* ComingSoon = "به زودی";
// Takes the number of questions: 10 gives "سوال: 10".
inline constexpr const char* QuestionCount = "سوال: {0}";
// Friends and invitations.
inline constexpr const char* FriendAlreadyExists = "این کاربر در لیست دوستات هست";
inline constexpr const char* FriendListCapacityReached = "بیشتر از این نمی‌تونی به لیست دوستات اضافه کنی";
inline constexpr const char* FriendlyGameTitle = "رقابت دوستانه";
// Equal to FriendlyGameTitle in text but a separate constant, so a change to the title has to be
// made in both to keep them alike.
inline constexpr const char* RequestFriendlyGameDialogBoxTitle = "رقابت دوستانه";
inline constexpr const char* EnterInviterCode = "کد دعوت را وارد کن";
// Says that this code can't be used, while InviterCodeNotFound says that the code is not valid.
// The names are close, so choose by the wording the user should read.
inline constexpr const char* InvalidInviterCode = "استفاده از این کد دعوت ممکن نیست";
inline constexpr const char* InviterCodeNotFound = "کد دعوت نامعتبره";
inline constexpr const char* YouWonCoins = "تبریک! {0} سکه جایزه گرفتی";
inline constexpr const char* SuccessfulRedeem = "تبریک!";
// Has no slot, so anything personal, such as an invite code, has to be joined on by the caller.
// Only \n breaks a line; the breaks between the source pieces vanish. Many of the emoji take four
// bytes in UTF-8, so the byte length is well above the number of visible characters, and cutting
// by bytes can split one.
inline constexpr const char* InviteFriend =
    "🎉📣کوروالن\n✨جایی که ورسیلا ادامه دارد…\n📱اپلیکیشن "
    "رسمی ورسیلا با سوال‌های قرآنی و ورسیلای، "
    "رقابت‌های هیجان‌انگیز و فضایی شاد برای یادگیری.⁉️🕋📿🕹\n🎮بازی "
    "کن، امتیاز جمع کن و شانس دریافت جوایز و "
    "هدایای متنوع رو داشته باش.🎁\n✨کوروالن✨\nتجربه‌ای "
    "نو از ورسیلا، این‌بار در دستان تو...📱";

// Group texts: the chat's event captions ({0} and {1} name members), the
// group screens' refusals and confirmations.
inline constexpr const char* RequestJoinGroupEvent = "{0} درخواست عضویت داد";
// The member's name lands in the middle of the sentence, so the text has to be filled as a pattern
// and can't be built by putting a name in front.
inline constexpr const char* AcceptedJoinGroupEvent = "درخواست پیوستن {0} به گروه تایید شد";
inline constexpr const char* RejectedJoinGroupEvent = "درخواست پیوستن {0} به گروه رد شد";
inline constexpr const char* JoineeIsInGroupAlready = "عضویت {0} قبلا تایید شده";
inline constexpr const char* JoineeIsInAnotherGroup = "{0} در گروه دیگری است";
inline constexpr const char* JoinGroupEvent = "{0} به گروه پیوست";
inline constexpr const char* LeaveGroupEvent = "{0} از گروه خارج شد";
// Here {1} is not a member but what {0} has become, such as a role. Only a space parts the slots,
// so the order of the arguments alone carries the meaning.
inline constexpr const char* ChangeRole = "{0} {1} شد";
// {0} is the member who removes and {1} the one removed. Swapped arguments still give a correct
// sentence, but one that blames the wrong person.
inline constexpr const char* KickGroupEvent = "{0}، {1} را از گروه اخراج کرد";
// {1} is the thing asked for, not a second member.
inline constexpr const char* RequestDonationGroupEvent = "{0} درخواست {1} کرد";
inline constexpr const char* GameSearchStartedGroupEvent = "{0} جستجوی رقابت گروهی را آغاز کرد";
inline constexpr const char* GameSearchStoppedGroupEvent = "{0} جستجوی رقابت گروهی را متوقف کرد";
inline constexpr const char* GameStartedGroupEvent = "رقابت گروهی آغاز شد";
// Same text as GameStartedGroupEvent, the caption form; reword both if they are to stay alike.
inline constexpr const char* GroupGameStarted = "رقابت گروهی آغاز شد";
inline constexpr const char* EditGroupEvent = "{0} گروه را ویرایش کرد";
// Group matches.
inline constexpr const char* GroupGameRulesTitle = "قوانین رقابت گروهی";
// The three slots are factors, not coin amounts as in LeagueRules: {0} for the winning team, {1}
// for a tie, {2} for the losing team, each multiplied by the player's stars. With a factor of 3, a
// player holding 12 stars reads the rule as 36 coins. The limit of two games per participant is
// written into the sentence, so a change of that rule needs an edit here. A trailing space in a
// piece keeps its last word apart from the next piece.
inline constexpr const char* GroupGameRules =
    "مدیر یا معاون باید شرکت کننده‌ها رو انتخاب کنه.\nبهتره که افرادی انتخاب بشن که وضعیتشون روی حالت\n«هستم» "
    "هست. حالت پیش‌فرض افراد «هستم» هست.\n\nهر شرکت کننده حق داره دوبار رقابت کنه.\n(باید حتما کل نوبت رو تموم "
    "کنی و گرنه هیچ امتیازی\nبه تو و گروه تعلق نمی‌گیره)\nیک موضوع رو دوبار می‌شه انتخاب کرد \nبازیکن می‌تونه دو "
    "موضوع یکسان هم انتخاب کنه.\nسکه جایزه: بر اساس همه ستاره‌های کاربر حساب می‌شه\nسکه تیم برنده: تعداد ستاره‌های "
    "بازیکن * {0}\nسکه دو تیم مساوی: تعداد ستاره‌های بازیکن * {1}\nسکه تیم بازنده: تعداد ستاره‌های بازیکن * {2}";
inline constexpr const char* GroupGameSearchStarted = "کاربر دیگه‌ای جستجوی رقابت گروهی رو شروع کرده";
inline constexpr const char* GroupGameSearchCancelledAlready = "کاربر دیگه‌ای جستجوی رقابت گروهی رو لغو کرده";
// Plural, addressed to the whole team, where Won speaks to one player; the same goes for
// GroupGameLost and Lost.
inline constexpr const char* GroupGameWon = "بردین";
inline constexpr const char* GroupGameLost = "باختین";
inline constexpr const char* GroupGameTied = "برابر";
inline constexpr const char* GameGroupReward = "جایزه تو: {0} سکه";
// Names no count, so it stays true even if the two games per player stated in GroupGameRules
// change.
inline constexpr const char* YouPlayedAllYourRoundsAlready = "تو همه نوبت‌های خودت رو انجام دادی";
inline constexpr const char* InvalidUserInGroupGame = "یکی از کاربرها مجاز به رقابت گروهی نیست";
// {0} is the exact team size required, not a minimum: with 5 it tells the user that the number
// chosen must be 5.
inline constexpr const char* InvalidNumberOfParticipants =
    "تعداد افرادی که برای شرکت در رقابت گروهی انتخاب کردی باید {0} باشه";
inline constexpr const char* NotAllowedViewingUnfinishedRound = "نمی‌شه رقابت ناتمام رو ببینی";
inline constexpr const char* BothSideShouldFinishRound =
    "برای دیدن نتیجه این نوبت باید هر دو طرف سوالات خود را پاسخ دهند";
inline constexpr const char* JoinRequestMessage = "می‌خوام عضو گروه‌تون بشم";
// Ends in a line break, so names appended to it start on a line of their own.
inline constexpr const char* DonorsCaption = "اهدا کنندگان: \n";
inline constexpr const char* GroupNotFound = "چنین گروهی وجود نداره";
inline constexpr const char* GroupIsFull = "ظرفیت این گروه پر شده";
inline constexpr const char* ChatAlreadyReported = "قبلا گزارش شده";
inline constexpr const char* DeleteMessageConfirmation = "مطمئنی که می‌خوای پاک کنی؟";
inline constexpr const char* ReportMessageConfirmation = "مطمئنی که می‌خوای گزارش بدی؟";
inline constexpr const char* PermissionNotAllowed = "دسترسی این کار رو نداری";
inline constexpr const char* InsufficientCoins = "سکه کافی نداری";
inline constexpr const char* DonationCapacityReached = "ظرفیت اهدا پر شده";
// Speaks of a limit for today towards this one person, whereas DonationCapacityReached says that
// the donation capacity is full and mentions no day.
inline constexpr const char* MaximumDonate = "امروز دیگه نمی‌تونی به این شخص اهدا کنی";
// The shop.
inline constexpr const char* CurrencyUnit = "تومان";
inline constexpr const char* FreeOfCharge = "رایگان";
inline constexpr const char* OneTimeOfferTitle = "پیشنهاد استثنائی";
// The limit is one purchase for each pack, so buying one pack does not rule out another.
inline constexpr const char* OneTimeOfferDescription = "فقط یکبار خرید به ازای هر بسته";
inline constexpr const char* CoinPacksTitle = "بسته‌های سکه";
inline constexpr const char* StickerPacksTitle = "بسته‌های استیکر";

// Dialog and popup templates.
inline constexpr const char* AuthenticationDialogBox = "AuthenticationDialogBox";
// In this block the value repeats the constant's name letter for letter, unlike ProgressBox, whose
// text has a small b. The compiler catches a misspelt constant but not a wrong value, so change a
// value only together with the template it names.
inline constexpr const char* UserDialogBox = "UserDialogBox";
inline constexpr const char* RecordGameDialogBox = "RecordGameDialogBox";
inline constexpr const char* RunOutOfCoinDialogBox = "RunOutOfCoinDialogBox";
inline constexpr const char* QuestionReportDialogBox = "QuestionReportDialogBox";
inline constexpr const char* AddInformativeGameDialogBox = "AddInformativeGameDialogBox";
inline constexpr const char* GroupBadgeDialogBox = "GroupBadgeDialogBox";
inline constexpr const char* RedeemInviterCodeDialogBox = "RedeemInviterCodeDialogBox";
inline constexpr const char* RequestFriendlyGameDialogBox = "RequestFriendlyGameDialogBox";
inline constexpr const char* GroupMemberDialogBox = "GroupMemberDialogBox";
inline constexpr const char* ProfileDialogBox = "ProfileDialogBox";
inline constexpr const char* RequestJoiningDialogBox = "RequestJoiningDialogBox";
inline constexpr const char* StickerDialogBox = "StickerDialogBox";
inline constexpr const char* NewsDialogBox = "NewsDialogBox";
inline constexpr const char* ReviewDialogBox = "ReviewDialogBox";
inline constexpr const char* DailyRewardDialogBox = "DailyRewardDialogBox";
inline constexpr const char* AvatarDialogBox = "AvatarDialogBox";
inline constexpr const char* FullGameDialogBox = "FullGameDialogBox";
inline constexpr const char* DescriptiveAnswerDialogBox = "DescriptiveAnswerDialogBox";
inline constexpr const char* SinglePlayPopup = "SinglePlayPopup";
inline constexpr const char* EventMissionPopup = "EventMissionPopup";
// Carries no suffix, while its neighbours end in DialogBox, Popup or Dialog. A template name
// therefore can't be derived from a common ending; use the constant.
inline constexpr const char* EventLeaderboard = "EventLeaderboard";
inline constexpr const char* EventInfoPopup = "EventInfoPopup";
inline constexpr const char* YesNoDialog = "YesNoDialog";

// Events, videos and the daily reward.
inline constexpr const char* DailyRewardDialogBoxTitle = "جایزه روزانه";
inline constexpr const char* DailyRewardTimeIsUp = "زمان دریافت جایزه تموم شد";
inline constexpr const char* RewardTitle = "پاداش";
// The slot sits inside a colour tag pair, so the amount and the word for coins turn yellow. The
// text component must have rich text turned on, or the tags show as plain characters.
inline constexpr const char* RewardSeeVideo = "پاداش تماشای ویدیو <color=yellow> {0} سکه </color>";
inline constexpr const char* EventRecordGameCompletedTitle = "تبریک";
// The sentence tells the user what continuing brings, using the same word as the
// EventRecordGameContinue label; keep the two in step when rewording.
inline constexpr const char* EventRecordGameCompletedMessage =
    "شما امتیاز لازم برای این ماموریت را کسب کردید، در صورت ادامه امتیاز بیشتری دریافت می کنید.";
inline constexpr const char* EventRecordGameContinue = "ادامه";
inline constexpr const char* EventRecordGameBackToEvent = "بازگشت به رویداد";

// Sounds.
inline constexpr const char* AudioBackgroundMusic0 = "AudioBackgroundMusic0";
// The digit is part of the name and runs from 0 to 2. Code that builds the name from a number has
// to stay in that range, and the music for a game has its own name without a digit.
inline constexpr const char* AudioBackgroundMusic1 = "AudioBackgroundMusic1";
inline constexpr const char* AudioBackgroundMusic2 = "AudioBackgroundMusic2";
inline constexpr const char* AudioGameBackgroundMusic = "AudioGameBackgroundMusic";
inline constexpr const char* AudioBack = "AudioBack";
inline constexpr const char* AudioCard = "AudioCard";
inline constexpr const char* AudioClick = "AudioClick";
inline constexpr const char* AudioClock = "AudioClock";
inline constexpr const char* AudioEndOfTime = "AudioEndOfTime";
inline constexpr const char* AudioFalse = "AudioFalse";
inline constexpr const char* AudioLose = "AudioLose";
inline constexpr const char* AudioNews = "AudioNews";
inline constexpr const char* AudioTrue = "AudioTrue";
inline constexpr const char* AudioWin = "AudioWin";
inline constexpr const char* AudioSliderActivate = "AudioSliderActivate";
inline constexpr const char* AudioSliderDeactivate = "AudioSliderDeactivate";
inline constexpr const char* AudioMemoryWheelMoveItem = "AudioMemoryWheelMoveItem";
inline constexpr const char* AudioStartSearch = "AudioStartSearch";
inline constexpr const char* AudioAddCoin = "AudioAddCoin";
// A different sound from AudioAddCoin; both are plain strings, so the compiler won't notice if
// they are swapped.
inline constexpr const char* AudioGetCoin = "AudioGetCoin";

}  // namespace Palquin::Presentation::Texts::Strings
