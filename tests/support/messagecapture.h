// What the user was told while a scope ran: every text shown in the message window, every
// warning or question a headless box put up, and every warning a playing demo kept from
// its box, in order. A headless run prints the first two on standard output and notes the
// last as failures on standard error; a test looks here instead:
//
//   MessageCapture capture;
//   readsomething(...);
//   EXPECT_EQ(capture.count("Can not read"), 1) << capture.text();
//
// Captures nest: the receivers set before (an outer capture, the application's failure
// notes, the application fixture's message list) still get every text, and are put back on
// destruction. Box texts do not reach standard output while a capture lives.
#pragma once
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "platform/boxes.h"

// How many of the lines hold the text.
int countlines(const std::vector<std::string>& lines, const std::string& part);

class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  // Everything, in order: messages, box texts and kept warnings alike.
  const std::vector<std::string>& lines() const { return all; }
  // The message-window texts, the box texts, and the warnings a playing demo kept.
  const std::vector<std::string>& messages() const { return shown; }
  const std::vector<std::string>& boxes() const { return boxed; }
  const std::vector<std::string>& hidden() const { return kept; }
  // The lines, each followed by a line feed: for a failure's note.
  std::string text() const;
  // How many lines hold the text.
  int count(const std::string& part) const { return countlines(all, part); }
  // Forgets what was captured so far (the capture goes on).
  void clear();
  // A reset of the framework empties its message hooks: the capture takes the message
  // window's texts and the kept warnings again (what it had replaced went with the reset).
  void reconnect();

 private:
  std::vector<std::string> all, shown, boxed, kept;
  MessageEcho previousecho, previouswarning;
  platform::BoxEcho previousbox;
};
