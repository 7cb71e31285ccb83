#pragma once

// The Web API client's query rule is the platform's (Platform/Http/QueryString.h).

#include "Platform/Http/QueryString.h"

namespace Palquin::WebApi::Infrastructure {

using Platform::Http::AppendQuery;
using Platform::Http::AppendQueryComponent;
using Platform::Http::EncodeQueryComponent;

}  // namespace Palquin::WebApi::Infrastructure
