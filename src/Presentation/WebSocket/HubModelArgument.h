#pragma once

// Hub arguments that are described records or date-times travel through the
// app's JSON reader and writer, so a pushed record is read by the same rules as
// a Web API reply (a missing key keeps the field's default, an unknown key is
// ignored). Include this before registering a handler that takes such a record.

#include "Core/Json/JsonCodec.h"
#include "Core/Utils/DateTime.h"
#include "Platform/SignalR/HubArgument.h"

#include <boost/describe.hpp>

#include <optional>

namespace Palquin::Platform::SignalR {

template <typename T>
    requires boost::describe::has_describe_members<T>::value
struct HubArgument<T> {
    static std::optional<T> Decode(const boost::json::value& value) {
        if (!value.is_object()) return std::nullopt;
        try {
            return Core::Json::FromValue<T>(value);
        } catch (const Core::Json::JsonError&) {
            return std::nullopt;
        }
    }
    static boost::json::value Encode(const T& value) { return Core::Json::ToValue(value); }
};

template <>
struct HubArgument<Core::Utils::DateTime> {
    static std::optional<Core::Utils::DateTime> Decode(const boost::json::value& value) {
        try {
            return Core::Json::Detail::ReadDateTime(value);
        } catch (const Core::Json::JsonError&) {
            return std::nullopt;
        }
    }
    static boost::json::value Encode(const Core::Utils::DateTime& value) {
        return Core::Json::ToValue(value);
    }
};

}  // namespace Palquin::Platform::SignalR
