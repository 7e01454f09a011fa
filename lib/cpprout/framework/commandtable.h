// The command table: every command of the program with its code, journal keyword, handler
// and six flags, and the look-ups between codes, keywords and journal lines.
#pragma once
#include <cstdint>

// A command's entry: the journal line (null for an interactive start) and the show flag
// (1: replay with the dialog shown).
using CommandHandler = int32_t (*)(const char* line, int32_t show);

struct CommandRecord {
  int32_t code;          // 0 marks an empty slot
  const char* keyword;   // the word after "#" in journal lines; null in an empty slot
  CommandHandler handler;  // null while the command's work is not built
  int32_t f1;  // dialog command: closes the open dialog command first (any non-zero value)
  int32_t f2;  // never shows its dialog during playback
  int32_t f3;  // played marker: set by the player after running a line of the command
  int32_t f4;  // no pause after the command in step playback
  int32_t f5;  // allowed when the current structure has no elements
  int32_t f6;  // allowed while the VDAFS sheet is open
};

inline constexpr int32_t kCommandSlots = 100;
inline constexpr int32_t kCommandCount = 79;
// 79 commands from slot 0 in a fixed order, then empty slots. Only f3 changes at run time.
extern CommandRecord commandtable[kCommandSlots];

// Index (0..99) of the command whose keyword follows the line's first "#"; -1 when the line
// has no "#" or no keyword matches. The keyword must end the word: it is followed by a
// blank, a "$", the end of the line, or (when no keyword ends the word exactly) a group of
// digits, so "#yukin" finds yukin and never yuk.
int32_t findcommand(const char* line);
// Keyword of the first record with the code; null when no record has it.
const char* commandname(int32_t code);
// Slot of the first record with the code; -1 when none.
int32_t commandslot(int32_t code);
// True when the record in the slot has a handler (its command is built).
bool commandbuilt(int32_t slot);
// Clears the played marker of every record.
void clearplayedmarks();
// Puts the played markers back to the values the table starts with (exit path, tests).
void restoreplayedmarks();

// The answer of a command whose work is not built yet: message 64900 with the keyword.
int32_t commandnotavailable(int32_t code);
