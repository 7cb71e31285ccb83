#!/usr/bin/env bash
# The leader of a group plays a group match in the built app's window, by real
# clicks and keys through the X server: he signs in with his mobile number and
# the code, takes the daily reward, opens his group from the groups tab and its
# match page, starts a search with the members the page chose, and once the bot
# group is found opens the round board and plays a turn of five questions; the
# board then shows his stars. Screenshots of the screens on the way are kept in
# $WIN_OUT when it is set.
#   group-match.sh PALQUIN LOCAL-SERVER
# The helpers (window-lib.sh) say how to add a scenario.
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }

step "the seeded leader signs in by his mobile number and the world's code"
win_wait 'Image "AuthenticationDialogBox"'
win_click AuthenticationDialogBox/Form/MainPanel/IdPlace/Id
win_type "09120001001"
win_click AuthenticationDialogBox/Form/MainPanel/Rules/Accept
win_click AuthenticationDialogBox/Form/MainPanel/SendPlace/Send
win_wait 'Object "ExpandPanel"'
win_click AuthenticationDialogBox/Form/MainPanel/ExpandPanel/CodePlace/Code
win_type "12345"
win_click AuthenticationDialogBox/Form/MainPanel/ExpandPanel/SubmitPlace/Submit
win_wait '^Canvas "HomeCanvas"'

step "the day's reward is taken, then the groups tab shows his group"
win_wait 'Image "DailyRewardDialogBox"'
win_click DailyRewardDialogBox/Form/ClaimPlace/Claim
win_gone 'Image "DailyRewardDialogBox"'
win_tap_until BottomBar/GroupsTabButton '^    Image "GroupsTab"'
win_wait 'Image "GroupUI"'
win_wait 'Button "GroupGameButton"'

step "the match page lists the members, all ready and chosen"
win_click GroupUI/Header/GroupGameButton
win_wait 'Object "GroupGameSelectUsersUI"'
win_wait 'Text "SelectedUserCounter" "تعداد کاربرهای انتخاب شده: 3"'
win_shot match-lobby

step "a search starts; the bot group is found and the running match shows"
win_click GroupGameSelectUsersUI/StartButtonPlace/StartButton
win_wait 'Object "GroupGameSearchUI"'
win_shot match-search
win_wait 'Object "GroupActiveGameUI"'
win_wait 'Button "GroupActiveGameMemberItemView"'
win_shot match-active

step "the round board: a turn of five questions in the first category"
win_click GroupActiveGameUI/StartButtonPlace/StartButton
win_wait 'Image "GroupGameStatusUI"'
win_wait 'Button "GroupGameStatusItemView"'
win_shot board
win_click GroupGameStatusItemView/PlayButton
for question in 1 2 3 4 5; do
  win_wait 'Button "GetReadyUI"'
  win_click GetReadyUI
  win_wait 'Image "QuestionUI"'
  win_wait 'Object "Option1"'
  [[ $question == 1 ]] && win_shot group-question
  win_click QuestionUI/Multichoice/Option1/Button
  win_gone 'Image "QuestionUI"'
done

step "back on the board: his turn is there with its five star slots"
win_wait 'Object "GroupGameUserInfoView"'
win_wait 'Image "Star4"'
win_shot board-after-turn
echo "group match by clicks: signed in, the lobby, a search, the match found, a turn of five questions"
win_finish
