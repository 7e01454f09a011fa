// The program reset: every subsystem's state, its command objects and hook tables included,
// back to the values of a fresh start, so that the exit path and a test fixture that starts
// the program again in the same process begin from scratch.
#pragma once

// One reset per subsystem, lowest first.
void resetsubsystems();
