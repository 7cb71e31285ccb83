#include "Platform/Engine/Shares.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace Palquin::Platform::Engine {

std::size_t WorkerShares() {
    const std::size_t hardware = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(hardware > 1 ? hardware - 1 : 1, 1, 8);
}

void RunShares(std::size_t shares, const std::function<void(std::size_t share)>& work) {
    if (shares == 0) return;
    std::vector<std::exception_ptr> errors(shares);
    auto run = [&work, &errors](std::size_t k) {
        try {
            work(k);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    std::vector<std::size_t> left;  // shares no thread could be made for
    threads.reserve(shares - 1);
    for (std::size_t k = 1; k < shares; ++k) {
        try {
            threads.emplace_back(run, k);
        } catch (const std::system_error&) {
            left.push_back(k);
        }
    }
    run(0);
    for (std::size_t k : left) run(k);
    for (auto& thread : threads) thread.join();
    for (const auto& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace Palquin::Platform::Engine
