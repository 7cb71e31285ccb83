#!/usr/bin/env bash
# A newcomer's own corners, in the app's window by real clicks and keys through
# the X server: signs in as a guest, takes the shop's free first pack (its coins
# reach the header), turns the music off on the audio page, writes to support and
# sees the report with the wait before the next one, proposes a question with its
# answer, explanation, source and time and finds it waiting for review, then
# closes the app and starts it again: the music is still off. Screenshots of the
# screens on the way are kept in $WIN_OUT when it is set.
#   shop-settings.sh PALQUIN LOCAL-SERVER
# The helpers (window-lib.sh) say how to add a scenario.
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
APP="$1"
win_start "$1" "$2"

step() { echo "-- $*"; }
# The settings tab's header slides in over a detail page and out over the menu;
# clicks wait until it has come to rest, so the rows stand still.
at_menu() { win_gone '^  Image "Header"'; }
at_page() { win_wait '^  Image "Header" \[rect=0,0,'; }
# Closes the app as a person would and starts it again on the same device and world.
restart_app() {
  kill "$WIN_APP" 2>/dev/null || true
  wait "$WIN_APP" 2>/dev/null || true
  win_launch "$APP"
}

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

step "the shop tab"
win_tap_until BottomBar/ShopTabButton '^    Image "ShopTab"'
win_wait 'Text "Value" "رایگان"'
win_shot shop

step "the free first pack is taken: its coins reach the header and the pack is gone"
win_click ItemRowView/Cell0/Container
win_wait 'Text "Value" "300"'
win_gone 'Text "Value" "رایگان"'
win_shot shop-after

step "the settings tab: the music switch turned off on the audio page"
win_tap_until BottomBar/SettingsTabButton '^    Image "SettingsTab"'
win_wait 'Text "Label" "صدا"'
at_menu
win_shot settings
win_click "Audio SettingButton"
win_wait 'Image "AudioSettingsUI"'
win_wait 'Slider "Slider" \[value=1 '
at_page
win_click AudioSettingsUI/Music/Switch/Track
win_wait 'Slider "Slider" \[value=0 '
win_shot audio
win_key Escape
win_gone 'Image "AudioSettingsUI"'
at_menu

step "support: a report sent, shown in its conversation, and the wait before the next one"
win_click "Report SettingButton"
win_wait 'Image "ReportSettingsUI"'
at_page
win_click ReportSettingsUI/Categories/Bug
win_wait 'Object "Viewer"'
win_click ReportSettingsUI/Viewer/Send/FieldPlace/Field
win_type "The game is slow on my phone"
win_click ReportSettingsUI/Viewer/Send/SubmitPlace/Submit
win_wait 'Text "Report" "The game is slow on my phone"'
win_wait 'Image "Cooldown"'
win_shot support
win_key Escape
win_wait 'Object "Categories"'
win_key Escape
win_gone 'Image "ReportSettingsUI"'
at_menu

step "a question proposed: a category, the question with its right answer first, the dialog's explanation, source and time"
win_click "CreateQuiz SettingButton"
win_wait 'Image "CreateQuizSettingsUI"'
at_page
win_shot quiz-menu
win_click CreateQuizSettingsUI/Menu/Create
win_wait 'Text "Title" "تاریخ"'
win_click CreateQuizSettingsUI/Creator/Categories/List/Content/Category0
win_wait 'Object "Definition"'
field() { win_click "CreateQuizSettingsUI/Creator/Definition/$1Place/$1"; win_type "$2"; win_wait "InputField \"$1\" \"$2\""; }
field Question "Who painted the Mona Lisa"
field Choice1 "Leonardo"
field Choice2 "Picasso"
field Choice3 "Monet"
field Choice4 "Dali"
win_shot quiz-form
win_click CreateQuizSettingsUI/Creator/Definition/SubmitPlace/Submit
win_wait 'Image "AddInformativeGameDialogBox"'
dialog_field() { win_click "AddInformativeGameDialogBox/Form/$1Place/$1"; win_type "$2"; win_wait "InputField \"$1\" \"$2\""; }
dialog_field Descriptive "Leonardo da Vinci painted it"
dialog_field Source "The Louvre"
dialog_field Time "20"
win_shot quiz-dialog
win_click AddInformativeGameDialogBox/Form/SendPlace/Send
win_gone 'Image "AddInformativeGameDialogBox"'
win_wait 'Object "Menu"'
win_click CreateQuizSettingsUI/Menu/View
win_wait 'Text "Status" "در انتظار بررسی"'
win_shot quiz-sent
win_key Escape
win_wait 'Object "Menu"'
win_key Escape
win_gone 'Image "CreateQuizSettingsUI"'
at_menu

step "the app closed and started again: the music is still off"
restart_app
win_wait 'Object "MainPanelView-0"'
win_tap_until BottomBar/SettingsTabButton '^    Image "SettingsTab"'
win_wait 'Text "Label" "صدا"'
at_menu
win_click "Audio SettingButton"
win_wait 'Image "AudioSettingsUI"'
at_page
win_wait 'Image "Music"'
win_wait 'Slider "Slider" \[value=0 '
win_shot audio-after-restart

echo "shop and settings by clicks: the free pack taken, music off, a report sent, a question proposed, music still off after a restart"
win_finish
