// Boxes a piece of code shows. Headless, every warning box and every question prints its
// text on standard output (and nothing else does unless a test sets a message echo), so a
// kernel that never asks or warns prints nothing.
#pragma once
#include <gtest/gtest.h>

#include <string>

// Runs f and returns what it printed on standard output.
template <class F>
std::string printedby(F&& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}
