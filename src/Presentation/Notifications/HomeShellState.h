#pragma once

// What the dialog queue and the banner queue ask of the home shell before they
// show their next entry. The shell implements it; the queues hold the shell
// through a weak or scene-long handle and ask once a frame. Main thread only.

namespace Palquin::Presentation::Notifications {

class IHomeShellState {
public:
    virtual ~IHomeShellState() = default;
    // The home tab is selected and its game list is the top page.
    virtual bool IsGameListShown() const = 0;
    // A turn of a match is being played; banners wait until it ends.
    virtual bool IsTurnPlaying() const = 0;
};

}  // namespace Palquin::Presentation::Notifications
