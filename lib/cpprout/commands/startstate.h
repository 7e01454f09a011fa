// What a recording starts from. A recording begins with the line that makes its current
// structure current again, "#changestruct _1 <type> "; when it begins on a program that holds
// no model data, the line carries "_2 1", and its replay first brings the program back to
// such a start: all model data released as "Delete all" releases them (structures, loads,
// materials, results, VDAFS data, graphic texts, coordinate systems, the layer table and the
// display lists) and the settings of the picture those of a fresh start (the plot settings,
// the view, the colour palette and the background). So a recording played once, twice in one
// run or after other work does the same each time. A recording begun on model data in memory
// starts with the line without "_2" and plays on what is there, as lines of older files do.
#pragma once

// Nothing of the model is in memory: no structure holds a node or an element, and there are
// no loads or materials, results, VDAFS data, graphic texts, coordinate systems or layers.
bool modelisempty();
// Writes the first line of a recording (nothing unless a recording runs).
void journalrecordingstart();
// A replayed "#changestruct" line that begins a recording made on an empty program.
bool recordingstartline(const char* line);
// Brings the program back to the start of such a recording (see above).
void restorestartstate();
