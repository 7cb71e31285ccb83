#pragma once

// Whether this is a development build. Development builds carry the console's
// server-address commands and the gesture that reveals the console; release
// builds have neither (configure with -DPALQUIN_DEVELOPMENT_BUILD=OFF).

namespace Palquin::Presentation::Debugging {

#if defined(PALQUIN_DEVELOPMENT_BUILD) && PALQUIN_DEVELOPMENT_BUILD
inline constexpr bool developmentBuild = true;
#else
inline constexpr bool developmentBuild = false;
#endif

}  // namespace Palquin::Presentation::Debugging
