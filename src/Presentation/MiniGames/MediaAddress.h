#pragma once

// Where a question's picture, sound or video is fetched from. The server
// gives either a full address, which must be https, or a path on the media
// host of the app's settings.
//
//   MediaAddress::Resolve("/q/12.png", "https://media.example")   // "https://media.example/q/12.png"
//   MediaAddress::Resolve("HTTPS://cdn.example/a.mp4", host)      // unchanged
//   MediaAddress::Resolve("http://cdn.example/a.png", host)       // none: only https
//
// A path is resolved as a path: its "." and ".." segments are taken out
// without climbing above the host's own path, empty segments are dropped (so
// "//other.example/x" stays on the media host), and characters that cannot
// stand in a path are percent-encoded. Its query is kept, its fragment
// dropped. Every other scheme, and a path without an https media host, is
// refused with the reason. Pure.

#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Presentation::MiniGames::MediaAddress {

struct Resolution {
    std::optional<std::string> url;
    // Why there is none; empty with an address.
    std::string refusal;
};

Resolution Resolve(std::string_view address, std::string_view mediaHost);

}  // namespace Palquin::Presentation::MiniGames::MediaAddress
