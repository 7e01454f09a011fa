/*
 * Lists node loads, element loads, materials, sections or restrictions in a text window, started
 * from a dialog or from a journal line. Without a line, run leaves the dialog open and its buttons
 * arrive through command; with one, run takes the fields from the line, applies them and closes.
 * Both ways meet in apply, which works on the shared kind and digits. It refreshes them from the
 * controls only when runmode is 0, so run must set runmode first.
 */
#include "cpprout/loads/loadinform.h"

#include <cstdio>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/textwindow.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/loads/loadlistings.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 50;
constexpr int32_t kTemplate = 166;
constexpr int32_t kDigitsSize = 10;
constexpr int32_t kBadDigits = 64970;
// Has to be a text listingformat accepts: apply falls back on it without checking the result
// again.
const char* const kDefaultDigits = "6.2";
}  // namespace

CmdLoadinform::CmdLoadinform() = default;
CmdLoadinform::~CmdLoadinform() = default;

int32_t loadinform(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(loadinformcmd);
  return loadinformcmd->run(line, show);
}

platform::Dialog* CmdLoadinform::dialogwindow() const { return dialog.get(); }

int32_t CmdLoadinform::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  digits = kDefaultDigits;
  if (runmode == 0) selectall(currentstructtype);
  showtextwindow("Load information", "", "");
  writecontrols();
  if (line == nullptr) return 0;
  beginreplay("LastInfo: Informationen ueber Lasten", "LoadInfo: List informations on loads", show, dialogwindow());
  // The digits as the line carries them (one escaped word): decoded, no longer than the
  // field.
  int32_t k = kind;
  // Fields are read into locals, so a line that is refused does not alter kind or digits.
  std::string text;
  JournalRecord r(line);
  r.group(1).values(k).field("kind");
  r.group(2).text(text, kDigitsSize).field("#Digits");
  if (!r.read()) {
    // refused as it was read
  } else if (r.action() != 0) {
    refuseunreadable(line);
  } else {
    kind = k;
    if (r.has(2)) digits = text;
    if (show) writecontrols();
    apply();
  }
  close();
  // Reset after close, which still needs the mode of this run.
  runmode = 0;
  return 0;
}

void CmdLoadinform::readcontrols() {
  if (runmode != 0) return;
  // Stays 0, the node loads, when no button is checked.
  kind = 0;
  for (int32_t k = 0; k < 7; ++k)
    if (getctlcheck(kindradios[k])) {
      kind = k;
      break;
    }
  digits = controltext(digitsedit, kDigitsSize);
}

void CmdLoadinform::writecontrols() {
  setchecks(kindradios, 7, 0);
  if (kind >= 0 && kind < 7) setctlcheck(kindradios[kind], 1);
  setctltext(digitsedit, digits.c_str());
  writectlint(countlabel, selectedelementcount());
}

void CmdLoadinform::apply() {
  readcontrols();
  showtextwindow("Load information", "", "");
  // The dialog has seven kinds but only 0 to 4 have a listing; 5 and 6 are refused here, which
  // also leaves 4 as the one value for the default case below.
  if (kind < 0 || kind > 4) {
    refuse(63486);
    return;
  }
  ListingFormat format;
  if (!listingformat(digits, format)) {
    // A digits text becomes part of a format: only width[.precision] is taken.
    msgidf(kBadDigits, digits.c_str());
    // Bad digits do not stop the listing: it goes on with 6.2, and that is also what the journal
    // records.
    digits = kDefaultDigits;
    listingformat(digits, format);
    if (runmode == 0) setctltext(digitsedit, digits.c_str());
  }
  Listing l;
  switch (kind) {
    case 0: l = listnodeloads(format); break;
    case 1: l = listelemloads(format); break;
    case 2: l = listmaterials(format); break;
    case 3: l = listsections(format); break;
    default: l = listrestrictions(format); break;
  }
  showtextwindow(l.title.c_str(), l.header.c_str(), l.text.c_str());
  if (journalstate == JournalState::recording) {
    writejournalline(kCode, (JournalFields("_1 ") << kind << "_2 ").word(digits));
  }
}

void CmdLoadinform::command(int32_t id) {
  switch (id) {
    case 1: apply(); return;
    case 2: close(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  // The selection buttons work only from the dialog, not during a replay.
  if (runmode != 0) return;
  SelectionGroup g;
  g.ask = 1040;
  g.show = 1804;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  selectiongroupbutton(g, id, currentstructtype, currentstructtype, dialog.get(), this);
}

void CmdLoadinform::close() { closecommanddialog(dialogwindow(), runmode, 1); }
