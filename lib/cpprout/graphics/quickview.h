// Quick-view service that the structure model calls.
#pragma once

// Drops the quick view's copy of the element selection flags.
void dropquickviewflags();
