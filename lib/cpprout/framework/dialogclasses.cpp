#include "cpprout/framework/dialogclasses.h"

#include <map>
#include <utility>

#include "cpprout/framework/dlghelpers.h"
#include "platform/dialogs.h"

namespace {
// The binding of the interface layer, not program state: installed once, never reset.
std::map<int32_t, DialogClass>& dialogclasses() {
  static std::map<int32_t, DialogClass> table;
  return table;
}
std::map<int32_t, SheetClass>& sheetclasses() {
  static std::map<int32_t, SheetClass> table;
  return table;
}
}  // namespace

void installdialogclass(const DialogClass& row) { dialogclasses()[row.templateid] = row; }
void installsheetclass(const SheetClass& row) { sheetclasses()[row.sheetid] = row; }

std::unique_ptr<platform::Dialog> createclassdialog(int32_t templateid, CommandObject& command) {
  const auto it = dialogclasses().find(templateid);
  if (it == dialogclasses().end()) return nullptr;
  platform::DialogCallbacks callbacks;
  if (it->second.callbacks) it->second.callbacks(command, callbacks);
  std::unique_ptr<platform::Dialog> dialog = platform::Dialog::create(templateid, std::move(callbacks));
  if (dialog && it->second.bind) it->second.bind(command, *dialog);
  if (dialog) guardnumberfields(*dialog);
  return dialog;
}

std::unique_ptr<platform::PropertySheet> createclasssheet(int32_t sheetid, CommandObject& command) {
  const auto it = sheetclasses().find(sheetid);
  if (it == sheetclasses().end() || !it->second.create) return nullptr;
  std::unique_ptr<platform::PropertySheet> sheet = it->second.create(command);
  for (int32_t i = 0; sheet && i < sheet->pagecount(); ++i)
    if (platform::Dialog* page = sheet->page(i)) guardnumberfields(*page);
  return sheet;
}
