#pragma once

// Work cut into shares run side by side: for one long, self-contained piece of work
// inside a background job (reading a reply of megabytes, mapping its thousand matches),
// never for the main thread's frames.
//
//   RunShares(ranges.size(), [&](std::size_t k) { Read(ranges[k]); });
//
// Share 0 runs on the calling thread, the others on worker threads kept for the whole
// run (one call at a time uses them; a call that finds them busy, made from another
// thread or from inside a share, runs its shares on threads made for it); the call
// returns once every share has ended, so whatever a share wrote is visible to the
// caller then. Threads that cannot be made leave their shares to the threads there are,
// the caller's included. A share's exception is kept and the first one (by share) is
// rethrown once all have ended. The shares must touch disjoint data. Any thread.

#include <cstddef>
#include <functional>

namespace Palquin::Platform::Engine {

// How many shares a long piece of work is worth cutting into here: the hardware's
// threads, leaving one for the main thread, at least one and at most sixteen.
std::size_t WorkerShares();

void RunShares(std::size_t shares, const std::function<void(std::size_t share)>& work);

}  // namespace Palquin::Platform::Engine
