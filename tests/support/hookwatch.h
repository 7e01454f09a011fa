// The test programs fail a test during which a required hook was called while empty or a hook
// was filled twice (support/testmain.cpp): the message on standard error alone would let it
// pass. A test that makes such faults on purpose says how many here.
#pragma once

namespace hookwatch {
// Hook faults that the running test makes on purpose; zero at its start.
inline long expected = 0;
}  // namespace hookwatch
