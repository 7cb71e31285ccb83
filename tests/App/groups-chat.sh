#!/usr/bin/env bash
# A guest chats in a group in the built app's window, by real clicks and keys
# through the X server: he signs in, opens the groups tab from home, fills the
# group form, joins an open group from the listed ones, sends a chat line by
# typing and Return and sees it listed and a bot member's answer arrive, sends a
# sticker from the picker, and goes back home. Screenshots are kept in $WIN_OUT
# when it is set.
#   groups-chat.sh PALQUIN LOCAL-SERVER
set -euo pipefail
source "$(dirname "$0")/window-lib.sh"
win_start "$1" "$2"

step() { echo "-- $*"; }
form=GroupAccountSettingUI

# pick DROPDOWN OPTION: a drop-down of the form, and one option on its sheet.
pick() { win_pick "$form" "$1" "$2"; }

step "a guest signs in and reaches home"
win_wait 'Image "AuthenticationDialogBox"'
win_click AuthenticationDialogBox/Form/Cancel
win_gone 'Image "AuthenticationDialogBox"'
win_click Login/RegisterAsGuestPlace/RegisterAsGuest
win_wait 'Image "GameMenuUI"'
# The first-run hint points at a new match; its first step is looked at and closed.
win_wait 'Button "GameMenuUI_NewGame_Tutorial"'
win_click TableSelectionButton
win_wait 'Image "SinglePlayPopup"'
win_click SinglePlayPopup/Form/Close
win_gone 'Image "SinglePlayPopup"'

step "the groups tab, its description, and the form before groups"
win_tap_until BottomBar/GroupsTabButton '^    Image "GroupsTab"'
win_wait 'Image "GroupDescriptionUI"'
win_click GroupDescriptionUI/Card/ButtonPlace/Button
win_wait "Image \"$form\""
win_click "$form/Form/FullNameRow/FullName"
win_wait '^Keyboard ""'
win_type "Maryam"
pick GenderDropdown 2
pick ProvinceDropdown 4
win_click "$form/Form/CityDropdownRow/CityDropdown/Open"
win_wait 'Button "Option2"'
win_click CityDropdownOptions/Sheet/Scroll/Content/Option1
win_gone 'Image "CityDropdownOptions"'
win_click SubmitProfileButton
win_wait 'Text "[A-Za-z]*" "اطلاعات شما ثبت شد"'
win_click WarningMessageBox/Form/Ok

step "an open group from the listed ones, joined from its profile"
win_wait 'Image "BrowseGroupUI"'
win_wait 'Button "Id 77"'
win_click "Id 77"
win_wait 'Image "GroupProfileUI"'
win_shot group-profile
win_click JoinButton
win_wait 'Image "GroupUI"'
win_wait 'Canvas "GroupChatUI"'
win_shot group-page

step "a line typed and sent by Return is listed, and a member answers"
win_click MessageButton
win_wait '^Keyboard ""'
win_type "salam be hame"
win_wait '^Keyboard "salam be hame"'
win_shot chat-typing
win_key Return
win_wait 'Text "[A-Za-z]*" "salam be hame"'
win_wait 'Text "[A-Za-z]*" "(عالیه!|من هم هستم|موفق باشی)"'
win_shot group-chat

step "a sticker from the picker"
win_click StickerButton
win_wait 'Button "StickerDialogBox"'
win_wait 'Button "Cell0"'
win_shot sticker-picker
win_click "StickerDialogBox/Form/Stickers/StickerScroller/Container/Cell 0 to 3/Cell0"
win_gone 'Button "StickerDialogBox"'
win_wait 'Image "Sticker" \[sprite=Stickers/'
win_shot group-chat-sticker

step "back home"
win_tap_until BottomBar/HomeTabButton '^    Image "HomeTab"'
win_wait 'Image "GameMenuUI"'
echo "groups by clicks: the form, a group joined, a line and a sticker sent, back home"
win_finish
