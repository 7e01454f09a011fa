/*
 * Edits the graphic texts in textlist, either from a dialog or by replaying a journal line. The
 * member fields are the state both ways share: in the dialog readcontrols() fills them from the
 * controls, in a replay run() fills them from the line, and then the same action methods work on
 * them. While runmode is nonzero readcontrols() leaves the fields alone, so that replayed values
 * survive. While recording, the actions also write the journal line from which run() can repeat
 * them.
 */
#include "cpprout/graphics/displaytext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/textwindow.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/font.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/framework/numlist.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kDisplaytextCode = 39;

// The message for an Erase or Activate whose group ID has no text.
constexpr int32_t kNoText = 65793;
// Where a text stands: x and y (in percent of the window, or of the model with z); a missing
// one is 0.
constexpr ListCount kPositionField{"Position (x,y,z)", 0, 3};
// Matches the 240-byte buffer of readcontrols(), which keeps one byte for the terminator; a longer
// replayed text is refused, not cut.
constexpr size_t kTextSize = 239;
constexpr size_t kTextPiece = 100;

// The text of an Apply goes as pieces of one journal word of kTextPiece characters, each on a
// continuation line of its own (JournalFields::wordpieces): "_" goes as its escape everywhere,
// so that no piece reads as a tag and no continuation line holds "_file" (which the player
// does not join).

// The pieces of a text joined and decoded; false when there are none.
bool joinedtext(const std::vector<std::string>& pieces, std::string& text) {
  // The pieces are joined before decoding, so an escape cut between two of them still decodes:
  // "%5" and "F" give "_".
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  text = decodejournalword(joined);
  return !joined.empty();
}

// ".btx" replaces an extension of at most four characters counting its point.
std::string btxname(std::string name) {
  // "a.txt" has four characters from its point on and becomes "a.btx"; "a.text" has five and
  // becomes "a.text.btx". A point before the last separator belongs to a folder, so "v1.2/plot"
  // becomes "v1.2/plot.btx".
  const std::size_t dot = name.rfind('.');
  const std::size_t sep = name.find_last_of("/\\");
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep) && name.size() - dot <= 4)
    name.resize(dot);
  return name + ".btx";
}

}  // namespace

CmdDisplaytext::CmdDisplaytext() = default;
CmdDisplaytext::~CmdDisplaytext() = default;

int32_t displaytext(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(displaytextcmd);
  return displaytextcmd->run(line, show);
}

// Without a line the dialog is opened and 0 returned. A line is carried out as one action and
// gives 1, even when its words cannot be read; show opens the dialog for it as well.
int32_t CmdDisplaytext::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    showcommanddialog(dialog, 222, *this);
    if (line == nullptr && dialog) dialogrunning = 1;
  }
  // Set before setdefaults() and the actions, because it decides whether they take their values
  // from the controls or from the fields.
  runmode = commandrunmode(line, show);
  setdefaults();
  refreshlist();
  if (line == nullptr) return 0;
  beginreplay("GrafikText: Grafiktext festlegen", "GraphicText: Define graphical text", show, dialog.get());
  // Each action's line carries its own words: a file name, a group ID, a group ID and the
  // flag, or (Apply) the values and the text's pieces in groups.
  JournalRecord r(line);
  const char action = r.action();
  std::string name;
  // Initialised after setdefaults(), so these start from the defaults (group 0, flag 1) and not
  // from the last use of the command.
  int32_t id = groupid, flag = active;
  float pos[3] = {};
  // The order is the one storetext() writes after "_1" and replayapply() reads back by index.
  int32_t values[4] = {groupid, coordmode, fontslot, active};
  std::vector<std::string> pieces;
  switch (action) {
    case 'l':
    case 's': r.group(0).name(name).required().field("file name"); break;
    case 'a':
    case 'd': r.group(0).values(id).required().field("group ID"); break;
    case 'c': r.group(0).values(id, flag).required().field("group ID, active"); break;
    case 't':
      r.group(1).values(values[0], values[1], values[2], values[3]).required();
      r.group(2).values(pos[0], pos[1], pos[2]).required().field("position");
      r.group(3).words(pieces, kDemoLineSize).required();
      break;
    default: break;
  }
  // Nothing has been stored yet, so a line that fails to read changes no text. Like the normal
  // end, this exit must put runmode back to 0, or the dialog's controls would no longer be read.
  if (!r.read()) {
    runmode = 0;
    return 1;
  }
  switch (action) {
    case 'l':
      filename = name;
      load();
      break;
    case 's':
      filename = name;
      save();
      break;
    case 'a':
      groupid = id;
      // The parameter show hides the method of the same name, hence the explicit this.
      this->show();
      break;
    case 'e': setallactive(); break;
    case 'u': setallinactive(); break;
    case 'o': eraseall(); break;
    case 'd':
      groupid = id;
      erase();
      break;
    case 'c':
      groupid = id;
      active = flag;
      activate();
      break;
    case 'p': plot(); break;
    case 't': replayapply(line, values, pos, pieces); break;
    default: break;
  }
  runmode = 0;
  return 1;
}

// Both checks come before the first field is set, so a refused line leaves the fields and the text
// list as they were. It ends in storetext() rather than apply(), which does nothing while runmode
// is nonzero.
void CmdDisplaytext::replayapply(const char* line, const int32_t* values, const float* pos,
                                 const std::vector<std::string>& pieces) {
  std::string replayed;
  if (!joinedtext(pieces, replayed)) {
    refuseunreadable(line);
    return;
  }
  // The length is checked after decoding, since escapes make the journalled word longer than the
  // text it stands for.
  if (replayed.size() > kTextSize) {
    refusetoolong(line);
    return;
  }
  groupid = values[0];
  // Any mode other than 1 counts as 0, the relative one, so that one of the two radio buttons
  // always fits the field.
  coordmode = values[1] == 1 ? 1 : 0;
  fontslot = values[2];
  active = values[3];
  text = replayed;
  storetext(pos);
}

void CmdDisplaytext::setdefaults() {
  text.clear();
  active = 1;
  positiontext.clear();
  fontslot = 2;
  groupid = 0;
  coordmode = 0;
  shown = nullptr;
  writecontrols();
}

void CmdDisplaytext::readcontrols() {
  if (runmode != 0) return;
  platform::Control* const radios[2] = {relativeradio, absoluteradio};
  // A negative index from getradioindex() becomes 0, the relative mode.
  coordmode = std::max(getradioindex(radios, 2), 0);
  active = getctlcheck(activebox);
  fontslot = getctlint(fontedit);
  groupid = getctlint(groupcombo);
  char buf[240] = {};
  getctltext(textedit, buf, sizeof buf);
  text = buf;
  positiontext = getctlnumbers(positionedit, 40);
}

void CmdDisplaytext::writecontrols() {
  setctlcheck(relativeradio, coordmode == 0 ? 1 : 0);
  setctlcheck(absoluteradio, coordmode == 1 ? 1 : 0);
  setctlcheck(activebox, active);
  setctlint(fontedit, fontslot);
  setctltext(groupcombo, std::to_string(groupid).c_str());
  // The edit shows its lines with CR LF, whatever breaks the text holds.
  std::string shownText;
  // A CR, an LF and a CR LF pair each give one CR LF. For "a\r\nb" the CR writes the pair and the
  // extra step of i passes over the LF, which would otherwise add a blank line.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      shownText += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      shownText += c;
    }
  }
  if (textedit != nullptr) textedit->settext(shownText);
  if (positionedit != nullptr) setctltext(positionedit, positiontext.c_str());
}

// The group ID is written after the list has been filled, since it need not be one of the listed
// numbers: after an Apply it is the ID proposed for the next text.
void CmdDisplaytext::refreshlist() {
  writectlint(countstatic, counttexts());
  std::vector<int32_t> ids;
  for (const GraphicText& t : textlist) ids.push_back(t.groupid);
  fillcombonumbers(groupcombo, ids.data(), static_cast<int32_t>(ids.size()));
  setctltext(groupcombo, std::to_string(groupid).c_str());
}

// Only in the dialog is a name asked for and given its ".btx"; a replayed name is used as it
// stands. A cancelled choice leaves the file name and the journal unchanged.
void CmdDisplaytext::load() {
  refreshlist();
  if (runmode == 0) {
    char path[256] = {};
    if (filedialog(path, 0, 6, sizeof path) <= 0) return;
    filename = btxname(path);
  }
  if (filename.empty()) return;
  if (const FileResult read = loadtexts(filename.c_str()); read == FileResult::notregular)
    reportfilefailure(filename, read, 0);
  refreshlist();
  if (journalstate == JournalState::recording) writejournalline(kDisplaytextCode, JournalFields("$l ").name(filename));
}

void CmdDisplaytext::save() {
  if (runmode == 0) {
    const std::string chosen = saveask.choose(6, btxname);
    if (chosen.empty() || chosen.size() > 255) return;
    filename = chosen;
    // An older file of the name is replaced only with the user's leave; declined, nothing is
    // written and no line journalled.
    if (!saveask.mayreplace(filename)) return;
  }
  if (filename.empty()) return;
  // With no texts in the list no file is written, but the action is still journalled.
  if (!textlist.empty() && texts_write(filename.c_str()) != FileResult::ok)
    reportfilefailure(filename, FileResult::cannotwrite, lastfileerror);
  if (journalstate == JournalState::recording) writejournalline(kDisplaytextCode, JournalFields("$s ").name(filename));
}

// Fills the fields from the text of groupid and writes them to the controls. The line is
// journalled before the lookup, so an ID without a text is recorded too.
void CmdDisplaytext::show() {
  readcontrols();
  if (journalstate == JournalState::recording) writejournalline(kDisplaytextCode, JournalFields("$a ") << groupid);
  const GraphicText* t = findtext(groupid);
  shown = t;
  char pos[80];
  if (t != nullptr) {
    text = t->text.substr(0, 239);
    active = t->active;
    coordmode = t->coordmode;
    fontslot = t->fontslot;
    // Absolute positions show three values with two decimals. Relative ones show x and y cut to
    // whole percents, so 12.7 appears as 12.
    if (coordmode == 1)
      std::snprintf(pos, sizeof pos, "%.2f %.2f %.2f", static_cast<double>(t->pos[0]),
                    static_cast<double>(t->pos[1]), static_cast<double>(t->pos[2]));
    else
      std::snprintf(pos, sizeof pos, "%d %d", static_cast<int32_t>(t->pos[0]),
                    static_cast<int32_t>(t->pos[1]));
    positiontext = std::string(pos).substr(0, 39);
  } else {
    // An ID without a text empties the fields but keeps groupid, ready for a new text. Unlike
    // setdefaults(), this switches the active flag off.
    text.clear();
    active = 0;
    positiontext.clear();
    fontslot = 2;
    coordmode = 0;
  }
  writecontrols();
}

void CmdDisplaytext::apply() {
  if (runmode != 0) return;
  readcontrols();
  // An empty text, a number that is not finite or more than three numbers end the action before
  // anything is stored or journalled.
  if (text.empty() || !finitefields({}, {positiontext}) || !listcount(positiontext, kPositionField)) return;
  // The zeros stand for numbers left out: "10 20" gives 10, 20, 0.
  float pos[3] = {};
  parsefloats(positiontext.c_str(), pos, 3);
  storetext(pos);
}

void CmdDisplaytext::storetext(const float* pos) {
  // Journalled first, because the text and group ID written here are replaced further down.
  if (journalstate == JournalState::recording) {
    JournalFields fields("$t _1 ");
    fields << groupid << coordmode << fontslot << active << "_2 ";
    fields.values(pos, 3) << "_3 ";
    writejournalline(kDisplaytextCode, fields.wordpieces(text, kTextPiece));
  }
  // A group has its text changed in place; only a new ID adds one. The length must be set along
  // with the text.
  if (GraphicText* t = findtext(groupid)) {
    t->active = active;
    t->coordmode = coordmode;
    std::copy(pos, pos + 3, t->pos);
    t->fontslot = fontslot;
    t->text = text;
    t->length = static_cast<int32_t>(text.size());
  } else {
    addtext(groupid, coordmode, pos, fontslot, text.c_str(), active);
    refreshlist();
  }
  // Prepares the next text: the text and position are emptied and the ID moves one past
  // maxtextid(), while mode, font slot and active flag stay for reuse.
  text.clear();
  positiontext.clear();
  groupid = maxtextid() + 1;
  writecontrols();
  refreshlist();
  replot();
}

// Group 0 is passed over without a message; another ID without a text is refused.
void CmdDisplaytext::erase() {
  readcontrols();
  if (groupid == 0) return;
  if (findtext(groupid) == nullptr) {
    refuse(kNoText, groupid);
    return;
  }
  if (journalstate == JournalState::recording) writejournalline(kDisplaytextCode, JournalFields("$d ") << groupid);
  deletetext(groupid, 0);
  refreshlist();
  // The group is gone by now, so show() finds nothing and empties the fields and controls.
  show();
  replot();
}

void CmdDisplaytext::activate() {
  readcontrols();
  GraphicText* t = findtext(groupid);
  // Typed, the box without a text is the flag of the next Apply.
  if (t == nullptr) {
    if (runmode != 0) refuse(kNoText, groupid);
    return;
  }
  t->active = active;
  replot();
  if (journalstate == JournalState::recording)
    writejournalline(kDisplaytextCode, JournalFields("$c ") << groupid << active);
}

void CmdDisplaytext::setallactive() {
  setalltextsactive();
  if (journalstate == JournalState::recording) writejournalline(kDisplaytextCode, "$e ");
}

void CmdDisplaytext::setallinactive() {
  setalltextsinactive();
  if (journalstate == JournalState::recording) writejournalline(kDisplaytextCode, "$u ");
}

// The fields are cleared along with the list, so the controls do not go on showing an erased text.
// The second refresh brings the count and the combo to the empty list.
void CmdDisplaytext::eraseall() {
  refreshlist();
  text.clear();
  positiontext.clear();
  groupid = 0;
  writecontrols();
  erasealltexts();
  refreshlist();
  if (journalstate == JournalState::recording) writejournalline(kDisplaytextCode, "$o ");
}

// Old "textgr_" lists are deleted before the texts are drawn again; in PostScript mode they are
// kept. It writes no journal line itself, so Apply, Erase and Activate can call it without adding
// a "$p".
void CmdDisplaytext::replot() {
  if (!postscriptmode) deletelistsprefix("textgr_", 1, 0);
  replotalltexts();
}

void CmdDisplaytext::plot() {
  replot();
  if (journalstate == JournalState::recording) writejournalline(kDisplaytextCode, "$p ");
}

// The texts are drawn again once the nested font dialog returns, so that they take up a changed
// font.
void CmdDisplaytext::definefont() {
  if (runmode != 0) return;
  fontnested(dialog.get());
  replot();
}

void CmdDisplaytext::list() {
  std::string body;
  for (const GraphicText& t : textlist) {
    body += "Group ID: " + std::to_string(t.groupid) + "\r\n";
    body += t.text;
    body += "\r\n\r\n";
  }
  if (body.empty()) body = " ";
  char header[120];
  // The loaded text serves as the printf format, so its one conversion must fit the integer count.
  std::snprintf(header, sizeof header, loadtext(63748).c_str(), counttexts());
  showtextwindow(loadtext(63747).c_str(), header, body.c_str());
}

void CmdDisplaytext::help() { showhelp(222); }

void CmdDisplaytext::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), runmode, 1);
}
