/*
 * Guards files written under a name the user chose. ReplaceAsk::choose runs the save dialog and
 * remembers the name only if it is exactly the one the dialog returned; mayreplace spends that
 * memory on one write, and otherwise relies on replaceconfirmed, which asks only when the file
 * exists.
 */
#include "cpprout/framework/replaceask.h"

#include <cstdio>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"

bool replaceconfirmed(const std::string& name) {
  if (!fileexists(name)) return true;
  char question[600] = {};
  // snprintf cuts a question longer than 599 bytes, so a long name cannot overrun the buffer.
  std::snprintf(question, sizeof question, loadtext(66164).c_str(), name.c_str());
  return confirmedtext(question);
}

std::string ReplaceAsk::choose(int32_t filter, const std::function<std::string(const std::string&)>& named) {
  return choose(filedialogfilters(filter, languageflag), named);
}

std::string ReplaceAsk::choose(const platform::FileFilters& filters,
                               const std::function<std::string(const std::string&)>& named) {
  std::string path;
  if (!platform::filedialog(platform::FileDialogMode::saveprompt, filters, path) || path.empty()) return std::string();
  const std::string name = named ? named(path) : path;
  // The dialog asked about the name it gave, not about one with another extension.
  asked_ = name == path ? name : std::string();
  return name;
}

bool ReplaceAsk::mayreplace(const std::string& name, int32_t keptmessage) {
  // An empty asked_ means no leave is held, so an empty name must not match it.
  if (!name.empty() && name == asked_) {
    asked_.clear();
    return true;
  }
  if (replaceconfirmed(name)) return true;
  msgidf(keptmessage, name.c_str());
  return false;
}
