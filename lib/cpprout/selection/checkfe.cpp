#include "cpprout/selection/checkfe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/waitcursor.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/checkelements.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kCheckfeCode = 12;
constexpr int32_t kCheckfeDialog = 152;
constexpr int32_t kCheckfeHelp = 1312;
constexpr int32_t kValueText = 49;  // characters of the parameter text

// The label of the values of a check kind.
const char* valuelabelof(int32_t kind) {
  switch (kind) {
    case 1: return "wmin wmax :";
    case 2: return "wmax:";
    case 3: return "fact:";
    case 6: return "vx vy vz ks:";
    case 8: return "dmin:";
    case 9: return "dmax:";
    default: return "";
  }
}

// Values a kind needs at least: fewer have their own message ("No params").
int32_t neededvalues(int32_t kind) {
  switch (kind) {
    case 1: return 2;
    case 6: return 3;
    case 2:
    case 3: return 1;
    default: return 0;
  }
}

// The values each kind takes, named as its label: the corner angles' least and largest, the
// largest distortion, the factor, a direction and its coordinate system (missing: the global
// one), the least or largest edge length (missing: 0); replayed, the ID of the element an
// orientation starts from. The other kinds take nothing of the text: null.
const ListCount* valuesfield(int32_t kind, int32_t runmode) {
  static constexpr ListCount kAngles{"wmin wmax", 2, 2}, kDistortion{"wmax", 1, 1}, kFactor{"fact", 1, 1},
      kDirection{"vx vy vz ks", 3, 4}, kLeast{"dmin", 0, 1}, kLargest{"dmax", 0, 1}, kStart{"Start element ID", 1, 1};
  switch (kind) {
    case 1: return &kAngles;
    case 2: return &kDistortion;
    case 3: return &kFactor;
    case 6: return &kDirection;
    case 8: return &kLeast;
    case 9: return &kLargest;
    case 10: return runmode != 0 ? &kStart : nullptr;
    default: return nullptr;
  }
}

// True when every word (separated by blanks or commas) of a list text is a finite number:
// the list reader would stop at the first that is none.
bool valuewordsread(const char* text) { return checkreallist(text).status == NumberScan::ok; }

StructureContainer* current() {
  StructureContainer* s = currentstruct;
  if (s == nullptr || !s->hasrows() || s->elemcount <= 0) return nullptr;
  if (static_cast<int32_t>(s->elemselect.size()) < s->elemcount + 1)
    s->elemselect.resize(static_cast<size_t>(s->elemcount) + 1, 0);
  return s;
}

// A refusal: the warning interactively; replayed, the message and a failure of the run.
void refusecheck(int32_t runmode, int32_t id) {
  if (runmode == 0) {
    warnid(id);
  } else {
    msgid(id);
    noterunfailure(loadtext(id));
  }
}

}  // namespace

CmdCheckfe::CmdCheckfe() = default;
CmdCheckfe::~CmdCheckfe() = default;

int32_t checkfe(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(checkfecmd);
  return checkfecmd->run(line, show);
}

int32_t CmdCheckfe::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kCheckfeDialog, *this);
  runmode = commandrunmode(line, show);
  answers = 0;
  if (currentstructtype != plotparams.structtype) {
    if (!playing()) warnid(63524);
  } else {
    target = 1;
    writecontrols();
    setctltext(valuelabel, "");
    setctltext(groupedit, "");
    if (runmode == 0) writectlint(countlabel, selectall(currentstructtype));
  }
  if (line == nullptr) return 1;
  beginreplay("Kontrolle: Eckwinkel etc ueberpruefen", "ElementCheck: Check corner angles etc", show,
              dialog.get());
  // The answers given on the way stand fifth, and only when one was given.
  int32_t head[5] = {0, 0, 0, 0, 0};
  std::string list;
  JournalRecord r(line);
  r.group(1).values(head[0], head[1], head[2], head[3], head[4]).orfirst(4).required();
  r.group(2).list(list, kValueText);
  if (!r.read()) {
    // refused as it was read
  } else if (head[0] < 1 || head[0] > 11 || head[1] < 1 || head[2] < 0 || head[2] > 1 || head[3] < 0 ||
             head[3] > 1 || head[4] < 0 || head[4] > 7) {
    std::string shown(line);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r' || shown.back() == ' ')) shown.pop_back();
    reportfailure(64954, shown);
  } else {
    kind = head[0];
    target = std::min(head[1], 3);
    plot = head[2];
    correct = head[3];
    answers = head[4];
    std::strcpy(values, list.c_str());
    if (show) writecontrols();
    execute();
  }
  close();
  runmode = 0;
  return 1;
}

void CmdCheckfe::writecontrols() {
  for (int32_t k = 0; k < 11; ++k) setctlcheck(kindradios[k], k + 1 == kind ? 1 : 0);
  for (int32_t k = 0; k < 3; ++k) setctlcheck(setradios[k], k + 1 == target ? 1 : 0);
  setctlcheck(plotbox, plot);
  setctlcheck(correctbox, correct);
  setctltext(valueedit, values);
  setctltext(valuelabel, valuelabelof(kind));
  refreshcount();
}

int32_t CmdCheckfe::refreshcount() {
  StructureContainer* s = current();
  const int32_t n = s != nullptr ? countselected(*s) : 0;
  writectlint(countlabel, n);
  return n;
}

void CmdCheckfe::execute() {
  if (runmode == 0) {
    if (pickflag) {
      warnid(63561);
      return;
    }
    plot = getctlcheck(plotbox) ? 1 : 0;
    correct = getctlcheck(correctbox) ? 1 : 0;
    const std::string text = getctlnumbers(valueedit, kValueText + 1);
    std::snprintf(values, sizeof values, "%s", text.c_str());
    const int32_t k = getradioindex(kindradios, 11);
    if (k >= 0) kind = k + 1;
    const int32_t t = getradioindex(setradios, 3);
    if (t >= 0) target = t + 1;
    answers = 0;
  }
  CheckRun check;
  if (!valuewordsread(values)) {
    msgid(63709);
    if (runmode != 0) noterunfailure(loadtext(63709) + ": " + values);
    return;
  }
  const int32_t read = parsefloats(values, check.values, 4);
  if (read < neededvalues(kind)) {
    refusecheck(runmode, 63289);
    return;
  }
  if (const ListCount* field = valuesfield(kind, runmode); field != nullptr && !listcount(values, *field)) return;
  StructureContainer* s = current();
  if (kind == 10 && s != nullptr) {
    if (runmode == 0) {
      check.start = pickstart ? pickstart(*s) : pickedcount(pickstartelement(*s));
      if (check.start < 1) return;  // nothing picked: nothing happens
      std::snprintf(values, sizeof values, "%d", s->row(check.start)[0]);
    } else {
      // As the pick does: with no element selected, every element is.
      if (std::none_of(s->elemselect.begin() + 1, s->elemselect.begin() + s->elemcount + 1,
                       [](int32_t f) { return f > 0; }))
        std::fill(s->elemselect.begin() + 1, s->elemselect.begin() + s->elemcount + 1, 1);
      const int32_t id = static_cast<int32_t>(check.values[0]);
      check.start = selectedelementbyid(*s, id);
      if (check.start < 1) {
        char text[200];
        std::snprintf(text, sizeof text, loadtext(64953).c_str(), id);
        msgtext(text);
        noterunfailure(text);
        return;
      }
    }
  }
  check.kind = kind;
  check.target = target;
  check.plot = plot;
  check.correct = correct;
  check.replay = runmode != 0 ? 1 : 0;
  check.answers = answers;
  check.ask = [](int32_t bit, const std::string& question) {
    // A playing demo never splits without being told.
    if (bit == kCheckSplitQuads && playing()) return false;
    return confirmedtext(question.c_str());
  };
  deletelists("m_temp", 1, 1);
  waitcursor(1);
  checkelements(check);
  waitcursor(0);
  if (runmode != 0 && kind == 6 && check.result < 0) noterunfailure(loadtext(63311));
  // The line follows the run, so that it carries the answers given on the way.
  if (journalstate == JournalState::recording) {
    JournalFields fields("_1 ");
    fields << kind << target << plot << correct;
    if (check.answers != 0) fields << check.answers;
    writejournalline(kCheckfeCode, (fields << "_2 ").list(floatlist(values)));
  }
  refreshcount();
}

void CmdCheckfe::choosekind(int32_t k) {
  if (runmode != 0 || k < 1 || k > 11) return;
  kind = k;
  for (int32_t i = 0; i < 11; ++i) setctlcheck(kindradios[i], i + 1 == k ? 1 : 0);
  setctltext(valuelabel, valuelabelof(k));
}

void CmdCheckfe::selection(int32_t id) {
  if (runmode != 0) return;
  SelectionGroup g;
  g.ask = 1073;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  selectiongroupbutton(g, id, currentstructtype, currentstructtype, dialog.get(), this, &pickflag);
}

void CmdCheckfe::plotnew() {
  if (runmode != 0) return;
  writectlint(countlabel, selectall(currentstructtype));
  deletelists("m_temp", 1, 1);
  if (current() != nullptr) {
    markselectionchanged();
    applyplotstruct();
  }
}

void CmdCheckfe::help() { showhelp(kCheckfeHelp); }

void CmdCheckfe::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), 0, 1);
}
