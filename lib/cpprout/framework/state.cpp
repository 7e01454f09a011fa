#include "cpprout/framework/state.h"

#include "cpprout/framework/cancelwindow.h"
#include "cpprout/framework/demo.h"
#include "cpprout/framework/demoplayer.h"
#include "cpprout/framework/textwindow.h"

Lifelong<FrameworkState> frameworkstorage;

FrameworkState::FrameworkState() = default;
FrameworkState::~FrameworkState() = default;
FrameworkState& FrameworkState::operator=(FrameworkState&&) = default;

void resetframeworkstate() {
  // Outside the state: the player's timer.
  stopdemotimer();
  frameworkstate = FrameworkState{};
}
