#pragma once

// How one hub argument travels as JSON. The hub client hands every argument on
// as a boost::json::value; a typed handler or send goes through HubArgument<T>.
// Plain values are specialised here; the client framework adds date-times and
// described records under the same name.
//
//   template <> struct HubArgument<MyRecord> {
//       static std::optional<MyRecord> Decode(const boost::json::value& v);
//       static boost::json::value Encode(const MyRecord& r);
//   };
//
// Decode answers none when the value does not fit the type (wrong kind, out of
// range); the client then drops the whole invocation.

#include <boost/json/value.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace Palquin::Platform::SignalR {

template <typename T>
struct HubArgument;

namespace Detail {

// Integers arrive as JSON integers; a number with an empty fraction (5.0) is
// taken as the integer it spells, since some writers emit it so.
template <typename Int>
std::optional<Int> DecodeInteger(const boost::json::value& value) {
    using Limits = std::numeric_limits<Int>;
    if (value.is_int64()) {
        auto v = value.as_int64();
        if (v < static_cast<std::int64_t>(Limits::min())) return std::nullopt;
        if constexpr (sizeof(Int) < sizeof(std::int64_t))
            if (v > static_cast<std::int64_t>(Limits::max())) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value.is_uint64()) {
        auto v = value.as_uint64();
        if (v > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
        return static_cast<Int>(v);
    }
    if (value.is_double()) {
        double v = value.as_double();
        if (!std::isfinite(v) || std::trunc(v) != v) return std::nullopt;
        // Both bounds are exact as doubles: min, and max + 1 (a power of two).
        if (v < static_cast<double>(Limits::min()) || v >= std::ldexp(1.0, Limits::digits)) return std::nullopt;
        return static_cast<Int>(v);
    }
    return std::nullopt;
}

}  // namespace Detail

template <>
struct HubArgument<std::int32_t> {
    static std::optional<std::int32_t> Decode(const boost::json::value& value) {
        return Detail::DecodeInteger<std::int32_t>(value);
    }
    static boost::json::value Encode(std::int32_t value) { return value; }
};

template <>
struct HubArgument<std::int64_t> {
    static std::optional<std::int64_t> Decode(const boost::json::value& value) {
        return Detail::DecodeInteger<std::int64_t>(value);
    }
    static boost::json::value Encode(std::int64_t value) { return value; }
};

template <>
struct HubArgument<bool> {
    static std::optional<bool> Decode(const boost::json::value& value) {
        if (!value.is_bool()) return std::nullopt;
        return value.as_bool();
    }
    static boost::json::value Encode(bool value) { return value; }
};

template <>
struct HubArgument<float> {
    static std::optional<float> Decode(const boost::json::value& value) {
        if (value.is_double()) return static_cast<float>(value.as_double());
        if (value.is_int64()) return static_cast<float>(value.as_int64());
        if (value.is_uint64()) return static_cast<float>(value.as_uint64());
        return std::nullopt;
    }
    static boost::json::value Encode(float value) { return static_cast<double>(value); }
};

template <>
struct HubArgument<double> {
    static std::optional<double> Decode(const boost::json::value& value) {
        if (value.is_double()) return value.as_double();
        if (value.is_int64()) return static_cast<double>(value.as_int64());
        if (value.is_uint64()) return static_cast<double>(value.as_uint64());
        return std::nullopt;
    }
    static boost::json::value Encode(double value) { return value; }
};

// A null text is taken as empty: the server's text arguments may be null, and
// the handlers have no other way to see that.
template <>
struct HubArgument<std::string> {
    static std::optional<std::string> Decode(const boost::json::value& value) {
        if (value.is_null()) return std::string();
        if (!value.is_string()) return std::nullopt;
        return std::string(value.as_string());
    }
    static boost::json::value Encode(const std::string& value) { return boost::json::value(value); }
};

// Literal text in a send.
template <>
struct HubArgument<const char*> {
    static boost::json::value Encode(const char* value) { return boost::json::value(value ? value : ""); }
};

// Optional values: null is "none", anything else decodes as the inner type.
template <typename T>
struct HubArgument<std::optional<T>> {
    static std::optional<std::optional<T>> Decode(const boost::json::value& value) {
        if (value.is_null()) return std::optional<T>();
        auto inner = HubArgument<T>::Decode(value);
        if (!inner) return std::nullopt;
        return std::optional<T>(std::move(*inner));
    }
    static boost::json::value Encode(const std::optional<T>& value) {
        if (!value) return nullptr;
        return HubArgument<T>::Encode(*value);
    }
};

// Enumerations travel as their numbers. Any number of the underlying type is
// accepted, as the server may know values this build does not.
template <typename E>
    requires std::is_enum_v<E>
struct HubArgument<E> {
    using Underlying = std::underlying_type_t<E>;
    static std::optional<E> Decode(const boost::json::value& value) {
        auto number = Detail::DecodeInteger<Underlying>(value);
        if (!number) return std::nullopt;
        return static_cast<E>(*number);
    }
    static boost::json::value Encode(E value) {
        return static_cast<std::int64_t>(static_cast<Underlying>(value));
    }
};

// A raw value passes through untouched.
template <>
struct HubArgument<boost::json::value> {
    static std::optional<boost::json::value> Decode(const boost::json::value& value) { return value; }
    static boost::json::value Encode(const boost::json::value& value) { return value; }
};

}  // namespace Palquin::Platform::SignalR
