// Handlers of the selection commands (rows of the command table) and the nested forms
// through which other command dialogs open the selection dialogs.
#pragma once
#include <cstdint>

#include "cpprout/framework/markedfield.h"
#include "cpprout/selection/services.h"

class CommandObject;
namespace platform {
class Control;
class Window;
}  // namespace platform

// Command 29: the element selection dialog.
int32_t selectelem(const char* line, int32_t show);
// Command 30: the node selection dialog.
int32_t selectnode(const char* line, int32_t show);
// Command 31: the layer selection dialog.
int32_t selectlayer(const char* line, int32_t show);
// Command 40: the display lists of the picture turned off, on or erased.
int32_t layer(const char* line, int32_t show);
// Command 14: names and colours of the element layers.
int32_t layername(const char* line, int32_t show);
// Command 13: group, mechanical type, colour and layer IDs of the selected elements.
int32_t assignids(const char* line, int32_t show);
// Command 4: listings and measurements of the current structure.
int32_t information(const char* line, int32_t show);
// Command 12: the element checks.
int32_t checkfe(const char* line, int32_t show);

// The selection dialogs in the place of the calling dialog (hidden meanwhile); each waits
// until the nested dialog closes.
void selectelemnested(platform::Window* parent);
void selectnodenested(platform::Window* parent);
void selectlayernested(platform::Window* parent);
// askselection, asknodeselection: services.h.

// The element-selection group that several command dialogs carry: "All", the three stored
// sets, "Select graphically", "Selection ->" (the element selection dialog), "Group IDs"
// with its edit, and "Show", each writing the count of selected elements into a label.
struct SelectionGroup {
  // Button ids; the dialogs differ only in the "Selection ->" button.
  int32_t all = 1022;
  int32_t set1 = 1381, set3 = 1383;
  int32_t pick = 1019;
  int32_t ask = 1123;
  int32_t groups = 1320;
  int32_t show = 1758;
  IntListField groupedit = nullptr;
  platform::Control* countlabel = nullptr;
  const char* emptied = "";  // what the group-ID edit shows once its groups are selected
};

// Whether id is one of the group's buttons.
bool isselectionbutton(const SelectionGroup& g, int32_t id);
// Runs button id of the group on the structure of type `type`. "Selection ->" opens the
// element selection dialog over parent for `asktype` and makes owner the dialog command;
// pickflag, when given, is 1 while the graphical pick runs. False when id is none of the
// group's buttons.
bool selectiongroupbutton(const SelectionGroup& g, int32_t id, int32_t type, int32_t asktype,
                          platform::Window* parent, CommandObject* owner, int32_t* pickflag = nullptr);

// showselection / shownodeselection (selectionsets.h) as the commands' buttons run them:
// warning 63524 when the picture shows the other structure.
void highlightselection(int32_t type);
void highlightnodeselection(int32_t type);
