/*
 * Spreads a distributed load, described by nodes, area limits, load values and a direction, into
 * node forces and keeps it as a record of kind 1 in elemloadtab. The members are filled by
 * readcontrols from the dialog or by run from a journal line, and definition copies them into the
 * form that the checks, the force computation and the previews take. apply stores a record; the
 * plots of stored loads and control call it themselves when the index lies past the table.
 * plotmode chooses between drawing stored records (0) and drawing the input without storing it (1
 * area, 2 area with loads).
 */
#include "cpprout/loads/flast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/loads/elast.h"
#include "cpprout/loads/forcerecords.h"
#include "cpprout/loads/loadareas.h"
#include "cpprout/loads/loadplots.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/state.h"
#include "cpprout/loads/surfaceloads.h"
#include "cpprout/loads/surfloadplots.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 66;
constexpr int32_t kTemplate = 295;
// The text sizes count the terminating zero, so a journal line may give 49 characters for nodes,
// values and direction and 199 for the limits.
constexpr int32_t kShortText = 50;
constexpr int32_t kLimitsText = 200;
constexpr int32_t kIndexSize = 31;
constexpr int32_t kNoSurfaceLoad = 65791;

// The numbers each text of a surface load takes. Fewer than a text needs has the check's own
// warning (nodes, limits, values missing or wrong); more is refused naming the field.
constexpr ListCount kNodesField{"Nodes", 0, 3};
constexpr ListCount kLimitsField{"Limits", 0, 4};
constexpr ListCount kPolygonField{"Limits", 0, 16};  // up to eight points
// Indexed by distribution, so the order must stay 0 constant, 1 linear, 2 quadratic.
constexpr ListCount kValueFields[3] = {{"Constant p1", 0, 1}, {"Linearly: p1- p4", 0, 4}, {"Quadratic p1- p8", 0, 8}};
constexpr ListCount kDirectionField{"Direction vector", 3, 3};

// The warning of a failed check; false when the definition passed.
bool refused(SurfaceLoadCheck c) {
  // There is no default case: a new SurfaceLoadCheck value would be refused here without a warning
  // until it gets its own case.
  switch (c) {
    case SurfaceLoadCheck::ok: return false;
    case SurfaceLoadCheck::noloadset: warnid(63285); break;
    case SurfaceLoadCheck::nosystem: warnid(63315); break;
    case SurfaceLoadCheck::nonodes: warnid(63589); break;
    case SurfaceLoadCheck::badlimits: warnid(63590); break;
    case SurfaceLoadCheck::novalues: warnid(63591); break;
    case SurfaceLoadCheck::nodirection: warnid(65226); break;
  }
  return true;
}

// Element flags count from 1. apply calls this before the forces are computed, so a narrower
// element selection made earlier is gone afterwards.
void selectallfe() {
  StructureContainer& s = festruct;
  if (!s.hasrows()) return;
  int32_t* flags = elementflags(s);
  for (int32_t e = 1; e <= s.elemcount; ++e) flags[e] = 1;
}

// Gives n values as text for the fields and the message, with trailing blanks cut. The buffer has
// the size of the limits text, the longest field.
std::string formatted(const float* values, int32_t n) {
  char text[kLimitsText];
  formatfloats(text, sizeof text, values, n);
  std::string s = text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

CmdFlast::CmdFlast() = default;
CmdFlast::~CmdFlast() = default;

int32_t flast(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(flastcmd);
  return flastcmd->run(line, show);
}

platform::Dialog* CmdFlast::dialogwindow() const { return dialog.get(); }

// Index, range end and plot settings stay out: they say where a load is stored and how it is
// drawn, not what the load is.
SurfaceLoadDef CmdFlast::definition() const {
  SurfaceLoadDef d;
  d.surfacekind = surfacekind;
  d.limitkind = limitkind;
  d.distribution = distribution;
  d.system = system;
  d.loadset = loadset;
  d.nodes = nodes;
  d.limits = limits;
  d.values = values;
  d.direction = direction;
  d.total = total;
  return d;
}

// Runs before a journal line is read, so members whose groups the action does not carry keep their
// former values or these defaults. A vector length of 0 marks the first run; the defaults give a
// constant load of 1 in direction 0 0 1 on surface kind 3.
void CmdFlast::prepare() {
  if (elemloadtab.capacity == 0) createelemloads(10);
  index = elemloadtab.count + 1;
  index2 = 0;
  if (vectorlength == 0) {
    surfacekind = 3;
    distribution = 0;
    limitkind = 1;
    colour = 2;
    vectorlength = 1.0f;
    direction = "0 0 1";
    system = 0;
    total = 0;
    values = "1.";
    annotate = digits = 0;
  }
  writecontrols();
}

// Without a line the dialog is filled and run returns at once; its buttons then arrive through
// command. With a line one action runs, and dialog and runmode are reset on both ways out.
int32_t CmdFlast::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  prepare();
  if (line == nullptr) return 0;
  beginreplay("FlaechenLast: Verteilte Last definieren", "Surface load: Define distributed loads", show, dialogwindow());
  // The groups each action's line carries (the command table keeps no others); the counts
  // of the texts are the action's own check, typed and replayed alike (countsheld).
  JournalRecord r(line);
  const char action = r.action();
  JournalRecord::Group& settings =
      r.group(1).values(index, loadset, system, surfacekind, limitkind, distribution, total).required();
  if (action == 'd' || action == 'p' || action == 'f' || action == 'c') settings.first(1);
  if (action == 'a' || action == 'v') settings.first(6);
  if (action != 'd') r.group(2).values(colour, vectorlength, superimpose, annotate, digits);
  std::string* texts[4] = {&nodes, &limits, &values, &direction};
  const size_t sizes[4] = {kShortText, kLimitsText, kShortText, kShortText};
  // Apply and preview need all four texts, the area plot just nodes and limits (groups 3 and 4).
  // The remaining actions work on a stored record, or on the texts still held when they have to
  // apply first.
  const int32_t lists = action == 's' || action == 'v' ? 4 : action == 'a' ? 2 : 0;
  for (int32_t g = 0; g < lists; ++g) r.group(3 + g).list(*texts[g], sizes[g] - 1);
  // Cleared before the read so that a line without group 7 names one index and no range end is
  // left from prior use.
  index2 = 0;
  if (action == 'd' || action == 'p' || action == 'f') r.group(7).values(index2);
  if (!r.read()) {
    close();
    runmode = 0;
    return 0;
  }
  // The three kinds serve as array subscripts in writecontrols, so they are brought into range
  // before it runs: a surface kind of 5 goes on as 3.
  surfacekind = std::clamp(surfacekind, 0, 3);
  limitkind = std::clamp(limitkind, 0, 2);
  distribution = std::clamp(distribution, 0, 2);
  if (show) writecontrols();
  switch (action) {
    case 's': apply(); break;
    case 'p': plotstored(); break;
    case 'f': plotforces(); break;
    case 'c': control(); break;
    case 'a': plotarea(); break;
    case 'v': plotpreview(); break;
    case 'd': remove(); break;
    default: break;
  }
  close();
  runmode = 0;
  return 0;
}

bool CmdFlast::readcontrols() {
  // In a replay the members come from the line, and the controls must not overwrite them.
  if (runmode != 0) return true;
  // The index range first: a range of more numbers than the field takes reads nothing.
  if (!readindexrange(controlnumbers(indexcombo, kIndexSize), index, index2)) return false;
  surfacekind = getradioindex(surfaceradios, 4);
  limitkind = getradioindex(limitradios, 3);
  distribution = getradioindex(distributionradios, 3);
  nodes = controlnumbers(nodesedit, kShortText);
  system = getcoorsysfield(systemcombo);
  limits = controlnumbers(limitsedit, kLimitsText);
  values = controlnumbers(valuesedit, kShortText);
  total = getctlfloat(totaledit);
  direction = controlnumbers(directionedit, kShortText);
  loadset = getctlint(loadsetcombo);
  colour = getctlint(colouredit);
  vectorlength = getctlfloat(lengthedit);
  superimpose = getctlcheck(superimposecheck);
  annotate = getctlcheck(annotatecheck);
  digits = getctlint(digitsedit);
  return true;
}

void CmdFlast::writecontrols() {
  const std::vector<int32_t> used = usedforcerecords(1);
  fillcombonumbers(indexcombo, used.data(), static_cast<int32_t>(used.size()));
  setctlint(indexcombo, index);
  const std::vector<int32_t> sets = loadsetids();
  fillcombonumbers(loadsetcombo, sets.data(), static_cast<int32_t>(sets.size()));
  setctlint(loadsetcombo, loadset);
  const std::vector<int32_t> systems = coorsyschoices();
  fillcombonumbers(systemcombo, systems.data(), static_cast<int32_t>(systems.size()));
  setctlint(systemcombo, system);
  // Each radio group is cleared before one button is checked. The kinds are subscripts here, which
  // is why run and showvalues clamp them first.
  setchecks(surfaceradios, 4, 0);
  setctlcheck(surfaceradios[surfacekind], 1);
  setchecks(limitradios, 3, 0);
  setctlcheck(limitradios[limitkind], 1);
  setchecks(distributionradios, 3, 0);
  setctlcheck(distributionradios[distribution], 1);
  setctltext(nodesedit, nodes.c_str());
  setctltext(limitsedit, limits.c_str());
  setctltext(valuesedit, values.c_str());
  setctlfloat(totaledit, total);
  setctltext(directionedit, direction.c_str());
  setctlcheck(superimposecheck, superimpose);
  setctlfloat(lengthedit, vectorlength);
  setctlint(colouredit, colour);
  setctlint(digitsedit, digits);
  setctlcheck(annotatecheck, annotate);
  // The refill enables the polygon for the constant plane only, the other distributions for
  // the other surfaces, and the graphical area always.
  const bool constant = surfacekind == 3;
  enablectl(limitradios[2], constant);
  enablectl(distributionradios[1], !constant);
  enablectl(distributionradios[2], !constant);
  enablectl(areabutton, 1);
}

// Changes just the member and the enabling; limit kind, distribution and texts stay as they are.
// Unlike the refill in writecontrols, kinds 1 and 2 switch the graphical area button off.
void CmdFlast::surfacekindclicked(int32_t kind) {
  if (runmode != 0) return;
  surfacekind = kind;
  const bool constant = kind == 3, curved = kind == 1 || kind == 2;
  enablectl(limitradios[2], constant);
  enablectl(distributionradios[1], !constant);
  enablectl(distributionradios[2], !constant);
  enablectl(areabutton, !curved);
}

// The total is a parameter because apply overwrites the member with the value that
// surfaceloadforces hands back, while the line has to carry the typed one for a replay to start
// from the same input. A negative rangeend leaves group 7 out.
JournalFields CmdFlast::journalfields(char action, float typedtotal, int32_t rangeend) const {
  JournalFields fields;
  fields.action(action) << "_1 " << index << loadset << system << surfacekind << limitkind << distribution
                        << typedtotal << "_2 " << colour << vectorlength << superimpose << annotate << digits
                        << "\n _3 ";
  fields.list(intlist(nodes)) << "_4 ";
  fields.list(floatlist(limits)) << "_5 ";
  fields.list(floatlist(values)) << "_6 ";
  fields.list(floatlist(direction));
  if (rangeend >= 0) fields << "_7 " << rangeend;
  return fields;
}

// The checks run in stages: finite numbers, how many there are, the definition, the index, then
// the forces. No record is touched until forces exist, so a refusal at any stage leaves an
// existing record whole.
void CmdFlast::apply() {
  if (!readcontrols()) return;
  if (!finitefields({total, vectorlength}, {nodes, limits, values, direction}) || !countsheld(0)) return;
  SurfaceLoadDef d = definition();
  if (refused(checksurfaceload(d, 0))) return;
  ElementLoadTable& t = elemloadtab;
  if (t.capacity == 0) createelemloads(10);
  // With 5 records an index of 9 becomes 6, so the table grows by one place at a time; an index
  // below 1 takes the first free place.
  if (index > t.count + 1) index = t.count + 1;
  if (index < 1) index = firstfreeelemload();
  // 2 means a record of another kind, which is refused; 1 means a surface load is already there,
  // and it is replaced only after the question.
  switch (recordoccupation(index, 1)) {
    case 2: warnid(63606); return;
    case 1:
      if (!confirmreplace(index)) return;
      break;
    default: break;
  }
  selectallfe();
  // The forces first: the record is written only when there are some.
  const float typed = total;
  float given = typed;
  int32_t hint = 0;
  std::vector<NodeForce> forces = surfaceloadforces(d, given, hint);
  if (forces.empty()) {
    refuse(63593);
    if (hint != 0) msgid(hint);
    return;
  }
  const StructureContainer& s = festruct;
  // The forces come with node positions, while the record keeps node ids: position 4 with
  // nodeids[4] = 120 is stored as 120. A position outside 1 to nodecount is left as it came.
  for (NodeForce& f : forces) {
    const int32_t v = static_cast<int32_t>(f.nodeid);
    if (v >= 1 && v <= s.nodecount) f.nodeid = static_cast<float>(s.nodeids[static_cast<size_t>(v)]);
  }
  const SurfaceLoadRecord r = surfaceloadrecord(d);
  // Room comes first, since index may lie one past the last record and the subscripts below need
  // that place. The former content is cleared before the new words go in.
  reserveforcerecord(index);
  clearelemload(index);
  t.records[index] = r.words;
  t.values[index] = r.values;
  // The count is taken before the move below empties the list. Other methods read word 12 to see
  // whether a record has forces.
  t.records[index][12] = static_cast<int32_t>(forces.size());
  t.forcelists[index] = std::move(forces);
  total = given;
  msgidf(63588, index, t.records[index][12]);
  // With index2 at 0, drawdistribution draws this record alone.
  index2 = 0;
  drawdistribution();
  if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('s', typed));
  if (runmode == 0) writecontrols();
}

void CmdFlast::plotstored() {
  if (!readcontrols()) return;
  if (!finitefields({vectorlength})) return;
  // Kept aside because drawdistribution sets index2 to 0 before the line is written. When
  // plotdistribution had to apply instead, it returns false and the line written by apply is the
  // only one.
  const int32_t typed = index2;
  if (plotdistribution() && journalstate == JournalState::recording)
    writejournalline(kCode, journalfields('p', total, typed));
}

bool CmdFlast::plotdistribution() {
  const ElementLoadTable& t = elemloadtab;
  // A single index without forces is stored instead of plotted; apply draws it itself, hence the
  // false result. A typed range and the two previews skip this block and go straight to the
  // drawing.
  if (plotmode == 0 && index2 == 0) {
    if (index < 1) return false;
    if (index > t.count || t.records[index][12] <= 0) {
      apply();
      return false;
    }
    if (runmode == 0) showvalues();
    if (t.records[index][12] <= 0) return false;
  }
  drawdistribution();
  return true;
}

void CmdFlast::drawdistribution() {
  ElementLoadTable& t = elemloadtab;
  // Each record is drawn under its own name, such as m_fload1_3 for index 3, so plots of other
  // indices are replaced only if the lists with these prefixes are deleted first.
  if (!superimpose) {
    const char* names[3] = {"m_fload1", "m_fload2", "m_num"};
    deletelistnames(names, 3, 0);
    deletelistsprefix("m_fload1", 1, 0);
    deletelistsprefix("m_fload2", 1, 0);
    deletelistsprefix("m_num", 1, 1);
  }
  // Slots 8 to 15 are where showvalues finds up to eight load values; magnitudes up to 1e-8 count
  // as zero.
  auto zeroload = [](const std::array<float, kElemLoadValues>& v) {
    for (int32_t k = 8; k < 16; ++k)
      if (std::fabs(v[static_cast<size_t>(k)]) > 1e-8f) return false;
    return true;
  };
  char name[40];
  if (plotmode != 0) {
    // The temporary record of the input, under the next index; the table stays as it is.
    SurfaceLoadRecord temporary = surfaceloadrecord(definition());
    // An area can be plotted before any value is typed: the unit value goes into the temporary
    // record and leaves the values member alone.
    if (zeroload(temporary.values)) temporary.values[8] = 1.0f;
    std::snprintf(name, sizeof name, "m_fload1_%d", t.count + 1);
    plotsurfaceload(temporary.words, temporary.values, name, colour, vectorlength, 0, plotmode);
    return;
  }
  // With index 3 and no range end the loop runs from 3 to 3. A range of 4 to 9 in a table of 6
  // draws 4 to 6, and records of other kinds are passed over.
  if (index2 < index) index2 = index;
  for (int32_t r = std::max(index, 1); r <= std::min(index2, t.count); ++r) {
    if (t.records[r][11] != 1) continue;
    // An area without loads still plots: as a unit load.
    if (zeroload(t.values[r])) {
      t.values[r][8] = 1.0f;
      if (r == index) {
        values = "1.0";
        if (runmode == 0) setctltext(valuesedit, values.c_str());
      }
    }
    std::snprintf(name, sizeof name, "m_fload1_%d", r);
    plotsurfaceload(t.records[r], t.values[r], name, colour, vectorlength, 0, 0);
  }
  index2 = 0;
}

// For an index past the table apply runs first and writes its own line; the 'f' line follows if
// forces were drawn.
void CmdFlast::plotforces() {
  if (!readcontrols()) return;
  if (!finitefields({vectorlength})) return;
  const ElementLoadTable& t = elemloadtab;
  if (index < 1) return;
  // The range as typed; an index stored here first is plotted alone.
  int32_t typed = index2;
  if (index > t.count) {
    apply();
    typed = 0;
  } else if (runmode == 0) {
    showvalues();
  }
  if (index2 <= index) index2 = index;
  const bool drawn =
      plotloadforces(index, index2, vectorlength > 0 ? vectorlength : 1.0f, colour, superimpose, annotate ? digits : -1);
  index2 = 0;
  if (drawn && journalstate == JournalState::recording) writejournalline(kCode, journalfields('f', total, typed));
}

// mode takes the values of plotmode: 0 for Apply, 1 for the area, 2 for the preview. The allowance
// for the limits depends on the limit kind: a polygon of eight points needs 16 numbers, the other
// kinds at most 4. The distribution is clamped because it is a subscript here.
bool CmdFlast::countsheld(int32_t mode) const {
  if (!listcount(nodes, kNodesField)) return false;
  if (!listcount(limits, limitkind == 2 ? kPolygonField : kLimitsField)) return false;
  // The area alone needs no values and no direction.
  if (mode == 1) return true;
  return listcount(values, kValueFields[std::clamp(distribution, 0, 2)]) && listcount(direction, kDirectionField);
}

void CmdFlast::plotarea() {
  if (!readcontrols()) return;
  if (!finitefields({vectorlength}, {nodes, limits})) return;
  // plotmode has to be set before the check and the drawing and be 0 again on leaving; otherwise a
  // later plot would draw the input in place of the stored record. The steps therefore sit in one
  // expression, with no return in between.
  plotmode = 1;
  const bool drawn = countsheld(plotmode) && !refused(checksurfaceload(definition(), plotmode)) && plotdistribution();
  plotmode = 0;
  if (drawn && journalstate == JournalState::recording) writejournalline(kCode, journalfields('a', total));
}

void CmdFlast::plotpreview() {
  if (!readcontrols()) return;
  if (!finitefields({vectorlength}, {nodes, limits, values, direction})) return;
  // Unlike the area plot, mode 2 also checks the number of values and the direction.
  plotmode = 2;
  const bool drawn = countsheld(plotmode) && !refused(checksurfaceload(definition(), plotmode)) && plotdistribution();
  plotmode = 0;
  if (drawn && journalstate == JournalState::recording) writejournalline(kCode, journalfields('v', total));
}

// Kinds, system, direction and load set stay for the next load. writecontrols also brings a
// changed index into the dialog, which newindex relies on.
void CmdFlast::cleartexts() {
  nodes.clear();
  limits.clear();
  values.clear();
  total = 0;
  if (runmode == 0) writecontrols();
}

// Unpacks a record into the members. Words: 0 load set, 1 surface kind, 2 to 4 nodes, 5 limit
// kind, 6 distribution, 7 system, 8 number of polygon coordinates. Values: 0 to 3 limits, 4 total,
// 5 to 7 direction, from 8 on the loads. The controls are read first because the typed index
// decides which record is meant, and so that the final writecontrols puts the typed plot settings
// back unchanged.
void CmdFlast::showvalues() {
  if (runmode != 0) return;
  if (!readcontrols()) return;
  const ElementLoadTable& t = elemloadtab;
  if (index < 1 || index > t.count || t.records[index][11] != 1) {
    cleartexts();
    return;
  }
  const ElementLoad& rec = t.records[index];
  const auto& v = t.values[index];
  loadset = rec[0];
  surfacekind = std::clamp(rec[1], 0, 3);
  char text[kShortText];
  formatints(text, sizeof text, rec.data() + 2, 3);
  nodes = text;
  while (!nodes.empty() && nodes.back() == ' ') nodes.pop_back();
  limitkind = std::clamp(rec[5], 0, 2);
  distribution = std::clamp(rec[6], 0, 2);
  system = rec[7];
  // Polygon coordinates start at slot 9, right behind the single constant value in slot 8: five
  // points have 10 in word 8 and take slots 9 to 18. The dialog offers surface kind 3 no other
  // distribution, so the slots of p2 to p8 are free for them.
  if (surfacekind == 3 && limitkind == 2)
    limits = formatted(v.data() + 9, std::clamp(rec[8], 0, 16));
  else
    limits = formatted(v.data(), 4);
  total = v[4];
  direction = formatted(v.data() + 5, 3);
  // One, four or eight values, matching the upper counts in kValueFields, so the text shown passes
  // the count check of the next Apply.
  values = formatted(v.data() + 8, distribution == 0 ? 1 : distribution == 1 ? 4 : 8);
  writecontrols();
}

void CmdFlast::newindex() {
  if (runmode != 0) return;
  index = firstfreeelemload();
  index2 = 0;
  cleartexts();
}

void CmdFlast::remove() {
  if (!readcontrols()) return;
  const ElementLoadTable& t = elemloadtab;
  // Only the start of the range is tested here; deleteforcerecords gets the range end and kind 1.
  if (index < 1 || index > t.count || t.records[index][11] != 1) {
    refuse(kNoSurfaceLoad, index);
    return;
  }
  // A replayed line is the answer the session gave.
  if (runmode == 0 && !confirmed(63587)) return;
  // The line is written while index and texts still describe the deleted load; newindex then
  // replaces them in the dialog and does nothing in a replay.
  if (deleteforcerecords(index, index2, 1) > 0) {
    if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('d', total, index2));
  }
  index2 = 0;
  newindex();
}

// An index without forces is applied first, with its own journal line. If there is no resultant
// after that, neither arrow, message nor 'c' line follows.
void CmdFlast::control() {
  if (!readcontrols()) return;
  if (!finitefields({vectorlength})) return;
  const ElementLoadTable& t = elemloadtab;
  if (index < 1) return;
  if (index > t.count || t.records[index][12] <= 0) {
    apply();
  } else if (runmode == 0) {
    showvalues();
  }
  SurfaceLoadResultant r;
  if (!surfaceloadresultant(index, r)) return;
  plotresultantarrow(r.point, r.vector, vectorlength > 0 ? vectorlength : 1.0f);
  const float f[3] = {static_cast<float>(r.force[0]), static_cast<float>(r.force[1]), static_cast<float>(r.force[2])};
  char where[100];
  std::snprintf(where, sizeof where, "  x = %.2f  y = %.2f", r.x, r.y);
  msgtext((loadtext(63601) + " " + formatted(f, 3) + where).c_str());
  if (journalstate == JournalState::recording) writejournalline(kCode, journalfields('c', total));
}

void CmdFlast::picksystemnodes() {
  if (runmode != 0) return;
  msgid(63527);
  // Fewer than three picks keep the old text. The picks are node positions, but the field takes
  // node ids, so they are translated through nodeids.
  int32_t picked[4] = {};
  if (picknodes(2, picked, 3, nullptr) < 3) return;
  const StructureContainer& s = festruct;
  char text[kShortText];
  std::snprintf(text, sizeof text, "%d %d %d", s.nodeids[static_cast<size_t>(picked[0])],
                s.nodeids[static_cast<size_t>(picked[1])], s.nodeids[static_cast<size_t>(picked[2])]);
  nodes = text;
  setctltext(nodesedit, nodes.c_str());
}

void CmdFlast::pickarea() {
  if (runmode != 0) return;
  if (!readcontrols()) return;
  int32_t sys[3] = {0, 0, 0};
  // The field holds ids; feidstoindices turns sys into positions in place, as coord below needs
  // them.
  if (parseints(nodes.c_str(), sys, 3) < 3 || feidstoindices(sys, 3) != 3) {
    msgid(63589);
    return;
  }
  // In both arrays the first point starts at slot 3. Eight picked points fill slots 3 to 26 of the
  // 30, so a higher limit needs larger arrays.
  float plane[12] = {};
  for (int32_t k = 0; k < 3; ++k) std::copy(festruct.coord(sys[k]), festruct.coord(sys[k]) + 3, plane + 3 + 3 * k);
  msgid(63602);
  const bool polygon = limitkind == 2 && surfacekind == 3;
  float picked[3 * 10] = {};
  const int32_t n = pickplanepoints(plane, picked, polygon ? 8 : 2);
  if (n < 2) return;
  if (polygon) {
    float relative[2 * 10] = {};
    const int32_t m = pickedpolygonplane(plane + 3, picked + 3, n, relative);
    limits.clear();
    // Takes the first m - 1 pairs: m = 5 gives four points, that is eight numbers, each rounded to
    // two decimals.
    for (int32_t k = 0; k + 1 < m; ++k) {
      char pair[40];
      std::snprintf(pair, sizeof pair, "%.2f %.2f  ", relative[2 * k], relative[2 * k + 1]);
      limits += pair;
    }
    // The controls must be written before plotarea, which reads them again and would otherwise
    // bring back the old limits. The same order holds for the rectangle below.
    writecontrols();
    if (m > 0) plotarea();
    return;
  }
  float rect[4];
  int32_t ok = 0;
  // Kinds 0 and 3 take the rectangle in a plane, kind 1 in a section that needs a coordinate
  // system other than 0. For kind 2 ok stays 0 and the limits remain unchanged.
  if (surfacekind == 0 || surfacekind == 3) {
    ok = pickedrectangleplane(plane + 3, picked + 3, rect);
  } else if (surfacekind == 1) {
    if (system == 0) {
      msgid(63315);
      return;
    }
    ok = pickedrectanglesection(sys, picked + 3, rect, system);
  }
  if (!ok) return;
  char text[100];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f %.2f", rect[0], rect[1], rect[2], rect[3]);
  limits = text;
  // The limits are now four numbers, so the limit kind has to follow. With superimpose off, the
  // new area replaces the earlier distribution plots.
  limitkind = 1;
  superimpose = 0;
  writecontrols();
  plotarea();
}

// Apply, close and help work in any runmode; the other buttons are passed over during a replay,
// where run calls the methods directly.
void CmdFlast::command(int32_t id) {
  switch (id) {
    case 1: apply(); return;
    case 2: close(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  if (runmode != 0) return;
  switch (id) {
    case 1351: surfacekindclicked(0); break;
    case 1002: surfacekindclicked(1); break;
    case 1288: surfacekindclicked(2); break;
    case 1854: surfacekindclicked(3); break;
    case 1017: picksystemnodes(); break;
    case 1847: pickarea(); break;
    case 1864: plotarea(); break;
    case 1865: plotpreview(); break;
    case 1368: newindex(); break;
    case 1803: showvalues(); break;
    case 1140: plotstored(); break;
    case 1853: plotforces(); break;
    case 1057: remove(); break;
    case 1863: control(); break;
    default: break;
  }
}

// Needs the mode of the run that is ending, so run resets runmode only after this call.
void CmdFlast::close() { closecommanddialog(dialogwindow(), runmode, 1); }
