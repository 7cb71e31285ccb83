#!/usr/bin/env bash
# A newcomer takes part in the timed event in the built app's window, by real
# clicks through the X server: the main panel's event button opens the event
# page and its intro videos; once they are watched the page enrols and opens the
# first mission, whose reading task is confirmed; the second mission's match task
# leads to a new match and back, with the count moved; the leaderboard opens;
# and a rewarded video is opened from home. Screenshots are kept in $WIN_OUT.
#   events.sh PALQUIN LOCAL-SERVER
# The headless video player cannot tell the length of a video it was never given,
# so the intro videos are marked watched through the local world's control
# endpoint after the first one was opened and closed by hand.
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }
server="$(head -n 1 "$WIN_WORK/server.log")"

step "a guest signs in and reaches home"
win_wait 'Image "AuthenticationDialogBox"'
win_click AuthenticationDialogBox/Form/Cancel
win_gone 'Image "AuthenticationDialogBox"'
win_click Login/RegisterAsGuestPlace/RegisterAsGuest
win_wait 'Object "MainPanelView-0"'
# The first-run hint points at a new match; its first step is looked at and closed.
win_wait 'Button "GameMenuUI_NewGame_Tutorial"'
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_click SinglePlayPopup/Form/Close
win_gone 'Image "SinglePlayPopup"'

step "the event page: its intro videos, the first one played and closed"
win_click MainPanelView-0/Card/EventButton
win_wait 'Image "EventPageUI"'
win_wait 'Text "PageTitle" "جشنواره دانایی"'
win_shot event-intro
win_click EventPageUI/Map/IntroStep-0
win_wait 'Image "OrlixVideoPlayer"'
win_shot event-intro-video
win_click OrlixVideoPlayer/Form/CancelPlace/Cancel
win_gone 'Image "OrlixVideoPlayer"'
win_key Escape
win_gone 'Image "EventPageUI"'
win_wait 'Image "GameMenuUI"'

step "with the videos watched the page enrols and opens the first mission; its reading task is confirmed"
curl -fsS -X POST -d '{}' "$server/control/events/watched" >/dev/null || win_fail "the control endpoint refused"
win_click MainPanelView-0/Card/EventButton
win_wait 'Image "EventMissionPopup"'
win_wait 'Text "Description" "راهنما را بخوان"'
win_shot event-popup
win_click EventTask-0/Card/Go
win_wait 'Image "YesNoDialog"'
win_click YesNoDialog/Form/Yes
win_gone 'Image "YesNoDialog"'
win_wait 'Image "EventMissionPopup"'
win_click EventMissionPopup/Form/ClosePlace/Close
win_gone 'Image "EventMissionPopup"'
win_shot event-map

step "the second mission's match task leads to a new match, and back to the mission with its count moved"
win_click EventPageUI/Map/MissionStep-1
win_wait 'Text "Description" "دو رقابت فردی"'
win_wait 'Text "ProgressText" "0    از    2"'
win_click EventTask-0/Card/Go
win_wait 'Image "GameStatusUI"'
win_wait 'Text "Versus" '
win_shot event-match
win_key Escape
win_gone 'Image "GameStatusUI"'
win_wait 'Text "ProgressText" "1    از    2"'
win_shot event-count-moved
win_click EventMissionPopup/Form/ClosePlace/Close
win_gone 'Image "EventMissionPopup"'

step "the event's leaderboard"
win_click EventPageUI/Actions/Leaderboard
win_wait 'Image "EventLeaderboard"'
win_wait 'Image "CurrentPlayer"'
win_shot event-leaderboard
win_click EventLeaderboard/Form/ClosePlace/Close
win_gone 'Image "EventLeaderboard"'
win_key Escape
win_gone 'Image "EventPageUI"'
win_wait 'Image "GameMenuUI"'

step "a rewarded video opened from home"
win_click MainPanelView-0/Card/VideoButton
win_wait 'Object "VideoCategoryItemView-0"'
win_click VideoCategoryItemView-0/Card
win_wait 'Object "VideoSubCategoryItemView-0"'
win_click VideoSubCategoryItemView-0/Card
win_wait 'Object "VideoItemView-1"'
win_shot videos
win_click VideoItemView-1/Card
win_wait 'Image "OrlixVideoPlayer"'
win_shot video-playing
win_click OrlixVideoPlayer/Form/CancelPlace/Cancel
win_gone 'Image "OrlixVideoPlayer"'
echo "the event by clicks: intro videos, enrolment, a read task, a match task and back, the leaderboard; a video from home"
win_finish
