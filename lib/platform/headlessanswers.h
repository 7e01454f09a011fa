// Answers of the yes/no questions in headless mode beyond the standing answer (boxes.h):
// the next questions take the queued answers in turn (tests of a command that asks twice).
#pragma once
#include <cstdint>

namespace platform {
void queueheadlessanswer(int32_t answer);
void clearheadlessanswers();
}  // namespace platform
