// The command table as the shell sees it: the record of a command (code, journal keyword,
// handler, flags) and the look-ups between codes, keywords and journal lines. The rows
// themselves, which name the handlers of every subsystem, are defined on top of all
// subsystems (commands/commandtable.cpp), which hands them to the shell at start-up
// (installcommandtable, commands/dispatcher.h); the shell only reads them.
#pragma once
#include <cstdint>

// A command's entry: the journal line (null for an interactive start) and the show flag
// (1: replay with the dialog shown).
using CommandHandler = int32_t (*)(const char* line, int32_t show);

// The flags of a command record.
enum CommandFlag : uint32_t {
  // A dialog command: the open dialog command is closed before it runs, and an
  // interactive start marks the dialog as running.
  kClosesDialog = 1u << 0,
  // Never shows its dialog during playback.
  kNoPlaybackDialog = 1u << 1,
  // No pause after the command in step playback.
  kNoPause = 1u << 2,
  // Allowed when the current structure has no elements.
  kWithoutElements = 1u << 3,
  // Allowed while the VDAFS sheet is open.
  kWhileVdafs = 1u << 4,
};

struct CommandRecord {
  int32_t code;             // 0 marks an empty slot
  const char* keyword;      // the word after "#" in journal lines; null in an empty slot
  CommandHandler handler;   // null while the command's work is not built
  uint32_t flags;           // CommandFlag bits
  // What the line of an action carries when the action reads less than the dialog holds
  // (a Delete reads the index, a Plot the index and the plot settings): per action letter
  // the groups it reads, each whole or as its first values, e.g. "d:1.1 4;p:1.1 2 4" (the
  // Delete reads the first value of "_1" and all of "_4"). Every line of such an action, as
  // it is written and as it is replayed, carries these groups only (keepactionfields of
  // journal.h); null, and an action not named, keep the line as the command writes it.
  const char* actionfields = nullptr;
  bool has(CommandFlag f) const { return (flags & f) != 0; }
};

inline constexpr int32_t kCommandSlots = 100;
inline constexpr int32_t kCommandCount = 80;
// The rows as handed over: 80 commands from slot 0 in a fixed order, then empty slots;
// constant for the whole run (the player's played markers are framework state), so the
// program reset leaves them. Read before they were handed over, the program stops with a
// message on standard error: a start-up that forgot them is a fault, never an empty table.
class CommandRows {
 public:
  const CommandRecord& operator[](int32_t slot) const { return rows()[slot]; }
  const CommandRecord* begin() const { return rows(); }
  const CommandRecord* end() const { return rows() + kCommandSlots; }
  // The rows of the program, once at start-up (again with the same rows: nothing changes).
  void install(const CommandRecord (&rows)[kCommandSlots]) { rows_ = rows; }
  bool installed() const { return rows_ != nullptr; }

 private:
  const CommandRecord* rows() const;
  const CommandRecord* rows_ = nullptr;
};
extern CommandRows commandtable;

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
// The played markers of the demo player: cleared when a playback starts, set after a line
// of the command ran.
void clearplayedmarks();
bool commandplayed(int32_t slot);
void markplayed(int32_t slot);

// The answer of a command whose work is not built yet: message 64900 with the keyword.
int32_t commandnotavailable(int32_t code);
