#pragma once

// The app's one JSON reader and writer. Every request body, reply, stored entity and
// hub payload passes through it, so its rules are the wire and storage rules of every
// model (JsonModel.h shows how a model is declared).
//
//   std::string body = json.Serialize(input);                         // compact, nulls left out
//   std::optional<GameApiOutput> game = json.Deserialize<GameApiOutput>(text);
//
// The rules are fixed, so the operations are not virtual: a fake would only hide
// wire mistakes. A read of invalid JSON, of trailing text or of a value of the wrong
// shape throws JsonError to the caller; empty text and the literal null give nullopt.
// Stateless: any thread.

#include "Core/Json/JsonCodec.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Core::Json {

class IJsonService {
public:
    virtual ~IJsonService() = default;

    template <class T>
    std::optional<T> Deserialize(std::string_view value) const {
        return Read<T>(value);
    }

    // The model is chosen at run time; the result holds a T (std::any_cast) or is
    // empty for empty text and null.
    virtual std::any Deserialize(std::string_view value, const JsonType& type) const = 0;

    // An empty optional or null pointer gives the literal null.
    template <class T>
    std::string Serialize(const T& value) const {
        return Write(value);
    }
};

}  // namespace Palquin::Core::Json
