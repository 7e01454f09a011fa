// The journal: the command language of the program. While a recording runs, every
// command that completes writes one line into the open demo file; the demo player runs
// such files again. The files and the demo directory are the demo session's
// (demosession.h): the demo command on top opens and ends a recording, the journal writes
// its lines.
//
// Line syntax: "#" and the keyword (commandname of the code); for property-sheet lines the
// page's dialog id; an optional action "$" + letter; field groups "_1" .. "_7", each
// followed by blank-separated values; a blank and a newline. Continuation lines begin with
// a blank. Tags count only as whole words, so a value such as "a_1" is never a tag. File
// names go through journalname (relative to the demo directory, blanks as "&", a real
// "&" and other awkward characters as "%" + two hex digits) and back through
// readjournalname; lines of older files, which only know "&" for a blank, read as before.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cpprout/framework/demosession.h"
#include "cpprout/framework/fileresult.h"

// Marker of a file name relative to the demo directory in journal lines. Lines of older
// files mark it with a leading backslash instead; both are read.
inline constexpr const char* kDemoRelative = "./";
// Longest physical line of a demo file; a longer line is refused with message 64901.
inline constexpr int32_t kDemoLineSize = 500;
// Files a playback can suspend for "#demofile" lines.
inline constexpr int32_t kDemoNesting = 10;

// Opens a demo file for writing (forwrite 1: a recording, written beside the file and put
// in place when it ends) or reading (a regular file only); a name without ".dem" anywhere
// is cut at its last point and gets ".dem" (changed in place). 1, -1 when it cannot be
// opened, -2 when it is no regular file. On success the demo directory becomes the file's
// directory.
int32_t opendemofile(std::string& name, int32_t forwrite);
// Sets the demo directory from a file name: the name up to its last separator; the
// current directory for a bare name.
void longdemodir(const std::string& name);
// A name inside the demo directory becomes kDemoRelative + its path below the directory;
// any other name stays as it is.
void relativepath(std::string& name);
// A name marked relative (kDemoRelative or a leading backslash) gets the demo directory in
// front; any other name stays as it is.
void absolutepath(std::string& name);
// The caption a replayed command shows for the watcher (german or english, by the
// program's language) while a demo plays with captions on; null otherwise, and for a
// missing text or one of a single character. The drawing layer shows it (showcaption).
const char* playbackcaption(const char* german, const char* english);

// --- The recording -------------------------------------------------------------------------
// Every line of a recording is written by writejournalline (below) from JournalFields, and
// the version line that begins a recording by writeversionline: there is no writer of a line
// of raw text. A line that cannot be written ends the recording, reported, and keeps the old
// file.
// The first line of a recording, "#demovers 60".
void writeversionline();
// Puts the recorded file in place (reported when it cannot be written whole); a test's own
// stream is closed.
void closerecording();
// Ends a running recording: the demo file is put in place (a file that cannot be written
// whole keeps the old one and is reported); journalstate goes back to idle. The exit path
// calls it for a recording the user did not close.
void endrecording();

// --- Writing and reading journal lines ---------------------------------------------------
// The fields of one journal line, built piece by piece: what writejournalline takes, so that
// every value of every line is the value the command used and reads back as it.
// - text comes in as literals of the program only ("$s ", "_2 ", "\n " before a
//   continuation), which stand as written: the constructor from a text runs at compile time,
//   so that no text formatted at run time passes into a line as it stands;
// - integers go in as their digits, reals as the shortest text that reads back as the same
//   float or double (shortestreal of numberscan.h: "1e-07", "0.2849004", "-0"), each followed
//   by a blank; no other type of number is taken (a bool, a char or an unsigned does not
//   compile), and no real is formatted with fixed decimals, which would lose it;
// - a list of numbers as the user gave it (a field's text, a replayed list) through list:
//   one word, its numbers separated by single commas;
// - file names through name (journalname), other texts through word (encodejournalword),
//   each one word.
// The build check cmake/checkjournalreals.py refuses, anywhere in the program, a format string
// shaped like journal fields ("_2 %d %f", "_1 %s") and a statement that builds journal fields
// from a real it formats (to_chars with a precision, setprecision, to_string, "%f").
class JournalFields {
 public:
  JournalFields() = default;
  consteval JournalFields(const char* literal) : start_(literal) {}  // NOLINT: literals convert
  JournalFields& operator<<(int32_t value);
  JournalFields& operator<<(int64_t value);
  JournalFields& operator<<(float value);
  JournalFields& operator<<(double value);
  JournalFields& operator<<(const JournalFields& more);  // a literal, or fields built before
  template <typename T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>)
  JournalFields& operator<<(T) = delete;  // any other number: convert it to what it is used as
  // The n values one after another.
  template <typename T>
  JournalFields& values(const T* v, size_t n) {
    for (size_t k = 0; k < n; ++k) *this << v[k];
    return *this;
  }
  // "_n " (n 1..9), "$a ".
  JournalFields& group(int32_t n);
  JournalFields& action(char a);
  // A list of numbers as one word, built from the numbers the command uses (a field's list as
  // numberlist of numlist.h reads it, in the type the command reads it as): each number
  // written as the shortest text that reads back as it, commas between them; an empty list
  // writes nothing. Then a blank.
  JournalFields& list(const std::vector<int32_t>& numbers);
  JournalFields& list(const std::vector<float>& numbers);
  JournalFields& list(const std::vector<double>& numbers);
  // A list as text does not compile: a list reaches a line only as the numbers it holds.
  JournalFields& list(std::string_view) = delete;
  JournalFields& list(const char*) = delete;
  JournalFields& list(const std::string&) = delete;
  // journalname(file) and encodejournalword(text), each followed by a blank; the characters
  // of alsoescaped are escaped in the word as well ("%24" for "$").
  JournalFields& name(const std::string& file);
  JournalFields& word(const std::string& text, std::string_view alsoescaped = {});
  // A text of any length as encodejournalword writes it (a "_" escaped wherever it stands),
  // in pieces of at most piece characters, each on a continuation line of its own
  // ("\n <piece> "); no escape is cut.
  JournalFields& wordpieces(const std::string& text, size_t piece);
  std::string text() const;
  bool empty() const { return *start_ == '\0' && more_.empty(); }
  size_t size() const { return std::char_traits<char>::length(start_) + more_.size(); }

 private:
  void append(std::string_view piece) { more_.insert(more_.end(), piece.begin(), piece.end()); }
  // The literal the line began with and what came after it (a vector: a line made from a
  // literal is made at compile time, where a string could not stand).
  const char* start_ = "";
  std::vector<char> more_;
};

// Writes "#<keyword of code> <fields>\n" while a recording runs (fields may be empty:
// "#<keyword> \n"). The fields pass keepactionfields with the row of the code first: a
// line carries what its action reads, whatever else the dialog held.
void writejournalline(int32_t code, const JournalFields& fields);
// The fields of a line as a command row's actionfields keep them for the line's action
// (see CommandRecord): the words before the first group ("$d", a page number), then the
// groups named for the action, whole or cut to their first values, in the order of the
// line; every other group goes. A line whose action the row does not name (or keep null)
// stays as it is. Words are split at white space; the result is "<words> " on one
// physical line, or continued on the next (a blank first) before a group that would carry
// it past 400 characters.
std::string keepactionfields(const char* keep, const std::string& fields);
// A file name as one journal word: relative to the demo directory, blanks as "&"; "%",
// "&", tabs and line ends as "%25", "%26", "%09", "%0A", "%0D", and a leading "_" (which a
// parser would take for the next tag) as "%5F".
std::string journalname(const std::string& name);
// Any text as one journal word, escaped as journalname does but not made relative.
std::string encodejournalword(const std::string& text);
// The file name of a journal word, without absolutepath: "&" back to a blank and the
// escapes above back to their characters; any other "%" stays as it stands.
std::string decodejournalword(const std::string& word);

// --- Reading a line ---------------------------------------------------------------------------
// Every replayed line is read once, whole, by a JournalRecord (journalrecord.h): there is no
// other reader of a line's groups. What a refused line leaves behind:
// Whether a number of the replayed line was refused: the command then changes nothing.
bool journalrefused(const char* line);
// Whether a value read from the line lies in low..high; otherwise the line is refused (the
// message names the value) and journalrefused holds for it.
bool journalrange(const char* line, int32_t value, int32_t low, int32_t high);
// Forgets the refusal (the dispatcher, before each replayed line).
void clearjournalrefusal();

// The next physical line of the demo file being played, for a command that reads its own
// data lines during playback: the player holds the line it runs next already, so the read
// starts behind that one. False at the end of the file, for a line too long (skipped), and
// when nothing plays.
bool readplayedline(std::string& line);

// --- Failures of the run -------------------------------------------------------------------
// A command that failed or was refused notes it here. Headless runs print the text on
// standard error (playback hides warnings from the message window) and leave with exit
// status 1 once any failure was noted.
void noterunfailure(const std::string& text);
// A hint of a command that did its work all the same: headless runs print it on standard
// error; it does not count as a failure.
void noterunhint(const std::string& text);
// The failures noted since the start (or the last clearrunfailures).
int32_t runfailures();
void clearrunfailures();
// The string-table text of id formatted with up to three integer arguments.
std::string messagetextf(int32_t id, int32_t a = 0, int32_t b = 0, int32_t c = 0);
// Shows the text of id (formatted as messagetextf does) and notes a failure of the run.
void refuse(int32_t id, int32_t a = 0, int32_t b = 0, int32_t c = 0);
// Shows the text of id (formatted as messagetextf does) as a hint: the command did its work
// all the same, and a headless run prints it on standard error.
void hint(int32_t id, int32_t a = 0, int32_t b = 0);
// The text of a string-table message formatted with one text argument ("%s"), as msgidf
// shows it; shown in the message window and noted as a failure.
void reportfailure(int32_t id, const std::string& arg);
// The same for a hint: shown, and on standard error in a headless run, no failure.
void reporthint(int32_t id, const std::string& arg);
// A line as a refusal quotes it: without its line end, cut behind 120 characters.
std::string quotedline(const char* line);
// Refuses a replayed line whose values do not read (65011, or 65221 when one of them is not
// a finite number) or that holds a text longer than its field (65010); the message quotes
// the line.
void refuseunreadable(const char* line);
void refusetoolong(const char* line);
// Refuses a line of the demo file (its name) that holds a zero byte (65973, the line quoted
// with the zero byte shown as "<NUL>"): a zero byte is no part of any value or word, and a
// line is never read as the text before it.
void refusezerobyteline(const std::string& demofile, const std::string& line);
// Refuses a replayed Undo line that finds nothing of its command to take back on the
// current structure (65792, quoting the line).
void refusenothingtoundo(const char* line);
// The fields of an action hold only finite numbers: every value, and every word of the
// texts (lists as typed or replayed). Otherwise the action is refused naming the first
// value that is not finite (65220) or the first word that is no number (and the replayed
// line, when one is replayed), and the result is false.
bool finitefields(std::initializer_list<float> values, std::initializer_list<std::string_view> texts = {});
// A file that could not be read or written, as reportfailure does: 64984 for a file that is
// no regular file (notregular), else 64985 with the reason of error (errno; "the disk is
// full", "permission denied", ...) and that the old file is kept.
void reportfilefailure(const std::string& name, FileResult result, int error);
// The text of a file refused as too large to read (toolarge): 64988 when it is a sparse
// file, else 64987 with the limit of its kind (in bytes).
std::string filetoolargetext(const std::string& name, int64_t limit);
// Shows that text and notes a failure, as reportfailure does.
void reportfiletoolarge(const std::string& name, int64_t limit);

// Ends a running playback at once (the exit path): the player leaves after the line it
// is running, and the journal state becomes 0.
void stopdemoplayback();
