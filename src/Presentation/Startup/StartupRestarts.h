#pragma once

// What the start-up screen must remember across restarts of the app, which
// make a new screen each time: how many restarts in a row the game data's
// "invalid platform" answer has caused. Reset by a game-data fetch that
// succeeds. One shared instance in the container; main thread only.

namespace Palquin::Presentation::Startup {

struct StartupRestarts {
    int invalidPlatformRestarts = 0;
};

}  // namespace Palquin::Presentation::Startup
