#!/usr/bin/env bash
# A player reads how the real-time tables score, in the built app's window, by
# real clicks through the X server: a fresh device signs in as a guest, opens
# the real-time competitions from the game list and taps the header's help;
# the balloon shows the rules with each table's scores. Screenshots in
# $WIN_OUT when it is set.
#   lobby-help.sh PALQUIN LOCAL-SERVER
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }

step "a guest signs in and opens the real-time competitions"
win_wait 'Image "AuthenticationDialogBox"'
win_click AuthenticationDialogBox/Form/Cancel
win_gone 'Image "AuthenticationDialogBox"'
win_click Login/RegisterAsGuestPlace/RegisterAsGuest
win_wait 'Object "MainPanelView-0"'
# The first-run hint covers the list until its new-match button is tapped.
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_click SinglePlayPopup/Form/Close
win_gone 'Image "SinglePlayPopup"'
win_click MainPanelView-0/Card/RealTimeGameButton
win_wait 'Image "RealtimeMiniGameChallengeTypeUI"'
win_wait '^  Image "Header" \[rect='

step "the header's help opens the rules of the tables"
win_click Header/Help
# Once faded in: the balloon's own text, no longer as faint as its backdrop.
win_wait 'Text "Message" "ورودی و جایزه نفر اول[^[]*\[font=[0-9]+ contrast=([2-9]|1[0-9])'
win_shot lobby-help

step "a tap closes the balloon, and Escape goes back home"
win_click HelpBalloon/Form
win_gone 'Text "Message" "ورودی و جایزه نفر اول'
win_key Escape
win_gone 'Image "RealtimeMiniGameChallengeTypeUI"'
win_wait 'Image "GameMenuUI"'
echo "lobby help by clicks: the tables' rules read, back home"
win_finish
