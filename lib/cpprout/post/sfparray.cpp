// The ArrayPlot page of the scalar-field sheet (page 369, dialog 312): array data of rows x
// columns values taken from an element patch, picked node sequences, a file or result data
// sets, drawn as a 3D picture (lines, a coloured surface or iso lines over a rectangle) or
// as a 2D chart of curves, in the array view of its own.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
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
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/arraychart.h"
#include "cpprout/post/arraygrid.h"
#include "cpprout/post/arrayview.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/resultreport.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/pickloop.h"

namespace {

constexpr int32_t kPage = 369;
// What the lists take, typed or replayed: the size of the 3D picture (a missing one takes
// its default), the range the values can only widen, the load-case range (none is said as
// such) and the rows of result data sets (a list, or first, -last, step).
constexpr ListCount kBLHField{"B L H", 0, 3};
constexpr ListCount kZRangeField{"ZMin ZMax", 0, 2};
constexpr ListCount kLoadIdsField{"Load case IDs", 0, 2};
constexpr ListCount kNodesField{"Nodes", 0, 50};
// The most node positions a line of picked sequences holds: every sequence as long as the
// longest array.
constexpr int32_t kMostPositions = kArrayMaxSize * kArrayMaxSize;
const char* const kArrayLists[3] = {"m_arrayview", "textgr_-10", "textgr_-11"};

bool arraylist(const char* name) {
  for (const char* n : kArrayLists)
    if (std::strcmp(name, n) == 0) return true;
  return false;
}

// "%.Nf - %.Nf" with N decimals.
std::string rangetext(float a, float b, int32_t decimals) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.*f - %.*f", decimals, static_cast<double>(a), decimals, static_cast<double>(b));
  return buf;
}

// Decimals of the drawn range's labels.
int32_t labeldecimals(float zmin, float zmax) {
  const float a = std::max(std::fabs(zmin), std::fabs(zmax));
  if (a >= 1000) return 0;
  if (a >= 100) return 1;
  if (a >= 0.001f) return 2;
  return 6;
}

// The load-case range of a load IDs text (one number a: a..a); false without a number.
bool loadidrange(const std::string& text, int32_t& lo, int32_t& hi) {
  int32_t v[30] = {};
  const int32_t n = parseints(text.c_str(), v, 30);
  if (n < 1) return false;
  lo = v[0];
  hi = n >= 2 ? v[1] : v[0];
  return true;
}

// The buttons that work on the structure view: "QV on" of the view sheet's camera and
// rotation pages and "Plot" of the structure plot dialog.
void structureviewbuttons(int32_t enable) {
  if (viewcmd) {
    if (viewcmd->camera) enablectl(viewcmd->camera->qvbutton, enable);
    if (viewcmd->rotation) enablectl(viewcmd->rotation->qvbutton, enable);
  }
  if (plotstructcmd) enablectl(plotstructcmd->plotbutton, enable);
}

// A number list as the journal holds it: blanks and commas become single commas.
std::string normalisedlist(const std::string& text) {
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  normalizelist(buf.data());
  return buf.data();
}

}  // namespace

ScalarPageArray* CmdScalarfield::arraypage() const { return dynamic_cast<ScalarPageArray*>(page(kPage)); }

bool ScalarPageArray::replaying() const { return playing() || runmode != 0; }

void ScalarPageArray::fail(int32_t id) {
  if (replaying()) reportfailure(id, "");
  else msgid(id);
}

void ScalarPageArray::init() {
  if (!data.empty()) return;
  enablectl(switchbutton, 0);
  source = kind = m = rows = columns = correct = 0;
  writecontrols();
}

void ScalarPageArray::activate() {
  if (!data.empty()) {
    if (!viewshown) switchlayer();
    enablectl(switchbutton, 1);
  }
  init();
}

void ScalarPageArray::deactivate() {
  if (playing()) return;
  if (viewshown) switchlayer();
  if (!data.empty()) return;
  enablectl(switchbutton, 0);
  writepageline(kPage, "$k ");
}

void ScalarPageArray::readcontrols() {
  if (playing() || runmode != 0 || sourcebuttons[0] == nullptr) return;
  source = std::max(getradioindex(sourcebuttons, 4), 0);
  kind = std::max(getradioindex(kindbuttons, 7), 0);
  m = getctlint(medit);
  correct = getctlcheck(correctcheck);
  blhtext = getctlnumbers(blhedit, 30);
  colourtext = getctlnumbers(colouredit, 60);
  indicestext = getctlnumbers(indicesedit, 80);
  zrangetext = getctlnumbers(zrangeedit, 25);
  loadidstext = getctlnumbers(loadidsedit, 30);
  nodestext = getctlnumbers(nodesedit, 120);
}

void ScalarPageArray::writecontrols() {
  if (sourcebuttons[0] == nullptr) return;
  for (int32_t k = 0; k < 4; ++k) setctlcheck(sourcebuttons[k], k == source ? 1 : 0);
  for (int32_t k = 0; k < 7; ++k) setctlcheck(kindbuttons[k], k == kind ? 1 : 0);
  setctlint(medit, m);
  setctlcheck(correctcheck, correct);
  setctltext(colouredit, colourtext.c_str());
  setctltext(indicesedit, indicestext.c_str());
  setctltext(zrangeedit, zrangetext.c_str());
  setctltext(blhedit, blhtext.c_str());
}

bool ScalarPageArray::allocdata() {
  freedata(false);
  if (rows < 1 || rows > kArrayMaxSize || columns < 1 || columns > kArrayMaxSize) {
    fail(63689);
    return false;
  }
  data.rows = rows;
  data.columns = columns;
  data.values.assign(static_cast<size_t>(rows) * columns, 0.0f);
  return true;
}

void ScalarPageArray::freedata(bool journal) {
  if (data.empty()) return;
  data = ArrayData();
  deletetext(-10, 0);
  deletetext(-11, 1);
  if (journal) writepageline(kPage, "$f ");
}

void ScalarPageArray::getdata() {
  readcontrols();
  // The lists of result data sets hold what their fields take, typed or replayed.
  if (source == 3 && (!listcount(loadidstext, kLoadIdsField) || !listcount(nodestext, kNodesField))) return;
  if (!replaying()) filename.clear();
  rows = columns = 0;
  if (source == 2) {
    if (!replaying()) {
      char path[256] = {};
      filedialog(path, 0, 0);
      filename = path;
    }
    if (filename.empty()) return;
  } else if (nodefield.empty()) {
    fail(63438);
    return;
  }
  if (viewshown && source != 2) switchlayer();
  switch (source) {
    case 0: fromelements(); break;
    case 1: fromsequences(); break;
    case 2: readfile(); break;
    default: fromloadcases(); break;
  }
  if (rows == 0 || columns == 0 || data.empty()) {
    rows = columns = 0;
    fail(63693);
  }
  char size[40];
  std::snprintf(size, sizeof size, "%d x %d", rows, columns);
  setctltext(sizelabel, size);
  showdatarange();
}

void ScalarPageArray::showdatarange() {
  if (rows == 0 || data.empty()) {
    setctltext(rangelabel, "");
    classbounds[0] = 1e10f;
    classbounds[1] = -1e10f;
    return;
  }
  float lo = 0, hi = 0;
  arrayrange(data, lo, hi);
  setctltext(rangelabel, rangetext(lo, hi, arrayrangedecimals(lo, hi)).c_str());
  msgid(63695);
  classbounds[0] = lo;
  classbounds[1] = hi;
}

void ScalarPageArray::fromelements() {
  // The node field belongs to the FE structure: a patch of the macro structure would index
  // it with macro node numbers.
  if (!fecurrent()) {
    fail(63688);
    return;
  }
  StructureContainer& s = festruct;
  deletelistsprefix("m_arrayview", 1, 1);
  // A replay finds the elements as the replayed lines of the selection left them.
  if (!replaying()) {
    msgid(63677);
    selectelemnested(scalarsheetwindow());
  }
  std::vector<GridQuad> quads;
  const int32_t refused = collectpatchquads(s, quads);
  if (refused != 0) {
    fail(refused);
    return;
  }
  if (quads.empty()) return;
  std::vector<int32_t> use;
  std::array<int32_t, 4> histogram{};
  if (!patchusecounts(quads, s.nodecount, use, histogram)) return;
  // The corners: picked, or in a replay those of the line.
  int32_t picked[2] = {corners[0], corners[1]};
  if (!replaying()) {
    msgid(63678);
    std::vector<int32_t> mask(use.size(), 0);
    for (size_t n = 1; n < use.size(); ++n) mask[n] = use[n] == 1 ? 1 : 0;
    if (picknodes(2, picked, 2, mask.data()) < 2) picked[0] = picked[1] = 0;
  }
  if (picked[0] < 1 || picked[1] < 1 || picked[0] > s.nodecount || picked[1] > s.nodecount) {
    fail(63684);
    return;
  }
  if (picked[0] < 1 || picked[1] < 1 || use[static_cast<size_t>(picked[0])] != 1 ||
      use[static_cast<size_t>(picked[1])] != 1)
    return;
  orientpatch(s.coords.data(), quads, use, picked[0], picked[1]);
  int32_t c = 0, r = 0;
  const std::vector<int32_t> table = quadgridrows(s.coords.data(), quads, histogram, use, picked[0], picked[1], c, r);
  if (table.empty()) {
    fail(63685);
    return;
  }
  rows = r;
  columns = c;
  if (!allocdata()) {
    rows = columns = 0;
    return;
  }
  for (int32_t i = 0; i < r * c; ++i) {
    const int32_t node = table[static_cast<size_t>(i)];
    if (node < 0 || node > s.nodecount || static_cast<size_t>(node) >= nodefield.size()) {
      fail(63681);
      freedata();
      rows = columns = 0;
      return;
    }
    data.values[static_cast<size_t>(i)] = nodefield[static_cast<size_t>(node)];
  }
  // The outline of the patch: the base row, the last column, the last row backwards and
  // the first column backwards.
  std::vector<int32_t> loop;
  for (int32_t j = 0; j < c; ++j) loop.push_back(table[static_cast<size_t>(j)]);
  for (int32_t i = 1; i < r; ++i) loop.push_back(table[static_cast<size_t>(i * c + c - 1)]);
  for (int32_t j = c - 2; j >= 0; --j) loop.push_back(table[static_cast<size_t>((r - 1) * c + j)]);
  for (int32_t i = r - 2; i >= 0; --i) loop.push_back(table[static_cast<size_t>(i * c)]);
  plotnodepolyline(s.coords.data(), loop.data(), static_cast<int32_t>(loop.size()) - 1, 2, 3, 3, "m_arrayview");
  writepageline(kPage, JournalFields("$e _7 ") << source << picked[0] << picked[1]);
}

namespace {
// The line through the nodes of sequence r (count nodes, count - 1 segments), each in a
// list of its own.
void plotsequence(const StructureContainer& s, const int32_t* nodes, int32_t count, int32_t r) {
  plotnodepolyline(s.coords.data(), nodes, count - 1, 2, 3, 3, ("m_arrayview" + std::to_string(r)).c_str());
}
}  // namespace

void ScalarPageArray::fromsequences() {
  deletelistsprefix("m_arrayview", 1, 1);
  readcontrols();
  if (!fecurrent()) {
    fail(63688);
    return;
  }
  StructureContainer& s = festruct;
  // Pickable: the corner nodes of the selected elements (all elements when none is).
  std::vector<int32_t> mask(static_cast<size_t>(s.nodecount) + 1, 0);
  bool any = false;
  for (int32_t e = 1; e <= s.elemcount; ++e) any = any || s.elemselect[static_cast<size_t>(e)] > 0;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (!any) s.elemselect[static_cast<size_t>(e)] = 1;
    if (s.elemselect[static_cast<size_t>(e)] <= 0) continue;
    const int32_t* row = s.row(e);
    const int32_t family = (row[1] / 10) % 10;
    const int32_t f = family == 3 && row[1] > 50 ? 4 : family;
    for (int32_t k = 0; k < f && 4 + k < s.rowwidth; ++k)
      if (row[4 + k] >= 1 && row[4 + k] <= s.nodecount) mask[static_cast<size_t>(row[4 + k])] = 1;
  }
  rows = m;
  if (m <= 0) {
    rows = 0;
    fail(63687);
    return;
  }
  if (m > kArrayMaxSize) {
    rows = 0;
    fail(63689);
    return;
  }
  std::vector<int32_t> table;
  int32_t wrong = 0;
  // A replayed line holds the node positions of every sequence as the session picked them.
  const bool given = runmode != 0;
  if (given) {
    const size_t count = replayednodes.size();
    if (count < 2 * static_cast<size_t>(m) || count % static_cast<size_t>(m) != 0 ||
        std::any_of(replayednodes.begin(), replayednodes.end(), [&s](int32_t n) { return n < 1 || n > s.nodecount; })) {
      rows = columns = 0;
      fail(63681);
      return;
    }
    columns = static_cast<int32_t>(count / static_cast<size_t>(m));
  }
  for (int32_t r = 0; r < m; ++r) {
    if (given) {
      const auto first = replayednodes.begin() + static_cast<std::ptrdiff_t>(r) * columns;
      table.insert(table.end(), first, first + columns);
      plotsequence(s, &*first, columns, r);
      continue;
    }
    msgid(63679);
    const int32_t capacity = r == 0 ? s.nodecount : columns;
    std::vector<int32_t> picked(static_cast<size_t>(std::max(capacity, 1)) + 1, 0);
    const int32_t n = picknodes(2, picked.data(), capacity, mask.data());
    if (r == 0) {
      if (n < 2) {
        rows = columns = 0;
        return;
      }
      columns = n;
    } else if (n < columns) {
      msgid(63686);
      if (++wrong == 2) {
        rows = columns = 0;
        return;
      }
      --r;
      continue;
    }
    wrong = 0;
    std::vector<int32_t> seq(picked.begin(), picked.begin() + columns);
    if (correct) seq = nearestchain(s.coords.data(), seq);
    table.insert(table.end(), seq.begin(), seq.end());
    plotsequence(s, seq.data(), columns, r);
  }
  if (!allocdata()) {
    rows = columns = 0;
    return;
  }
  for (size_t i = 0; i < table.size(); ++i) {
    const int32_t node = table[i];
    if (node < 0 || static_cast<size_t>(node) >= nodefield.size()) {
      fail(63681);
      freedata();
      rows = columns = 0;
      return;
    }
    data.values[i] = nodefield[static_cast<size_t>(node)];
  }
  // The picked positions stand in the line, on continuation lines as they grow.
  if (journalstate == JournalState::recording) {
    JournalFields fields("$n _1 1 ");
    fields << kind << m << columns << rows << correct << "_8";
    for (size_t i = 0; i < table.size(); ++i) {
      if (i % 40 == 0) fields << "\n ";
      fields << table[i];
    }
    writepageline(kPage, fields);
  }
}

void ScalarPageArray::journalplot() const {
  JournalFields fields("$p _1 ");
  fields << source << kind << m << columns << rows << correct << "_2 ";
  fields.list(intlist(colourtext)) << "_3 ";
  fields.list(intlist(indicestext)) << "_4 ";
  fields.list(floatlist(zrangetext)) << "_5 ";
  writepageline(kPage, fields.list(floatlist(blhtext)));
}

void ScalarPageArray::readfile() {
  ArrayData read;
  FileNumberFault fault;
  const FileResult result = readarrayfile(filename, read, &fault);
  if (result == FileResult::cannotopen) {
    // Named with the reason, as every result file is (errno is the open's: nothing ran since).
    const std::string shown = resultopenfailure(filename, errno);
    if (replaying()) noterunfailure(shown);
    return;
  }
  if (result == FileResult::notregular) {
    reportfilefailure(filename, FileResult::notregular, 0);
    return;
  }
  if (result == FileResult::wrongkind && fault.why == NumberScan::ok) {
    fail(63680);
    return;
  }
  if (result != FileResult::ok) {
    deletelistsprefix("m_arrayview", 1, 1);
    freedata();
    // A word that is no number is named with its line; other damage is said plainly.
    if (fault.why == NumberScan::ok) fail(63470);
    else if (replaying()) refusefilenumber(filename, fault.line, fault.word, fault.why);
    else msgtext(filenumbertext(filename, fault.line, fault.word, fault.why).c_str());
    return;
  }
  // Written once the file is read: a refused read leaves no line and the picture as it was.
  if (journalstate == JournalState::recording)
    writepageline(kPage, (JournalFields("$d _1 ") << source << kind << m << "0 0 " << correct << "_6 ").name(filename));
  deletelistsprefix("m_arrayview", 1, 1);
  rows = read.rows;
  columns = read.columns;
  if (!allocdata()) {
    rows = columns = 0;
    return;
  }
  data = std::move(read);
}

void ScalarPageArray::fromloadcases() {
  if (poststore.setcount() == 0) return;
  readcontrols();
  rows = columns = 0;
  int32_t lo = 0, hi = 0;
  if (!loadidrange(loadidstext, lo, hi)) {
    fail(63694);
    return;
  }
  // The sets and entries chosen stand in the line, so that a replay takes the same data; a
  // refused range leaves no line.
  JournalFields fields("$l _1 ");
  (fields << source << kind << m << "0 0 " << correct << "_2 ").list(intlist(loadidstext)) << "_3 ";
  writepageline(kPage, fields.list(intlist(nodestext)));
  int32_t deciding = -1;
  std::vector<int32_t> sets;
  for (int32_t k = 0; k < poststore.setcount(); ++k) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(k)];
    if (set.loadcase < lo || set.loadcase > hi) continue;
    if (deciding < 0) {
      if (set.kind != 0 && set.kind != 2) {
        msgid(63692);
        continue;
      }
      deciding = set.kind;
    }
    if (set.kind == deciding) sets.push_back(k);
  }
  if (deciding < 0) return;
  const int32_t limit = deciding == 0 ? festruct.nodecount : festruct.elemcount;
  int32_t v[50] = {};
  const int32_t n = parseints(nodestext.c_str(), v, 50);
  std::vector<int32_t> entries;
  if (n >= 2 && v[1] < 0) {
    const int64_t start = v[0] <= 0 ? 1 : v[0];
    const int64_t end = std::min<int64_t>(-static_cast<int64_t>(v[1]), limit);
    const int64_t step = n >= 3 && v[2] > 0 ? v[2] : 1;
    for (int64_t e = start; e <= end && entries.size() < static_cast<size_t>(kArrayMaxSize) + 1; e += step)
      entries.push_back(static_cast<int32_t>(e));
  } else {
    for (int32_t k = 0; k < n; ++k)
      if (v[k] >= 1 && v[k] <= limit) entries.push_back(v[k]);
  }
  rows = static_cast<int32_t>(entries.size());
  columns = static_cast<int32_t>(sets.size());
  if (rows <= 0 || columns <= 0) {
    rows = columns = 0;
    return;
  }
  if (!allocdata()) {
    rows = columns = 0;
    return;
  }
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c)
      data.at(r, c) = poststore.sets[static_cast<size_t>(sets[static_cast<size_t>(c)])].value(entries[static_cast<size_t>(r)], 0);
}

void ScalarPageArray::switchlayer() {
  if (!viewshown) {
    // The array view's camera starts as the window's first one did.
    if (arrayplotview.zoom == 0) setviewstartvalues(arrayplotview);
    currentview = &arrayplotview;
    hiddenlists.assign(kListSlots, 0);
    bool array = false;
    for (int32_t k = 0; k < kListSlots; ++k) {
      DisplayListEntry& e = glnames[k];
      if (e.name[0] == '\0') continue;
      if (std::strcmp(e.name, "m_arrayview") == 0) array = true;
      if (e.state == 0 && std::strncmp(e.name, "textgr_", 7) != 0 && std::strcmp(e.name, "m_palette") != 0 &&
          std::strcmp(e.name, "dlgbox_text") != 0) {
        hiddenlists[static_cast<size_t>(k)] = 1;
        e.state = 1;
      }
    }
    if (array)
      for (DisplayListEntry& e : glnames)
        if (arraylist(e.name)) e.state = 0;
  } else {
    currentview = &mainview;
    for (int32_t k = 0; k < kListSlots; ++k) {
      DisplayListEntry& e = glnames[k];
      if (static_cast<size_t>(k) < hiddenlists.size() && hiddenlists[static_cast<size_t>(k)] && e.state == 1) e.state = 0;
      if (arraylist(e.name)) e.state = 1;
    }
  }
  viewshown = 1 - viewshown;
  arrayviewshown = viewshown;
  if (currentview->projection == 2) parallelview(-1);
  else perspective(-1);
  redraw();
  structureviewbuttons(viewshown == 0);
}

void ScalarPageArray::plot() {
  readcontrols();
  if (!listcount(zrangetext, kZRangeField) || !listcount(blhtext, kBLHField)) return;
  const bool chart = kind == kArrayXZPlot || kind == kArrayYZPlot;
  // What is refused is refused before the picture changes, and leaves no line.
  if (data.empty()) {
    fail(63691);
    return;
  }
  // Data held from before a Get Data that made none are not plotted.
  if (rows != data.rows || columns != data.columns || (!chart && (rows < 2 || columns < 2))) {
    fail(63689);
    return;
  }
  deletetext(-10, 0);
  deletetext(-11, 0);
  deletelistnames(kArrayLists, 3, 0);
  // The texts stand in the line as number lists, and the page keeps them so.
  if (journalstate == JournalState::recording)
    for (std::string* t : {&colourtext, &indicestext, &zrangetext, &blhtext}) *t = normalisedlist(*t);
  if (chart) {
    if (!viewshown) switchlayer();
    arrayplotkind = kind;
    arraychart(data, indicestext, colourtext, kind == kArrayYZPlot ? 1 : 0, zrangetext, blhtext);
    enablectl(switchbutton, 1);
    journalplot();
    return;
  }
  float range[2] = {};
  if (!arrayview3d(data, blhtext, kind, indicestext, zrangetext, range)) {
    // A flat array (even after the z-range) has no picture.
    fail(63690);
    return;
  }
  journalplot();
  if (!viewshown) switchlayer();
  arrayplotkind = kind;
  currentview = &arrayplotview;
  const PlotParams keep = plotparams;
  StructureContainer& s = scratchstruct;
  plotparams.structtype = 3;
  plotparams.elemcount = s.elemcount;
  plotparams.plotted.assign(static_cast<size_t>(s.elemcount) + 1, 1);
  plotparams.samepicture = 1;
  plotparams.linestyle = 0;
  plotparams.nosmoothing = 0;
  plotparams.shrink = 1.0f;
  setplotlistname(plotparams, "m_arrayview");
  plotparams.elemlayer = 0;
  currentview->projection = 1;
  boxselected(s);
  perspective(0);
  const int32_t decimals = labeldecimals(range[0], range[1]);
  char text[64];
  float at[3];
  for (int32_t k = 0; k < 2; ++k) {
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(range[k]));
    const float* p = s.coord(k == 0 ? 3 : 7);
    at[0] = p[0];
    at[1] = p[1] + 0.05f;
    at[2] = p[2];
    addtext(-10 - k, 1, at, 1, text, 1);
    plottext(-10 - k, 0);
  }
  if (kind == kArraySurface) {
    int32_t c = 0;
    const int32_t n = parseints(colourtext.c_str(), &c, 1);
    if (n < 1 || c < 1 || c > 255) c = 2;
    plotparams.style = kStyleSurfaces;
    plotparams.colormode = kColorIndex;
    plotparams.colorindex = c;
    plotparams.edgeangle = 0;
    plotstructure();
  } else if (kind == kArrayIsoLines) {
    const int32_t keepkind = scalarstate.plotkind, keepangle = plotparams.edgeangle;
    if (replaying()) {
      scalarstate.plotkind = 2;
      plotparams.edgeangle = 30;
    }
    arrayisolines(data);
    scalarstate.plotkind = keepkind;
    plotparams.edgeangle = keepangle;
  } else {
    plotparams.style = kStyleEdges;
    plotparams.colormode = kColorFromLayer;
    plotparams.colorindex = 1;
    plotparams.linewidth = std::max(plotparams.linewidth, 2);
    plotparams.edgeangle = 0;
    plotstructure();
  }
  viewshown = 1;
  arrayviewshown = 1;
  plotparams = keep;
  enablectl(switchbutton, 1);
  structureviewbuttons(0);
}

void ScalarPageArray::selectnodes() {
  readcontrols();
  if (!listcount(loadidstext, kLoadIdsField)) return;
  int32_t lo = 0, hi = 0;
  if (!loadidrange(loadidstext, lo, hi)) {
    fail(63694);
    return;
  }
  int32_t setkind = -1;
  for (const ResultSet& set : poststore.sets)
    if (set.loadcase >= lo && set.loadcase <= hi) {
      setkind = set.kind;
      break;
    }
  if (setkind < 0) return;
  if (setkind != 0 && setkind != 2) {
    fail(63692);
    return;
  }
  const bool back = viewshown != 0;
  if (back) switchlayer();
  StructureContainer& s = festruct;
  std::vector<int32_t> list;
  if (setkind == 2) {
    std::vector<int32_t> flags(static_cast<size_t>(s.elemcount) + 1, 0);
    pickelements(s, flags.data(), 0);
    for (int32_t e = 1; e <= s.elemcount; ++e)
      if (flags[static_cast<size_t>(e)] > 0) list.push_back(e);
  } else {
    std::vector<int32_t> picked(static_cast<size_t>(s.nodecount) + 1, 0);
    const int32_t n = picknodes(2, picked.data(), s.nodecount, nullptr);
    for (int32_t k = 0; k < n; ++k) list.push_back(picked[static_cast<size_t>(k)]);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  char text[200] = {};
  formatints(text, sizeof text, list.data(), static_cast<int32_t>(list.size()));
  nodestext = text;
  setctltext(nodesedit, text);
  if (back) switchlayer();
}

void ScalarPageArray::cancelarrayview() {
  if (playing()) return;
  deactivate();
  freedata();
  freestruct(3);
  deletelistnames(kArrayLists, 3, 1);
  setctltext(rangelabel, "");
  setctltext(sizelabel, "");
  arrayviewshown = 0;
  viewshown = 0;
  currentview = &mainview;
  kind = 0;
  boxselected(festruct);
  structureviewbuttons(1);
  if (runmode == 0 && scalarfieldcmd) scalarfieldcmd->close();
}

void ScalarPageArray::help() { showhelp(312); }

void ScalarPageArray::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read and checked before the page's start touches the settings; each
  // action's line holds the groups its writer gives it.
  const char* line = r.line();
  const char action = r.action();
  if (action == 0 || std::strchr("dlepkfn", action) == nullptr) {
    refusepageline(line);
    return;
  }
  int32_t page = 0, v[6] = {}, patch[3] = {};
  std::string texts[4], file, ids, nodes;
  std::vector<int32_t> positions;
  r.group(0).values(page);
  if (action == 'd' || action == 'l' || action == 'p' || action == 'n')
    r.group(1).values(v[0], v[1], v[2], v[3], v[4], v[5]).field("source, kind, m, columns, rows, correct");
  if (action == 'n') r.group(1).required();
  if (action == 'p') {
    r.group(2).list(texts[0], 59);
    r.group(3).list(texts[1], 79, true);  // the plotted indices are integers
    r.group(4).list(texts[2], 24, kZRangeField);
    r.group(5).list(texts[3], 29, kBLHField);
  }
  if (action == 'l') {
    r.group(2).list(ids, 29, kLoadIdsField);
    r.group(3).list(nodes, 119, kNodesField);
  }
  if (action == 'd') r.group(6).name(file);
  if (action == 'e') r.group(7).values(patch[0], patch[1], patch[2]).field("source, corners");
  // The node positions of the picked sequences: m of them, each of the columns "_1" gives.
  int32_t sequences = -1, length = -1;
  int64_t sequence = -1;
  if (r.peek(1, 2, sequences) && r.peek(1, 3, length)) sequence = static_cast<int64_t>(sequences) * length;
  const bool counted = sequence >= 0 && sequence <= kMostPositions;
  if (action == 'n' && counted) {
    const int32_t count = static_cast<int32_t>(sequence);
    r.group(8).ints(positions, count, count).field("node positions").required();
  } else if (action == 'n') {
    r.group(8).ints(positions, kMostPositions).field("node positions").required();
  }
  if (!r.read()) return;
  // Values none of their choices, and sequences of no count a line can hold.
  if ((r.has(1) && (v[0] < 0 || v[0] > 3 || v[1] < 0 || v[1] > 6)) || (action == 'n' && !counted)) {
    refusepageline(line);
    return;
  }
  if (!begin()) return;
  runmode = show ? 2 : 1;
  init();
  beginpagereplay("Visualisierung: 3D-Plot / XY-Plot von Array-Feldern", "Visualize: 3D-Plot / XY- Plot of ArrayData",
                  show);
  if (r.has(1)) {
    source = v[0];
    kind = v[1];
    m = v[2];
    correct = v[5] != 0;
    // The dimensions of held data are those they were made with.
    if (data.empty()) {
      columns = v[3];
      rows = v[4];
    }
  }
  if (action == 'p') {
    colourtext = texts[0];
    indicestext = texts[1];
    zrangetext = texts[2];
    blhtext = texts[3];
  }
  if (action == 'd') filename = file;
  if (action == 'e' && r.has(7)) {
    source = patch[0];
    corners[0] = patch[1];
    corners[1] = patch[2];
  }
  replayednodes.clear();
  if (action == 'n') replayednodes = positions;
  if (action == 'l') {
    loadidstext = ids;
    nodestext = nodes;
  }
  if (show) writecontrols();
  switch (action) {
    case 'd':
      source = 2;
      getdata();
      break;
    case 'e':
      source = 0;
      getdata();
      break;
    case 'l':
      source = 3;
      getdata();
      break;
    case 'n':
      source = 1;
      getdata();
      replayednodes.clear();
      break;
    case 'p': plot(); break;
    case 'k': {
      // Leaving the page in a replay ends the array view but keeps the way the demo plays.
      const JournalState keep = journalstate;
      journalstate = JournalState::idle;
      deactivate();
      journalstate = keep;
      break;
    }
    default:
      // Freed data leave the structure view on the screen.
      freedata();
      if (viewshown) switchlayer();
      break;
  }
  beginpagereplay("Visualisierung: 3D-Plot / XY-Plot von Array-Feldern", "Visualize: 3D-Plot / XY- Plot of ArrayData",
                  show);
  runmode = 0;
}
