#pragma once

// The look of the green and red banners the notification manager shows: a
// coloured strip below the header with one line of text, sliding in, staying
// and sliding out by its animator's clips. Main thread only.

#include "Platform/UI/Template.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::Notifications {

Platform::UI::Template BannerTemplate(const char* name, Theme::Color color);

}  // namespace Palquin::Presentation::Notifications
