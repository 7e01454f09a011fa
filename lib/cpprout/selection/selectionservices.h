// The selection services behind the selection buttons of the command dialogs ("All",
// "S1".."S3", "Group ID", element types, picking) and their journal lines.
//
// Each service changes the element or node selection flags of one structure (type 2 the FE
// structure, any other type the macro structure), shows the new count in the caller's
// control (null: nothing shown) and, while a demo file is recorded, writes one line that
// reproduces the result:
//   "#ewahldlg $s <n> "      set n recalled        "#ewahldlg $a "       all elements
//   "#ewahldlg $g <list> "   group IDs             "#ewahldlg $t <list> " element types
//   "#ewahldlg $w _1 <ranges> "  the selection as element numbers ("a - b" for runs of
//                                three or more), continued on "$f _1 <ranges> " lines
// and the same with "#kwahldlg" ("$s", "$a", "$w", "$f") for nodes. On replay the commands
// ewahldlg (54) and kwahldlg (55) run the same service from the line.
#pragma once
#include <cstdint>

struct StructureContainer;
namespace platform {
class Control;
}

// The container a structure type names: 2 the FE structure, anything else the macro one.
StructureContainer& selectioncontainer(int32_t type);
// The element or node selection flags of the container, grown to count + 1 entries.
int32_t* elementflags(StructureContainer& s);
int32_t* nodeflags(StructureContainer& s);

// --- Element selection ----------------------------------------------------------------
// Every service first shows 0 and does nothing else when the structure has no elements.
// Replaces the selection by stored element set n (1..3; another n leaves it as it is).
void recallselection(int32_t type, int32_t n, platform::Control* control);
// Number of selected elements of the container, shown in the control; a null control (or
// container) returns 0 without counting.
int32_t countselected(StructureContainer* s, platform::Control* control);
// The user picks elements in the graphics window; they become the selection.
void pickselection(int32_t type, platform::Control* control);
void selectall(int32_t type, platform::Control* control);
// Up to 10 group IDs (row word 3) or element type codes (row word 1), separated by blanks
// or commas. Groups: exactly two ascending values select the closed range, otherwise the
// listed values. Types: exactly two values select the range between them in either order.
void selectgroups(int32_t type, const char* text, platform::Control* control);
void selecttypes(int32_t type, const char* text, platform::Control* control);

// --- Node selection (each first checks the ELEMENT count of the structure) ---------------
void recallnodeselection(int32_t type, int32_t n, platform::Control* control);
int32_t countselectednodes(StructureContainer* s, platform::Control* control);
void picknodeselection(int32_t type, platform::Control* control);
void selectallnodes(int32_t type, platform::Control* control);

// --- Journal lines and replay -----------------------------------------------------------
// Writes the element (nodes 0) or node (nodes 1) selection of the current structure as
// range lines while recording; for elements a selection of exactly all elements of one
// type is written as a "$t" line instead.
void journalselection(int32_t nodes);
// The "$t" shortcut: 1 when it applies (line written, or nothing to write because no
// element is selected), 0 when the selection is not exactly one whole type.
int32_t journaltypeselection();
// Reads the number list after "_1" of a range line into the element or node selection of
// the current structure; with add 0 the selection is cleared first. Numbers above the
// count are ignored, a malformed number ends the list.
void parseselection(const char* line, int32_t nodes, int32_t add);
// Handlers of the journal-only commands 54 and 55: one recorded selection action.
int32_t ewahldlg(const char* line, int32_t show);
int32_t kwahldlg(const char* line, int32_t show);
