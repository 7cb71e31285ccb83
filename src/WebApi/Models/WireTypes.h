#pragma once

// The member types every wire model of the Web API is written with. The server
// sends null for texts, lists and nested records it has nothing for, and the
// writer leaves nulls out of request bodies, so those kinds are optional here;
// numbers and flags are plain values unless the model says "optional".
//
// A nested model that its enclosing model holds as Nested<> (and the nested models
// it uses) is declared at namespace scope, in "<Outer>Nested", and named inside the
// enclosing model by an alias, so `GameApiOutput::UserModel` still names it. Clang
// cannot tell that a class nested in one still being defined is default-constructible
// when it has member initialisers, and then refuses std::optional's emplace() of it.
//
//   namespace GameApiOutputNested {
//   struct UserModel { std::int64_t id = 0; };
//   BOOST_DESCRIBE_STRUCT(UserModel, (), (id))
//   }
//   struct GameApiOutput { using UserModel = GameApiOutputNested::UserModel; Nested<UserModel> firstUser; };

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/Category.h"
#include "Domain/Enums/Enums.h"

namespace Palquin::WebApi::Models {

using Text = std::optional<std::string>;
template <typename T>
using List = std::optional<std::vector<T>>;
template <typename T>
using Nested = std::optional<T>;

}  // namespace Palquin::WebApi::Models
