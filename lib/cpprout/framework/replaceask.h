// Files that a command writes under a name the user chose: an existing file is replaced only
// with the user's leave. The leave for a name is the save dialog that asked about that very
// name, the user's Yes to the question "<name> already exists. Do you want to replace it?",
// or a replayed line (a demo's questions answer yes: its line was written only when the
// desktop wrote the file). A name the user declined is never written without a new question.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/boxes.h"

// The question before the file of name is replaced; true when no file has the name, while a
// demo plays, or when the user answers Yes.
bool replaceconfirmed(const std::string& name);

// The leave of one command's file, kept from the save dialog to the write.
class ReplaceAsk {
 public:
  // The save dialog of filter (dlghelpers.h), which asks before the name chosen replaces a
  // file; named gives the name written (an extension set): "" when the user cancelled. The
  // name the dialog asked about is written once without a second question; a name it did not
  // ask about (named changed it) is asked about when written.
  std::string choose(int32_t filter, const std::function<std::string(const std::string&)>& named);
  // The same with filters of the command's own.
  std::string choose(const platform::FileFilters& filters, const std::function<std::string(const std::string&)>& named);
  // Whether the file of name may be written now: no such file, the name the dialog asked
  // about (its leave is spent), or replaceconfirmed. Declined: the message window says that
  // the file is kept, and the result is false.
  bool mayreplace(const std::string& name, int32_t keptmessage = 66166);

 private:
  std::string asked_;
};
