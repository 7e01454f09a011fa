// Handlers of the exchange commands (rows of the command table).
#pragma once
#include "cpprout/exchange/cmdnastran.h"  // IWYU pragma: export
#include "cpprout/exchange/cmdgetautocad.h"  // IWYU pragma: export
