#!/usr/bin/env bash
# A guest finds a group by name in the built app's window and joins it, by real
# clicks and keys through the X server: he signs in, opens the groups tab, fills
# the group form by typing (its first refusal read and closed), looks at the
# founding tab and the search filters, searches a group by its name, opens its
# profile, asks to join with a typed message, and reaches the group's page once
# its leader accepts. Screenshots are kept in $WIN_OUT when it is set.
#   groups-browse.sh PALQUIN LOCAL-SERVER
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }
form=GroupAccountSettingUI

# pick DROPDOWN OPTION: a drop-down of the form, and one option on its sheet.
pick() { win_pick "$form" "$1" "$2"; }

# type_each FIELD TEXT: one key at a time, each seen in the field before the next; a
# letter that does not arrive (the app may read the first press after a keyboard change
# before it has learnt the new layout) is pressed again, as a person would.
type_each() {
  local field="$1" text="$2" typed="" i try
  for ((i = 0; i < ${#text}; i++)); do
    typed+="${text:i:1}"
    for try in 1 2 3 4 5; do
      win_type "${text:i:1}"
      local deadline=$((SECONDS + 3))
      until win_matches "InputField \"$field\" \"$typed\"" || ((SECONDS >= deadline)); do sleep 0.1; done
      win_matches "InputField \"$field\" \"$typed\"" && break
    done
    win_wait "InputField \"$field\" \"$typed\""
  done
}

step "a guest signs in and reaches home"
win_wait 'Image "AuthenticationDialogBox"'
win_click AuthenticationDialogBox/Form/Cancel
win_gone 'Image "AuthenticationDialogBox"'
win_click Login/RegisterAsGuestPlace/RegisterAsGuest
win_wait 'Image "GameMenuUI"'
win_wait 'Button "GameMenuUI_NewGame_Tutorial"'
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_click SinglePlayPopup/Form/Close
win_gone 'Image "SinglePlayPopup"'

step "the group form: refused while empty, then filled by typing and sent"
win_tap_until BottomBar/GroupsTabButton '^    Image "GroupsTab"'
win_wait 'Image "GroupDescriptionUI"'
win_click GroupDescriptionUI/Card/ButtonPlace/Button
win_wait "Image \"$form\""
win_click SubmitProfileButton
win_wait 'Text "Message" "لطفا جنسیت خود را انتخاب کنید"'
win_click WarningMessageBox/Form/Ok
win_gone 'Image "WarningMessageBox"'
win_click "$form/Form/FullNameRow/FullName"
win_wait '^Keyboard ""'
win_type "Maryam Rezaei"
win_wait 'InputField "FullName" "Maryam Rezaei"'
pick GenderDropdown 2
pick ProvinceDropdown 4
pick CityDropdown 2
win_shot group-form
win_click SubmitProfileButton
win_wait 'Text "Message" "اطلاعات شما ثبت شد"'
win_click WarningMessageBox/Form/Ok

step "the browse page: the founding tab, then the search with its filters"
win_wait 'Image "BrowseGroupUI"'
win_wait 'Button "Id 78"'
win_shot group-browse
win_click BrowseGroupUI/Tabs/GroupEditorTab
win_wait 'Button "CreateButton"'
win_shot group-editor-tab
win_click BrowseGroupUI/Tabs/SearchGroupTab
win_wait 'Button "Id 78"'
win_click AdvancedSearchButton
win_wait 'Image "AdvancedGroupSearchUI"'
win_shot group-filters
win_click AdvancedGroupSearchUI/Filters/Buttons/CloseButton
win_gone 'Image "AdvancedGroupSearchUI"'

step "a group searched by its name, its profile, and a request to join"
win_click GroupNameInputField
win_wait '^Keyboard ""'
# A Persian keyboard for the Persian name, as its user would switch to, then back.
setxkbmap -display "$WIN_DISPLAY" ir
type_each GroupNameInputField "ستار"
setxkbmap -display "$WIN_DISPLAY" us
win_click SubmitButton
win_gone 'Button "Id 77"'
win_wait 'Button "Id 78"'
win_shot group-found
win_click "Id 78"
win_wait 'Image "GroupProfileUI"'
win_wait 'Button "RequestJoinButton"'
win_shot group-profile
win_click RequestJoinButton
win_wait 'Image "RequestJoiningDialogBox"'
win_click RequestJoiningDialogBox/Form/Message/Field
win_wait '^Keyboard ""'
win_type "salam, man ham biam?"
win_click RequestJoiningDialogBox/Form/SendPlace/Send
win_wait 'Text "Message" "انجام شد"'
win_click WarningMessageBox/Form/Ok

step "the leader accepts: the group's page opens"
win_wait 'Image "GroupUI"'
win_wait 'Text "Text" "ستارگان"'
win_shot group-joined
echo "groups by clicks: the form typed, a group searched by name, asked to join, accepted"
win_finish
