// Driving dialogs as a user would: answers for the file dialogs, clicks and typing by
// control id, and a recording of the journal through the demo command.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cpprout/commands/demo.h"
#include "cpprout/framework/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"

// The next file dialog returns path, as if the user had chosen it.
inline void queuepath(const std::string& path) {
  platform::DialogAnswer a;
  a.path = path;
  platform::queuedialoganswer(a);
}

// Clicks a control of a dialog; a missing dialog or control fails the test instead.
inline void click(platform::Dialog* d, int32_t id) {
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->control(id), nullptr) << id;
  d->control(id)->click();
}

// Sets the text of a control (without the notification of a user's typing).
inline void settextof(platform::Dialog* d, int32_t id, const std::string& text) {
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->control(id), nullptr) << id;
  d->control(id)->settext(text);
}

// The text of a control; "<none>" when the dialog or the control is missing.
inline std::string textof(platform::Dialog* d, int32_t id) {
  return d && d->control(id) ? d->control(id)->text() : "<none>";
}

// Starts recording the journal into path through the demo command, as the dialog's
// "Open ->" (create demo file) does with path chosen in the file dialog.
inline void startrecording(const std::string& path) {
  demo(nullptr, 0);
  queuepath(path);
  ASSERT_NE(democmd, nullptr);
  democmd->record();
  ASSERT_EQ(journalstate, JournalState::recording);
}

// A recording begins with the version line and the line that makes the structure current
// at its start current again; tests of one command's lines drop that second line.
inline std::string withoutstructline(std::string journal) {
  const std::string head = "#demovers 60\n";
  const std::string line = "#changestruct _1 ";
  if (journal.compare(0, head.size(), head) != 0 || journal.compare(head.size(), line.size(), line) != 0)
    return journal;
  const size_t end = journal.find('\n', head.size());
  journal.erase(head.size(), end == std::string::npos ? std::string::npos : end + 1 - head.size());
  return journal;
}

// Ends the recording (the same button again).
inline void stoprecording() {
  ASSERT_NE(democmd, nullptr);
  democmd->record();
  EXPECT_EQ(journalstate, JournalState::idle);
}
