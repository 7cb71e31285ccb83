#!/usr/bin/env bash
# A newcomer looks at where they stand, in the built app's window by real clicks
# through the X server: from home to the league page and through its periods
# (back to the day before and the one before that, then next again), back home
# to the rankings with their players and groups tabs, and to the statistics tab
# with its game history. Screenshots of each page are kept in $WIN_OUT when set.
#   league-ranking.sh PALQUIN LOCAL-SERVER
# The helpers (window-lib.sh) say how to add a scenario.
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }

step "a guest signs in and reaches home"
win_wait 'Image "AuthenticationDialogBox"'
win_click AuthenticationDialogBox/Form/Cancel
win_gone 'Image "AuthenticationDialogBox"'
win_click Login/RegisterAsGuestPlace/RegisterAsGuest
win_wait '^Canvas "HomeCanvas"'
win_wait 'Object "MainPanelView-0"'
# The first-run hint points at a new match; its first step is looked at and closed.
win_wait 'Button "GameMenuUI_NewGame_Tutorial"'
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_click SinglePlayPopup/Form/Close
win_gone 'Image "SinglePlayPopup"'

step "the league page, its periods back and forth"
win_click MainPanelView-0/Card/LeaugeButton
win_wait 'Image "LeagueUI"'
win_wait 'Object "SelfLeagueItemView"'
win_shot league
win_click RankLeague/Periods/BackButton
win_wait 'Text "Title" "یک روز قبل"'
win_click RankLeague/Periods/BackButton
win_wait 'Text "Title" "دو روز قبل"'
win_shot league-two-days-before
win_click RankLeague/Periods/NextButton
win_wait 'Text "Title" "یک روز قبل"'
win_click RankLeague/Periods/NextButton
win_gone 'Text "Title" "یک روز قبل"'
win_click LeagueUI/LeagueTabs/RealtimeLeagueTab
win_wait 'Object "RealtimeLeague"'
win_shot league-realtime
win_key Escape
win_gone 'Image "LeagueUI"'
win_wait 'Image "GameMenuUI"'

step "the rankings: players, then groups"
win_click MainPanelView-0/Card/RanksButton
win_wait 'Image "RankingUI"'
win_wait 'Object "RankingItemView-0"'
win_shot rankings-players
win_click RankingUI/SubPages/GroupsTab
win_wait 'Object "GroupRankingItemView-0"'
win_shot rankings-groups
win_key Escape
win_gone 'Image "RankingUI"'
win_wait 'Image "GameMenuUI"'

step "the statistics tab and its game history"
win_tap_until BottomBar/StatisticsTabButton '^    Image "StatisticsTab"'
win_wait 'Object "CategoryInformation'
win_shot statistics
win_click StatisticsTab/Tabs/HistoryTab
win_wait 'Object "HistoryItemView-0"'
win_shot statistics-history
win_tap_until BottomBar/HomeTabButton '^    Image "HomeTab"'
win_wait 'Image "GameMenuUI"'
echo "standings by clicks: the league's periods, players and groups ranked, the statistics and the history"
win_finish
