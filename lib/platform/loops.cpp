#include "platform/loops.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <map>

namespace platform {
namespace {

// Receives the posted wake-up events; handling them is all the wake-up needs, since a
// loop blocked in processEvents returns after dispatching them.
class WakeTarget : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) return true;
    return QObject::event(e);
  }
};

struct TimerEntry {
  QTimer* timer = nullptr;
  std::function<void()> callback;
};

WakeTarget* waketarget = nullptr;
std::atomic<bool> quitflag{false};
int32_t quitvalue = 0;
int32_t depth = 0;
std::function<void()> mainloophook;
// Timer objects are kept for the whole run and only stopped: a callback that kills its
// own timer must not delete the object whose signal is being delivered.
std::map<int32_t, TimerEntry> timers;

// The wake-up target lives in the thread of the loops, so that a wake posted from any
// thread lands in their queue.
void ensurewaketarget() {
  if (!waketarget && QCoreApplication::instance()) waketarget = new WakeTarget;
}

void processwaiting() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // deleteLater outside any exec() is only honoured when asked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void processwaiting_blocking() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs a nested loop until done() is true after an event batch, or quit.
template <class Done>
void nestedloop(Done done) {
  if (!QCoreApplication::instance()) return;
  ensurewaketarget();
  ++depth;
  processwaiting();
  while (!done() && !quitflag) processwaiting_blocking();
  --depth;
}

}  // namespace

int32_t modalloop(const int32_t* flag) {
  if (!flag) return 0;
  nestedloop([flag] { return *flag != 0; });
  return *flag;
}

int32_t waitwhilenegative(const int32_t* flag) {
  if (!flag) return 0;
  nestedloop([flag] { return *flag >= 0; });
  return *flag;
}

void drainmessages() { processwaiting(); }

int32_t runmainloop() {
  if (!QCoreApplication::instance()) return quitvalue;
  ensurewaketarget();
  ++depth;
  while (!quitflag) {
    processwaiting_blocking();
    if (mainloophook) mainloophook();
  }
  --depth;
  return quitvalue;
}

void setmainloophook(std::function<void()> hook) { mainloophook = std::move(hook); }

void wake() {
  if (!QCoreApplication::instance() || !waketarget) return;  // no loop has run: none waits
  QCoreApplication::postEvent(waketarget, new QEvent(QEvent::User));
}

void quit(int32_t code) {
  quitflag = true;
  quitvalue = code;
  wake();
}

bool quitrequested() { return quitflag; }
int32_t quitcode() { return quitvalue; }

void clearquit() {
  quitflag = false;
  quitvalue = 0;
}

int32_t loopdepth() { return depth; }

void starttimer(int32_t id, int32_t ms, std::function<void()> callback) {
  if (!QCoreApplication::instance()) return;
  TimerEntry& entry = timers[id];
  if (!entry.timer) {
    entry.timer = new QTimer;
    QObject::connect(entry.timer, &QTimer::timeout, [id] {
      auto it = timers.find(id);
      if (it == timers.end() || !it->second.callback) return;
      // A copy: the callback may restart or kill its own timer.
      std::function<void()> callback = it->second.callback;
      callback();
    });
  }
  entry.callback = std::move(callback);
  entry.timer->start(ms < 0 ? 0 : ms);
}

void killtimer(int32_t id) {
  auto it = timers.find(id);
  if (it == timers.end() || !it->second.timer) return;
  it->second.timer->stop();
  it->second.callback = nullptr;
}

bool timerrunning(int32_t id) {
  auto it = timers.find(id);
  return it != timers.end() && it->second.timer && it->second.timer->isActive();
}

void killalltimers() {
  for (auto& [id, entry] : timers) {
    if (entry.timer) entry.timer->stop();
    entry.callback = nullptr;
  }
}

}  // namespace platform
