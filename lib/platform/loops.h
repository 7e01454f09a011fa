// The message loops and timers, on Qt's event loop.
//
// The program runs one main loop (runmainloop) and, inside commands, nested loops that
// wait for a flag (modalloop, waitwhilenegative). Every loop dispatches every event of
// the thread, timers included. quit ends all of them: the main loop and every nested loop
// return as soon as they see it, so an exit requested inside a nested wait still ends the
// program once control is back in the main loop.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

// Dispatches events, waiting for them, until *flag is non-zero after an event batch or
// quit was requested. Returns *flag (0 after quit with the flag still 0). A flag that is
// already set when the loop starts ends it after the events already waiting.
int32_t modalloop(const int32_t* flag);
// The same, until *flag is no longer negative.
int32_t waitwhilenegative(const int32_t* flag);
// Dispatches every event already waiting, without waiting for more.
void drainmessages();
// The main loop: dispatches events, calling the hook after every event batch, until quit;
// returns the quit code.
int32_t runmainloop();
void setmainloophook(std::function<void()> hook);
// Ends the current wait of the running loop so that it tests its flag again. May be called
// from any thread (a flag set elsewhere); quit too.
void wake();
// Ends every loop; runmainloop returns code.
void quit(int32_t code);
bool quitrequested();
int32_t quitcode();
// Forgets a quit request (a test that ended its loops with quit, or a new main loop).
void clearquit();
// Depth of the running loops (0 outside any loop, 1 in the main loop or one nested loop).
int32_t loopdepth();

// Timers: callback about every ms milliseconds until killtimer(id). Starting an id that
// runs restarts it with the new interval and callback. Timers fire from any running loop.
void starttimer(int32_t id, int32_t ms, std::function<void()> callback);
void killtimer(int32_t id);
bool timerrunning(int32_t id);
// Stops every timer (exit path, tests).
void killalltimers();

}  // namespace platform
