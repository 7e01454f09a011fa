// Handlers of the selection commands (rows of the command table) and the nested forms
// through which other command dialogs open the selection dialogs.
#pragma once
#include <cstdint>

namespace platform {
class Window;
}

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
// Command 44: new IDs for nodes or elements by position or attribute.
int32_t sort(const char* line, int32_t show);
// Command 12: the element checks.
int32_t checkfe(const char* line, int32_t show);

// The selection dialogs in the place of the calling dialog (hidden meanwhile); each waits
// until the nested dialog closes.
void selectelemnested(platform::Window* parent);
void selectnodenested(platform::Window* parent);
void selectlayernested(platform::Window* parent);
// Element and node selection through the dialogs for other command dialogs: the count of
// selected elements (nodes) of the structure of the type afterwards, 0 without elements;
// the result is journalled while recording.
int32_t askselection(platform::Window* parent, int32_t type);
int32_t asknodeselection(platform::Window* parent, int32_t type);

// Releases the command objects and their dialogs (exit path, tests).
void resetselectioncommands();
