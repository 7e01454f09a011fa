// Graphic texts: short, possibly multi-line texts in the picture (titles, labels,
// legends), each a group with an integer group ID drawn into its own display list
// "textgr_<id>", placed in percent of the window or at a model point; the list of texts,
// the ".btx" files they travel in and the playback caption "dlgbox_text". The command
// displaytext edits them (displaytext.h).
#pragma once
#include "cpprout/graphics/services.h"
#include <cstdint>
#include <list>
#include <string>

#include "cpprout/framework/fileresult.h"

namespace platform { class Window; }

struct GraphicText {
  int32_t groupid = 0;
  int32_t active = 0;
  int32_t coordmode = 0;   // 0 relative (percent of the window), 1 absolute (model point)
  float pos[3] = {};
  int32_t fontslot = 2;    // 1..3
  int32_t length = 0;      // text length as the file holds it
  std::string text;        // lines separated by line breaks (CR LF, LF or CR)
  bool operator==(const GraphicText&) const = default;
};

// The texts, textlist, live in the graphics state (state.h).

// Longest text of a ".btx" entry and the most lines a text draws.
inline constexpr int32_t kBtxTextSize = 490;
inline constexpr int32_t kTextLines = 10;

// Replaces the text of that group ID in place or appends a new one; returns the record.
GraphicText* addtext(int32_t groupid, int32_t coordmode, const float* pos, int32_t fontslot,
                     const char* text, int32_t active);
GraphicText* findtext(int32_t groupid);
int32_t counttexts();
int32_t maxtextid();  // 0 for an empty list
// Builds the display list of one text.
void plottext(int32_t groupid, int32_t redraw);
// Every active text without redraw, then one redraw; nothing for an empty list.
void replotalltexts();
void setalltextsactive();
void setalltextsinactive();
void erasealltexts();
// Reads the texts of a ".btx" file (not while PostScript output runs) and draws them again;
// the reader's answer.
FileResult loadtexts(const char* file);
// The ".btx" file: per text a 40-byte header (reserved, group ID, active, mode, x, y, z,
// font slot, length n, reserved; little-endian) and n text bytes. Writing an empty list
// creates no file (empty); reading stops at the first entry with a length outside 0..490
// (the texts before it are taken). Both answer ok, or cannotopen, or cannotwrite.
FileResult texts_write(const char* file);
FileResult texts_read(const char* file);
// Splits a text into at most maxlines lines; CR LF, LF and CR each end a line.
int32_t splittextlines(const std::string& text, std::string* lines, int32_t maxlines);
// One line into "dlgbox_text" at 5 % of the width and 90 % of the height (playback caption).
void showdialogtext(const char* text);
// The command's caption (German, English) as the playback caption, while a demo plays with
// captions on (playbackcaption of framework/journal.h chooses it).
void showcaption(const char* german, const char* english);
// The start of a replayed line: the command's caption for the watcher and, with show set,
// dialog as the one the player keeps in view while the line runs.
void beginreplay(const char* german, const char* english, int32_t show, platform::Window* dialog);

// Releases the displaytext command object and every text (exit path, tests).
void resetgraphictexts();
