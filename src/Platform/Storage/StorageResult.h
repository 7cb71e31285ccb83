#pragma once

// Outcomes of disk work. A disk failure is a value the caller reads, never an
// exception: the message says what failed and why, for logs and error prompts.

#include <optional>
#include <string>
#include <utility>

namespace Palquin::Platform::Storage {

struct StorageStatus {
    std::string error;  // empty when it worked

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    static StorageStatus Ok() { return {}; }
    static StorageStatus Fail(std::string message) { return {message.empty() ? "Storage failure" : std::move(message)}; }
};

template <class T>
struct StorageResult {
    std::optional<T> value;
    std::string error;  // set when there is no value

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }

    static StorageResult Ok(T v) { return {std::move(v), {}}; }
    static StorageResult Fail(std::string message) { return {std::nullopt, std::move(message)}; }
};

}  // namespace Palquin::Platform::Storage
