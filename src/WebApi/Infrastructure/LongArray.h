#pragma once

// The declaration a reply model specializes to name its one long array, read side by
// side in the background decode of large replies (see LongArrayReply.h); light, so
// the wire models can include it.

#include <string_view>

namespace Palquin::WebApi::Infrastructure {

// Left undefined: a model without a long array is read in one piece. A specialization
// gives `member` (a pointer to a List<Element> member of the model) and `name` (the
// member's name on the wire).
template <typename M>
struct LongArrayOf;

}  // namespace Palquin::WebApi::Infrastructure
