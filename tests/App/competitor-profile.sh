#!/usr/bin/env bash
# A player looks up the opponent of a match in the built app's window, by real
# clicks through the X server: a fresh device signs in as a guest, starts a
# match, taps the opponent's avatar on the match page, reads their statistics
# in the profile dialog, closes it and goes back home. Screenshots in $WIN_OUT
# when it is set.
#   competitor-profile.sh PALQUIN LOCAL-SERVER
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }

step "a guest signs in and starts a match"
win_wait 'Image "AuthenticationDialogBox"'
win_click AuthenticationDialogBox/Form/Cancel
win_gone 'Image "AuthenticationDialogBox"'
win_click Login/RegisterAsGuestPlace/RegisterAsGuest
win_wait 'Object "MainPanelView-0"'
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_click SinglePlayPopup/Form/FastPlay
win_wait 'Image "GameStatusUI"'
win_wait 'Text "Versus" '
# The header fades in over the match page and pushes it down: tap once it stands still.
win_wait '^  Image "Header" \[rect='

step "the opponent's avatar opens their profile"
win_click GameStatusUI/Players/CompetitorUser/Avatar
win_wait 'Image "ProfileDialogBox"'
win_wait 'Button "Close"'
win_shot competitor-profile

step "the profile closes onto the match, and Escape goes home"
win_click ProfileDialogBox/Form/ClosePlace/Close
win_gone 'Image "ProfileDialogBox"'
win_wait 'Image "GameStatusUI"'
win_key Escape
win_gone 'Image "GameStatusUI"'
win_wait 'Image "GameMenuUI"'
echo "competitor's profile by clicks: a match, the opponent's statistics, back home"
win_finish
