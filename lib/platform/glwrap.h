// The GL functions of the program reach the driver through wrappers of their own: the
// linker's --wrap sends every call of a listed function (lib/platform/glwrap.cpp holds
// the list; lib/platform/CMakeLists.txt passes it on to every program that links this
// layer) to __wrap_<name>, which makes sure the context exists before it calls
// __real_<name>. So a headless run can leave the context, and with it the GL driver, for
// later: it is made at the first GL call, wherever that comes from, and a run that never
// draws never loads the driver. A GL call without a current context is not an error but
// is silently dropped, so no narrower choke point (a list of drawing commands, the
// drawing layer's entry points) could be proven complete; this one is complete by
// construction, and the build checks that no source calls a GL function off the list.
#pragma once
#include <functional>

namespace platform::glwrap {

// False while a headless context is still to be made (or calls are being kept, below):
// the wrappers then take their slow path. True otherwise, as for a desktop run.
extern bool ready;

// While the context waits, the GL calls that only set state (no pointer argument, no
// result) are kept in order instead of making it; the first other GL call (a query, a
// read-back, data by pointer) makes the context and replays them first. GL state is seen
// only through such calls, so each sees the state it would have seen with the context
// made at start. False (the caller makes the call itself) when nothing waits.
bool keep(std::function<void()> call);
// True between platform::beginglstartup and platform::endglstartup: a headless surface
// made then waits for its context.
bool starting();

// Makes the pending context (when there is one) and replays the kept calls; cheap when
// `ready` is set.
void ensurecontext();

// The surface whose context is made at the first GL call; `create` makes it current.
void setpending(std::function<void()> create);
// The pending surface is gone before its context was made: the kept calls go with it.
void droppending();

}  // namespace platform::glwrap
