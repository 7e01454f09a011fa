// The hourglass cursor while a long step runs.
#pragma once
#include <cstdint>

// 1: the hourglass cursor; 0: the cursor shown before the first waitcursor(1) (nothing
// before that). The result is 1 when the hourglass was shown before the call.
int32_t waitcursor(int32_t flag);
