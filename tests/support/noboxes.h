// The boxes a piece of code puts up: a kernel that never asks or warns puts up none.
#pragma once
#include <string>

#include "support/messagecapture.h"

// Runs f and returns the texts of the warning and question boxes it put up, each followed
// by a line feed ("" when it put up none).
template <class F>
std::string printedby(F&& f) {
  MessageCapture capture;
  f();
  std::string text;
  for (const std::string& box : capture.boxes()) text += box + "\n";
  return text;
}
