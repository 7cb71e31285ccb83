#!/usr/bin/env bash
# A newcomer plays the built app in its window, by real clicks and keys through
# the X server: a fresh device signs in as a guest, visits each of the five
# tabs and comes back home, starts a match and plays its first turn, sends a
# line in the match chat, and goes back out with Escape. Screenshots of the
# screens on the way are kept in $WIN_OUT when it is set.
#   plays-by-clicks.sh PALQUIN LOCAL-SERVER
# The helpers (window-lib.sh) say how to add a scenario.
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }

step "the sign-in form closes, and the guest button signs in"
win_wait 'Image "AuthenticationDialogBox"'
win_shot sign-in
win_click AuthenticationDialogBox/Form/Cancel
win_gone 'Image "AuthenticationDialogBox"'
win_click Login/RegisterAsGuestPlace/RegisterAsGuest
win_wait '^Canvas "HomeCanvas"'
win_wait 'Object "MainPanelView-0"'

step "the first-run hint points at a new match; a new match asks for the turn time"
win_wait 'Button "GameMenuUI_NewGame_Tutorial"'
win_shot home
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_shot dialog
win_click SinglePlayPopup/Form/Close
win_gone 'Image "SinglePlayPopup"'

step "each tab shows its own page alone, and home comes back"
for tab in Shop Statistics Settings Groups Home; do
  win_tap_until "BottomBar/${tab}TabButton" "^    Image \"${tab}Tab\""
  # The page left is hidden: exactly one tab page is shown.
  [[ "$(grep -c '^    Image "[A-Za-z]*Tab"' "$WIN_DIR/tree.txt")" == 1 ]] ||
    win_fail "more than one tab page shown after choosing $tab"
done
win_wait 'Image "GameMenuUI"'

step "a match: the turn time, a category, three questions"
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_click SinglePlayPopup/Form/FastPlay
win_wait 'Image "GameStatusUI"'
win_wait 'Text "Versus" '
win_shot match
win_click GameStatusUI/StatusButton/Play
win_wait 'Image "SelectGameCategoryUI"'
win_click SelectGameCategoryUI/CategoryCard0
for question in 1 2 3; do
  win_wait 'Button "GetReadyUI"'
  win_click GetReadyUI
  win_wait 'Image "QuestionUI"'
  win_wait 'Object "Option1"'
  [[ $question == 1 ]] && win_shot question
  win_click QuestionUI/Multichoice/Option1/Button
  win_gone 'Image "QuestionUI"'
done
# Back on the match: the first round shows this player's three answers.
win_wait 'Image "GameStatusUI"'
win_wait 'Object "AnswerResultTurnStateView"'

step "the match chat sends a typed line by Return and another by its button"
win_click GameStatusUI/ChatButton
win_wait 'Image "GameChatUI"'
win_click GameChatUI/Compose/MessageButton
win_wait 'Button "MessageButton" \[.*\]$'
win_wait 'Text "Label" "ارسال"'
win_type "salam"
win_key Return
win_wait 'Text "[A-Za-z]*" "salam"'
win_click GameChatUI/Compose/MessageButton
win_wait 'Text "Label" "ارسال"'
win_type "bazi"
win_shot chat-typing
win_click GameChatUI/Compose/MessageButton
win_wait 'Text "[A-Za-z]*" "bazi"'
win_shot chat

step "Escape goes back: the chat, then the match, then home"
win_key Escape
win_gone 'Image "GameChatUI"'
win_wait 'Image "GameStatusUI"'
win_key Escape
win_gone 'Image "GameStatusUI"'
win_wait 'Image "GameMenuUI"'
win_shot home-again
echo "played by clicks: signed in, five tabs, a turn, two chat lines, back home"
win_finish
