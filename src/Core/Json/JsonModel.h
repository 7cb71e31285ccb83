#pragma once

// How a wire model or stored entity is declared. Include this header (it is light)
// in model headers; the reader and writer live in Core/Json/JsonService.h.
//
//   #include "Core/Json/JsonModel.h"
//
//   namespace Palquin::WebApi::Models::Games {
//   enum class GameState : std::int32_t { Playing = 0, Finished = 3 };   // travels as its number
//
//   struct PlayerApiModel {
//       std::int64_t id = 0;
//       std::optional<std::string> avatar;                 // nullable text: left out when empty
//   };
//   BOOST_DESCRIBE_STRUCT(PlayerApiModel, (), (id, avatar))   // after the struct, same namespace
//
//   struct GameApiOutput {
//       std::int64_t id = 0;                               // int64
//       std::int32_t score = 0;                            // int32 (always written, 0 included)
//       bool isActive = false;                             // bool
//       float ratio = 0.0f;                                // float32: shortest text, "1.0" for one
//       std::string title;                                 // text; written "" when empty
//       std::optional<std::string> message;                // text the wire may omit or send as null
//       GameState state = GameState::Playing;              // enumeration: any number is kept
//       std::optional<GameState> nextState;                // optional enumeration
//       DateTime startDate;                                // date-time (ticks + kind)
//       std::optional<DateTime> endDate;                   // optional date-time
//       std::optional<std::int32_t> rank;                  // optional int32
//       std::vector<std::int32_t> scores;                  // list written [] when empty
//       std::optional<std::vector<PlayerApiModel>> players;// list the wire may omit (null)
//       PlayerApiModel owner;                              // nested model, always written
//       std::optional<PlayerApiModel> opponent;            // nested model that may be null
//       boost::json::value payload;                        // raw JSON kept as is (include
//                                                          // <boost/json/value.hpp>); null is left out
//   };
//   BOOST_DESCRIBE_STRUCT(GameApiOutput, (), (id, score, isActive, ratio, title, message, state,
//                         nextState, startDate, endDate, rank, scores, players, owner, opponent, payload))
//   }
//
// Rules the reader and writer apply to every model:
// - Members are written under their declared names, case unchanged; read with names
//   matched without regard to case ("Id" is filled by "id"). Only described public
//   data members take part: a computed value (a member function) is never written.
// - Empty optionals (and null shared_ptr, null raw values) are left out of the output.
//   Everything else is written, defaults included.
// - Reading keeps the value the constructor gave for members the JSON lacks or sends
//   as null, and skips JSON members the model lacks, whatever their shape. Use default
//   member initialisers for defaults a model names.
// - A derived model lists its bases: BOOST_DESCRIBE_STRUCT(Derived, (Base), (extra...)).
// - A struct nested in another describes itself from inside its body:
//   BOOST_DESCRIBE_CLASS(Inner, (), (members...), (), ()) as its last line.
// - A member of the struct's own type (recursion) goes in std::shared_ptr<T> or a vector.
// - A model that needs accessor properties (a setter with side effects) declares
//   static constexpr auto JsonProperties() returning std::make_tuple(Json::Property("name",
//   &T::getter, &T::setter), ...); they are read and written like data members.
// - A member that must never be written or read is simply not described.

#include "Core/Utils/DateTime.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Core::Json {

using Utils::DateTime;
using Utils::DateTimeKind;

// An accessor pair that the reader and writer treat as one member.
template <class Class, class Getter, class Setter>
struct PropertyDescriptor {
    std::string_view name;
    Getter getter;
    Setter setter;
};

template <class Class, class Value>
constexpr auto Property(std::string_view name, Value (Class::*getter)() const, void (Class::*setter)(Value)) {
    return PropertyDescriptor<Class, Value (Class::*)() const, void (Class::*)(Value)>{name, getter, setter};
}

}  // namespace Palquin::Core::Json

// Models name DateTime unqualified in their own namespaces through this alias.
namespace Palquin {
using Core::Utils::DateTime;
using Core::Utils::DateTimeKind;
}  // namespace Palquin
