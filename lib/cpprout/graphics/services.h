// The drawing layer's narrow public header for the folders above it: start-up, display
// lists, texts, the drawing the structure operations ask for and the plotted set. The shell
// and the model below it reach the layer through their hook tables (shellhooks,
// modelhooks), which it fills at start-up.
#pragma once
#include <cstdint>
#include <string>

enum class StructureEvent : int32_t;

// --- Start-up ----------------------------------------------------------------------------
// Sets the drawing layer's entries of shellhooks and modelhooks and its own plot and view
// hooks (called by installlibraryhooks, commands/dispatcher.h).
void installgraphicshooks();
// What the picture does on a structure event of the model (modelhooks.structurechanged):
// the window titles, the plot dialog's count, the plotted set and display lists of a
// structure that changed type or was released, the view box of the new current one.
void followstructure(StructureEvent event, int32_t type);
// Start-up after the first commands: initplot for the current type, initcolors, the
// background colour and perspective(1).
void initgraphics();
// The settings of the picture back to those of a fresh start: the plot parameter block and
// the plot command's own settings, the view and the view pages as a fresh program has them
// (restartview), the colour palette and the background colour. The window, the fonts and the
// display lists stay.
void resetpicturesettings();

// --- Display lists and layers ----------------------------------------------------------
void deletelists(int32_t redraw);                       // all unprotected lists
void deletelistname(const char* name, int32_t redraw);  // one list by name

// --- Texts, quick view, the plot command --------------------------------------------------
// Group ID 0 removes every text, another the first text with that ID. For ID 0 and for an
// ID no text had, the list "textgr_<id>" is deleted (redrawing when asked).
void deletetext(int32_t groupid, int32_t redraw);
// A picture asked for is refused for the reason given (its message's text): the reason goes
// to the message window and counts as the run's failure (standard error without a desktop).
// While a PostScript page takes the plots, the same line names that page, which now lacks
// the picture: it is dropped, not written, and an older file of its name stays as it was.
// Every refusal of a picture, on the desktop as in a replay, passes here. Returns the line.
std::string refusepicture(const std::string& reason);
// Drops the quick view's copy of the plotted set.
void dropquickviewflags();
// The plot dialog prepares itself again at its next plot (its structure was replaced).
void forgetplotpreparation();

// --- Drawing for the structure operations -------------------------------------------------
// Names the temporary display list that the next drawing routine opens.
void setlistname(const char* name);
// Node marks of count points (1-based list, 3 floats each; flags > 0 select, null selects
// all) in the colour index into the temporary list, then a redraw.
void plottempnodes(const float* points, const int32_t* flags, int32_t count, int32_t colour);
// Adds the elements created since the last plot of type to the plotted set and draws
// them highlighted; with usegiven the given flags decide which.
void plotnewelems(int32_t type, int32_t usegiven, const int32_t* flags);

// --- The plotted set ----------------------------------------------------------------------
// A structure of type is released: when it is the plotted one, its plotted set and every
// unprotected display list go with it, the plot dialog's count follows and the window is
// redrawn, so that the picture never shows what is no longer in memory.
void releaseplottedstructure(int32_t type);
// Drops the plotted element flags and the element-centre cache of the plot parameter block.
void dropplottedset();
// Drops only the element-centre cache (rows were reordered, the plotted set stays).
void dropelementcentres();
// Makes every element of the structure of type the plotted set.
void plotallelements(int32_t type);
// Makes the plotted set the selection again after rows changed and replots the structure
// of type (2 FE, else macro), all of it when the plotted set was another structure's;
// samepicture goes to the plot parameter block.
void reselectandplot(int32_t type, int32_t samepicture);

// --- The mesh driver's preview ------------------------------------------------------------
// Draws every FE element, edges only, in the colour index into the display list listname
// (kept beside the other lists); the plot parameter block is left as it was found.
void plotfepreview(const char* listname, int32_t colour);
