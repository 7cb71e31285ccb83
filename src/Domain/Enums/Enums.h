#pragma once

// Every enumeration of the domain layer.

#include "Domain/Enums/AccountEnums.h"
#include "Domain/Enums/GroupEnums.h"
#include "Domain/Enums/MatchEnums.h"
#include "Domain/Enums/Province.h"
