// Dialog classes: what the buttons of a dialog template do and which controls its command
// object keeps. The classes live in the interface layer (lib/mfcrout), which installs them
// once at start-up; a command object reaches its dialog only through this table, by the
// template id, and the platform's Dialog and Control interfaces.
//
// A dialog class binds, nothing more: its callbacks call the command object's methods and
// its bind step hands the command the controls it reads and writes.
#pragma once
#include <cstdint>
#include <memory>

class CommandObject;

namespace platform {
class Dialog;
class PropertySheet;
struct DialogCallbacks;
}  // namespace platform

struct DialogClass {
  int32_t templateid;
  // The dialog's callbacks for this command object (buttons, notifications, close box).
  void (*callbacks)(CommandObject& command, platform::DialogCallbacks& out);
  // Hands the command the controls it keeps; may be null.
  void (*bind)(CommandObject& command, platform::Dialog& dialog);
};

// A property sheet class builds the whole sheet with its pages bound to the command.
struct SheetClass {
  int32_t sheetid;
  std::unique_ptr<platform::PropertySheet> (*create)(CommandObject& command);
};

// Adds dialog and sheet classes (the interface layer at start-up); a later row for the same
// id replaces an earlier one.
void installdialogclass(const DialogClass& row);
void installsheetclass(const SheetClass& row);

// Builds the dialog of a template bound to the command through its installed class; null
// when no class is installed or the template cannot be built.
std::unique_ptr<platform::Dialog> createclassdialog(int32_t templateid, CommandObject& command);
// The same for a property sheet.
std::unique_ptr<platform::PropertySheet> createclasssheet(int32_t sheetid, CommandObject& command);
