// Handlers of the exchange commands (rows of the command table).
#pragma once
#include "cpprout/exchange/cmdnastran.h"  // IWYU pragma: export
#include "cpprout/exchange/cmdgetautocad.h"  // IWYU pragma: export
#include "cpprout/exchange/loadascii.h"   // IWYU pragma: export
#include "cpprout/exchange/loadascii2.h"  // IWYU pragma: export
#include "cpprout/exchange/loaddll.h"     // IWYU pragma: export
#include "cpprout/exchange/saveascii.h"   // IWYU pragma: export
#include "cpprout/exchange/yukcmd.h"      // IWYU pragma: export
