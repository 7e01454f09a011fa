// What the selection subsystem offers the folders above it (and the plot dialogs of the
// drawing layer below it through the hook it fills at start-up): the selection services
// behind the selection buttons of the command dialogs ("All", "S1".."S3", "Group ID", element types, picking) and their journal lines,
// the selection dialogs for other dialogs, and the stored selection sets.
//
// Each service changes the element or node selection flags of one structure (type 2 the FE
// structure, any other type the macro structure), returns the new count for the caller to
// show and, while a demo file is recorded, writes one line that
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
class Window;
}  // namespace platform

// Start-up (called by installlibraryhooks): the selection buttons of the drawing layer's plot
// dialogs (its hook selectionbutton) run the services below on the current structure; the
// layer dialog's list follows the redraws (filllayerlist); picking takes the nearest node
// (picknearestnode).
void installselectionhooks();

// The container a structure type names: 2 the FE structure, anything else the macro one.
StructureContainer& selectioncontainer(int32_t type);
// The element or node selection flags of the container, grown to count + 1 entries.
int32_t* elementflags(StructureContainer& s);
int32_t* nodeflags(StructureContainer& s);

// --- Element selection ----------------------------------------------------------------
// Every service returns the number of selected elements (nodes) afterwards, which the
// calling dialog shows; it does nothing and returns 0 when the structure has no elements.
// Replaces the selection by stored element set n (1..3; another n leaves it as it is).
int32_t recallselection(int32_t type, int32_t n);
// Number of selected elements of the container.
int32_t countselected(StructureContainer& s);
// The user picks elements in the graphics window; they become the selection.
int32_t pickselection(int32_t type);
int32_t selectall(int32_t type);
// Up to 10 group IDs (row word 3) or element type codes (row word 1), separated by blanks
// or commas. Groups: exactly two ascending values select the closed range, otherwise the
// listed values. Types: exactly two values select the range between them in either order.
int32_t selectgroups(int32_t type, const char* text);
int32_t selecttypes(int32_t type, const char* text);

// --- Node selection (each first checks the ELEMENT count of the structure) ---------------
int32_t recallnodeselection(int32_t type, int32_t n);
int32_t countselectednodes(StructureContainer& s);
int32_t picknodeselection(int32_t type);
int32_t selectallnodes(int32_t type);

// --- Journal lines and replay -----------------------------------------------------------
// Writes the element (nodes 0) or node (nodes 1) selection of the current structure as
// range lines while recording; for elements a selection of exactly all elements of one
// type is written as a "$t" line instead.
void journalselection(int32_t nodes);
// "Set 1" .. "Set 3" of the selection dialogs while recording: the element (nodes 0) or node
// (nodes 1) selection, then "$v <n>", which stores it as set n on replay.
void journalstoredset(int32_t nodes, int32_t n);
// The "$t" shortcut: 1 when it applies (line written, or nothing to write because no
// element is selected), 0 when the selection is not exactly one whole type.
int32_t journaltypeselection();
// Handlers of the journal-only commands 54 and 55: one recorded selection action, its line
// read whole before it acts. A range line's numbers above the count are ignored; a word that
// is no number from 1 refuses the line.
int32_t ewahldlg(const char* line, int32_t show);
int32_t kwahldlg(const char* line, int32_t show);

// --- Selection through the dialogs, stored sets ------------------------------------------
// Element and node selection through the dialogs for other command dialogs: the count of
// selected elements (nodes) of the structure of the type afterwards, 0 without elements;
// the result is journalled while recording.
int32_t askselection(platform::Window* parent, int32_t type);
int32_t asknodeselection(platform::Window* parent, int32_t type);
// Stores the selected elements (nodes flag 0: their IDs above 0) or nodes (nodes flag 1:
// their numbers) of the container as set n (1..3) and reports the count (messages 63368 /
// 63370). A set number outside 1..3 does nothing.
void saveselectionset(StructureContainer& s, int32_t nodes, int32_t n);
