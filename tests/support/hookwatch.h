// The test programs fail a test during which a required hook was called while empty
// (support/testmain.cpp): the message on standard error alone would let it pass. A test that
// calls empty hooks on purpose says how many times here.
#pragma once

namespace hookwatch {
// Calls of empty required hooks that the running test makes on purpose; zero at its start.
inline long expected = 0;
}  // namespace hookwatch
