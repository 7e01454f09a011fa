/*
 * Holds the storage behind frameworkstate, and the special members that need the owned classes
 * complete.
 */
#include "cpprout/framework/state.h"

#include "cpprout/framework/cancelwindow.h"
#include "cpprout/framework/demosession.h"
#include "cpprout/framework/pausewindow.h"
#include "cpprout/framework/textwindow.h"

Lifelong<FrameworkState> frameworkstorage;

FrameworkState::FrameworkState() = default;
FrameworkState::~FrameworkState() = default;
FrameworkState& FrameworkState::operator=(FrameworkState&&) = default;

// Moving in the fresh instance's null owning pointers deletes the objects held before.
void resetframeworkstate() { frameworkstate = FrameworkState{}; }
