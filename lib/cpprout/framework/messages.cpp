#include "cpprout/framework/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "cpprout/framework/journal.h"  // noterunhint
#include "cpprout/framework/state.h"
#include "cpprout/framework/stringtable.h"
#include "platform/boxes.h"

namespace {

// The message window keeps this many line feeds (25 lines) and about this many characters.
constexpr int kMaxLineFeeds = 25;
constexpr size_t kCutAbove = 1900;
constexpr size_t kKeepChars = 2000;
// Messages are formatted into buffers of this size, as the message routines always did;
// longer results are cut, never overrun.
constexpr int kMessageBuffer = 500;

}  // namespace

int32_t loadtext(int32_t id, char* buf, int32_t size) {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  const std::string* text = stringtabletext(id);
  if (!text) return 0;
  const size_t n = std::min(text->size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, text->data(), n);
  buf[n] = '\0';
  return static_cast<int32_t>(n);
}

std::string loadtext(int32_t id) {
  const std::string* text = stringtabletext(id);
  return text ? *text : std::string();
}

void msgid(int32_t id) {
  if (id == 0) return;
  char buf[kMessageBuffer];
  if (loadtext(id, buf, sizeof buf) == 0) return;
  appendmessage(buf);
}

void msgidf(int32_t id, ...) {
  if (id == 0) return;
  char format[kMessageBuffer];
  if (loadtext(id, format, sizeof format) == 0) return;
  char buf[kMessageBuffer] = {};
  va_list args;
  va_start(args, id);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  appendmessage(buf);
}

void msgtext(const char* text) {
  if (text) appendmessage(text);
}

void appendmessage(const char* text) {
  if (!text) return;
  // A "**" starting within the first five characters marks a message that beeps; the
  // stars (and what stands before them) are not shown.
  const char* shown = text;
  const char* stars = std::strstr(text, "**");
  if (stars && stars - text <= 4) {
    shown = stars;
    while (*shown == '*') ++shown;
    soundbeep();
  }

  std::string t = messagetext;
  t += "\r\n";
  for (const char* p = shown; *p; ++p) {
    if (*p == '\n' && (t.empty() || t.back() != '\r')) {
      t += "\r\n";
      if (p[1] != ' ') t += ' ';
    } else {
      t += *p;
    }
  }

  size_t feeds = 0;
  for (char c : t)
    if (c == '\n') ++feeds;
  if (feeds > static_cast<size_t>(kMaxLineFeeds)) {
    size_t drop = feeds - kMaxLineFeeds, pos = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\n' && --drop == 0) {
        pos = i + 1;
        break;
      }
    }
    t.erase(0, pos);
  }
  if (t.size() > kCutAbove && t.size() > kKeepChars) t.erase(0, t.size() - kKeepChars);

  if (messagehooks.echo) messagehooks.echo(shown);
  setmessagetext(t.c_str());
}

void soundbeep() { platform::beep(); }

void setmessagetext(const char* text) {
  if (!text) return;
  messagetext = text;
  int feeds = 0;
  for (const char* p = text; *p; ++p)
    if (*p == '\n') ++feeds;
  if (messagehooks.sink) messagehooks.sink(messagetext, feeds - 3);
}

int32_t getmessagetext(char* buf, int32_t size) {
  if (!buf || size <= 0) return 0;
  const size_t n = std::min(messagetext.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, messagetext.data(), n);
  buf[n] = '\0';
  return static_cast<int32_t>(n);
}

const std::string& messagewindowtext() { return messagetext; }

int32_t asktext(const char* text) {
  if (playing()) return platform::answeryes;
  return platform::questionbox(text ? text : "");
}

int32_t warntext(const char* text) {
  if (playing()) {
    if (messagehooks.hiddenwarning) messagehooks.hiddenwarning(text ? text : "");
    return 0;
  }
  platform::warningbox(text ? text : "");
  return 0;
}

void warnbox(const char* text) { platform::warningbox(text ? text : ""); }

int32_t askid(int32_t id) {
  if (playing()) return platform::answeryes;
  char buf[200];
  loadtext(id, buf, sizeof buf);
  return asktext(buf);
}

void warnid(int32_t id) {
  char buf[200];
  loadtext(id, buf, sizeof buf);
  // A playing demo keeps a warning from its box as a failure of the run, but for a hint.
  if (playing() && stringtableclass(id) == MessageClass::hint) {
    noterunhint(buf);
    return;
  }
  warntext(buf);
}

bool confirmed(int32_t id) { return askid(id) == platform::answeryes; }

bool confirmedtext(const char* text) { return asktext(text) == platform::answeryes; }

void setmessagesink(std::function<void(const std::string&, int)> sink) { messagehooks.sink = std::move(sink); }

MessageEcho setmessageecho(MessageEcho echo) {
  // The hook is handed on as the plain function it holds (converting the hook itself would
  // wrap it, and an empty hook would then look set).
  MessageEcho previous = messagehooks.echo.held();
  messagehooks.echo = std::move(echo);
  return previous;
}

MessageEcho sethiddenwarningsink(MessageEcho sink) {
  MessageEcho previous = messagehooks.hiddenwarning.held();
  messagehooks.hiddenwarning = std::move(sink);
  return previous;
}

void resetmessages() { messagetext.clear(); }
