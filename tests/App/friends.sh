#!/usr/bin/env bash
# A newcomer finds another player and asks for a friendly match, in the app's
# window by real clicks and keys through the X server: signs in as a guest,
# opens the friends page from the game list, searches a player by id, adds the
# player as a friend from the user card, finds the friend in the friends list
# and asks for a friendly match from the friend's card; the friend takes it and
# the match shows in the game list and opens. Screenshots of the screens on the
# way are kept in $WIN_OUT when it is set.
#   friends.sh PALQUIN LOCAL-SERVER
# The helpers (window-lib.sh) say how to add a scenario.
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }

step "a newcomer signs in as a guest and leaves the first-run hint for later"
win_wait 'Image "AuthenticationDialogBox"'
win_click AuthenticationDialogBox/Form/Cancel
win_gone 'Image "AuthenticationDialogBox"'
win_click Login/RegisterAsGuestPlace/RegisterAsGuest
win_wait '^Canvas "HomeCanvas"'
win_wait 'Object "MainPanelView-0"'
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_click SinglePlayPopup/Form/Close
win_gone 'Image "SinglePlayPopup"'

step "the game list's friends button opens the friends page"
win_click MainPanelView-0/Card/FriendsAndRequestersButton
win_wait 'Image "FriendsAndRequestersUI"'
win_wait 'Object "MyFriendsUI"'
win_shot friends

step "the search finds a player by id"
win_click Tabs/SearchTab
win_wait 'Object "SearchUsersUI"'
win_click SearchBar/AdvancedPlace/Advanced
win_wait 'Image "AdvancedSearchUI"'
win_click AdvancedSearchUI/UserIdPlace/UserId
win_type "2002"
win_wait 'InputField "UserId" "2002"'
win_click AdvancedSearchUI/Buttons/ClosePlace/Close
win_gone 'Image "AdvancedSearchUI"'
win_click SearchBar/SubmitPlace/Submit
win_wait '"Id 2002"'
win_wait 'Text "Name" "سارا"'
win_shot search

step "the user card of the player found adds a friend, who is then in the friends list"
win_click "Id 2002/Card"
win_wait 'Image "UserDialogBox"'
win_shot user-card
win_click UserDialogBox/Form/AddFriendPlace/AddFriend
win_gone 'Image "UserDialogBox"'
win_click Tabs/MyFriendsTab
win_wait 'Object "2002"'
win_wait 'Text "Name" "سارا"'
win_shot friend-added

step "the friend's card asks for a friendly match; the friend takes it and it opens"
win_click "2002/Card"
win_wait 'Image "UserDialogBox"'
win_click UserDialogBox/Form/RequestFriendlyGamePlace/RequestFriendlyGame
win_gone 'Image "UserDialogBox"'
win_key Escape
win_gone 'Image "FriendsAndRequestersUI"'
win_wait 'Text "GameType" "دوستانه"'
win_wait 'Text "Name" "سارا"'
win_shot friendly-match
win_click CurrentUserTurnGameView-2/Card
win_wait 'Image "GameStatusUI"'
win_wait 'Text "Versus" '
win_shot friendly-match-page
win_key Escape
win_gone 'Image "GameStatusUI"'

echo "friends by clicks: a player found by id, added as a friend, a friendly match asked, taken and opened"
win_finish
