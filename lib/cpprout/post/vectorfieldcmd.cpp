#include "cpprout/post/vectorfieldcmd.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "cpprout/framework/demosession.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/lightsource.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/model/state.h"
#include "cpprout/post/animation.h"
#include "cpprout/post/postrelease.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/services.h"
#include "cpprout/post/state.h"
#include "cpprout/post/vectorfield.h"
#include "cpprout/post/vectorpagehelpers.h"
#include "cpprout/post/vectorplot.h"
#include "platform/dialogs.h"

bool journalhasaction(const char* line, char action) {
  if (line == nullptr) return false;
  const char tag[3] = {'$', action, '\0'};
  for (const char* p = std::strstr(line, tag); p != nullptr; p = std::strstr(p + 1, tag)) {
    const bool start = p == line || p[-1] == ' ' || p[-1] == '\t';
    const char next = p[2];
    if (start && (next == '\0' || next == ' ' || next == '\t' || next == '\n' || next == '\r')) return true;
  }
  return false;
}

bool vectorcommandreplays() { return vectorfieldcmd && vectorfieldcmd->replaying(); }

void writevectorline(int32_t pageid, const JournalFields& fields) {
  writejournalline(kVectorfieldCode, JournalFields() << pageid << fields);
}

bool plotvectorpage() {
  const int32_t refused = plotvectorfield();
  if (refused != 0) refusevectorpicture(deformationrefusal(refused));
  return refused == 0;
}

void refusevectorpicture(const std::string& reason) {
  // One gate for the desktop and a replay: both end alike, the page not written.
  const std::string said = refusepicture(reason);
  if (!playing()) warnbox(said.c_str());
}

namespace {

// The first two integers of a list text, 0 for those it lacks.
void parsepair(const std::string& text, int32_t& a, int32_t& b) {
  int32_t v[2] = {0, 0};
  parseints(text.c_str(), v, 2);
  a = v[0];
  b = v[1];
}

std::string pairtext(int32_t a, int32_t b) { return std::to_string(a) + " " + std::to_string(b); }

void setradio(platform::Control* const* group, int32_t count, int32_t index) {
  setchecks(group, count, 0);
  if (index >= 0 && index < count) setctlcheck(group[index], 1);
}

// The representation of the plot block on every open dialog that shows it.
void refreshrepresentation() {
  setplotstructradios();
  if (vectorfieldcmd && vectorfieldcmd->deformationpage) vectorfieldcmd->deformationpage->showdeformationrepr();
  if (vectorfieldcmd && vectorfieldcmd->vibrationpage) vectorfieldcmd->vibrationpage->showvibrationrepr();
}

void closecommand() {
  if (vectorfieldcmd) vectorfieldcmd->close();
}

// The settings of the field that a vibration is made with (only those: the vectors and
// flags stay out of the copy).
VectorFieldState animationsettings(const VectorFieldState& v) {
  VectorFieldState s;
  s.firstcase = v.firstcase;
  s.lastcase = v.lastcase;
  s.animationmode = v.animationmode;
  s.images = v.images;
  s.delay = v.delay;
  s.cycles = v.cycles;
  s.multiplier = v.multiplier;
  s.plotmode = v.plotmode;
  return s;
}

void putanimationsettings(const VectorFieldState& s, VectorFieldState& v) {
  v.firstcase = s.firstcase;
  v.lastcase = s.lastcase;
  v.animationmode = s.animationmode;
  v.images = s.images;
  v.delay = s.delay;
  v.cycles = s.cycles;
  v.multiplier = s.multiplier;
  v.plotmode = s.plotmode;
}

}  // namespace

// --- Vectorplot ----------------------------------------------------------------------------

void VectorPagePlot::setdefaults() {
  dropstalevectors();
  VectorFieldState& v = vectorstate;
  if (colourtext.empty()) colourtext = "2 3";
  if (markcolour == 0) markcolour = 2;
  if (digits == 0) digits = 2;
  if (font == 0) font = 1;
  if (v.nodevectors.empty() && poststore.setcount() > 0) buildvectorfield();
  if (v.multiplier == 0.0f) v.multiplier = 1.0f;
  multiplier = v.multiplier;
  sharpedges = v.sharpedges;
  mode = 1;
  if (v.plotwhich == 0) v.plotwhich = 1;
  showranges();
  writecontrols();
}

void VectorPagePlot::readcontrols() {
  if (runmode == 0 && !vectorcommandreplays()) {
    mode = getradioindex(moderadios, 3) + 1;
    sharpedges = getctlcheck(sharpbox);
    markon = getctlcheck(markbox);
    annotate = getctlcheck(annotatebox);
    superimpose = getctlcheck(superimposebox);
    elemlayers = getctlcheck(layerbox);
    lowerlimit = getctlfloat(loweredit);
    rangetext = getctlnumbers(rangeedit, 30);
    marklength = getctlfloat(marklengthedit);
    markcolour = getctlint(markcolouredit);
    digits = getctlint(digitsedit);
    font = getctlint(fontedit);
    multiplier = getctlfloat(multiplieredit);
    colourtext = getctlnumbers(colouredit, 20);
  }
  apply();
}

void VectorPagePlot::apply() {
  VectorFieldState& v = vectorstate;
  v.plotwhich = mode;
  parsepair(colourtext, v.colours[0], v.colours[1]);
  v.plotmode = 1;
  v.markon = markon;
  if (markon) {
    v.marklength = marklength;
    v.markcolour = markcolour;
  }
  if (mode == 3) {
    float limits[2] = {0, 0};
    parsefloats(rangetext.c_str(), limits, 2);
    v.lowerlimit = limits[0];
    v.upperlimit = limits[1];
  } else if (mode == 2) {
    v.lowerlimit = lowerlimit;
  }
  v.multiplier = multiplier;
  v.sharpedges = sharpedges;
  v.elemlayers = elemlayers;
  v.annotate = annotate;
  v.digits = digits;
  v.superimpose = superimpose ? v.superimpose + 1 : 0;
  if (font < 1 || font > 3) font = 1;
  v.font = font;
  showranges();
}

void VectorPagePlot::writecontrols() {
  setradio(moderadios, 3, mode - 1);
  setctlcheck(sharpbox, sharpedges);
  setctlcheck(markbox, markon);
  setctlcheck(annotatebox, annotate);
  setctlcheck(superimposebox, superimpose);
  setctlcheck(layerbox, elemlayers);
  setctlfloat(loweredit, lowerlimit);
  setctltext(rangeedit, rangetext.c_str());
  setctlfloat(marklengthedit, marklength);
  setctlint(markcolouredit, markcolour);
  setctlint(digitsedit, digits);
  setctlint(fontedit, font);
  setctlfloat(multiplieredit, multiplier);
  setctltext(colouredit, colourtext.c_str());
}

void VectorPagePlot::showranges() {
  vectorrange(0);
  const VectorFieldState& v = vectorstate;
  const int32_t d = decimalsforvalue(v.range[1]);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", d, static_cast<double>(v.range[1]));
  setctltext(maxtext, buf);
  std::snprintf(buf, sizeof buf, "%.*f", d, static_cast<double>(v.selrange[1]));
  setctltext(selmaxtext, buf);
}

void VectorPagePlot::activate() {
  freeanimation();
  setdefaults();
}

void VectorPagePlot::plot() {
  readcontrols();
  if (!plotvectorpage()) return;
  JournalFields fields("_1 ");
  fields << mode << markon << markcolour << annotate << digits << superimpose << sharpedges << font << elemlayers
         << "_2 " << marklength << multiplier << lowerlimit << "_3 ";
  fields.list(colourtext) << "_4 ";
  writevectorline(371, fields.list(rangetext));
}

void VectorPagePlot::erase() { deletepostlists(); }

void VectorPagePlot::cancel() {
  if (runmode == 0) closecommand();
}

void VectorPagePlot::help() { showhelp(229); }

void VectorPagePlot::replay(const char* line, int32_t show) {
  runmode = show ? 2 : 1;
  setdefaults();
  showcaption("Vektorplot: Vektorfeld plotten", "Vector plot: Plot vector field");
  int32_t ints[9] = {mode, markon, markcolour, annotate, digits, superimpose, sharpedges, font, elemlayers};
  journalints(line, 1, ints, 9);
  float reals[3] = {marklength, multiplier, lowerlimit};
  journalvalues(line, 2, reals[0], reals[1], reals[2]);
  std::string colours = colourtext;
  if (journalrefused(line) || !journalintlist(line, 3, 20, colours)) {
    runmode = 0;
    return;
  }
  mode = ints[0];
  markon = ints[1];
  markcolour = ints[2];
  annotate = ints[3];
  digits = ints[4];
  superimpose = ints[5];
  sharpedges = ints[6];
  font = ints[7];
  elemlayers = ints[8];
  marklength = reals[0];
  multiplier = reals[1];
  lowerlimit = reals[2];
  colourtext = colours;
  if (journalgroup(line, 4)) rangetext = journallist(line, 4, 29);
  if (show) writecontrols();
  // The plot applies the values once, as the recorded plot did.
  plot();
  runmode = 0;
}

// --- Deformation ---------------------------------------------------------------------------

void VectorPageDeformation::firstdefaults() {
  colourtext = "1 2";
  superimpose = 0;
  linetext = "0 0";
  if (multiplier == 0.0f) multiplier = 1.0f;
  writecontrols();
}

void VectorPageDeformation::readcontrols() {
  if (runmode != 0 || vectorcommandreplays()) {
    apply();
    return;
  }
  plotparams.style = getradioindex(styleradios, 4);
  plotparams.colormode = getradioindex(colourradios, 4);
  colourtext = getctlnumbers(colouredit, 20);
  linetext = getctlnumbers(lineedit, 10);
  superimpose = getctlcheck(superimposebox);
  plotparams.colorindex = getctlint(colourindexedit);
  plotparams.edgeangle = getctlint(angleedit);
  multiplier = getctlfloat(multiplieredit);
  apply();
  writecontrols();
}

void VectorPageDeformation::apply() {
  VectorFieldState& v = vectorstate;
  v.plotmode = 2;
  v.deformsuperimpose = superimpose;
  parsepair(colourtext, v.undeformedcolour, v.deformedcolour);
  parsepair(linetext, v.undeformedline, v.deformedline);
  v.multiplier = multiplier;
}

void VectorPageDeformation::writecontrols() {
  setctlcheck(superimposebox, superimpose);
  setctltext(colouredit, colourtext.c_str());
  setctltext(lineedit, linetext.c_str());
  setctlfloat(multiplieredit, multiplier);
  refreshrepresentation();
}

void VectorPageDeformation::showdeformationrepr() {
  const int32_t style = plotparams.style >= 0 && plotparams.style <= 3 ? plotparams.style : 1;
  setradio(styleradios, 4, style);
  setctlint(angleedit, plotparams.edgeangle);
  setradio(colourradios, 4, plotparams.colormode);
  setctlint(colourindexedit, plotparams.colorindex);
}

void VectorPageDeformation::activate() {
  freeanimation();
  multiplier = vectorstate.multiplier;
  writecontrols();
}

void VectorPageDeformation::plot() {
  readcontrols();
  // The deformed picture is a new picture (it starts with the other lists gone); a refused
  // one leaves the window's picture as it was.
  if (!plotvectorpage()) return;
  JournalFields fields("_1 ");
  fields << plotparams.style << plotparams.colormode << plotparams.colorindex << superimpose << plotparams.edgeangle
         << multiplier << "_2 ";
  fields.list(colourtext) << "_3 ";
  writevectorline(372, fields.list(linetext));
}

void VectorPageDeformation::erase() { deletepostlists(); }

void VectorPageDeformation::lightsource() {
  if (runmode == 0 && vectorfieldcmd) lightsourcenested(vectorfieldcmd->sheet.get());
}

void VectorPageDeformation::cancel() {
  if (runmode == 0) closecommand();
}

void VectorPageDeformation::help() { showhelp(230); }

void VectorPageDeformation::replay(const char* line, int32_t show) {
  runmode = show ? 2 : 1;
  multiplier = vectorstate.multiplier;
  writecontrols();
  showcaption("Deformation: plot deformierte Struktur", "Deformations: Plot deformed structure");
  int32_t style = plotparams.style, colormode = plotparams.colormode, colorindex = plotparams.colorindex;
  int32_t over = superimpose, edgeangle = plotparams.edgeangle;
  float factor = multiplier;
  journalvalues(line, 1, style, colormode, colorindex, over, edgeangle, factor);
  // The colours and the line styles are pairs of integers.
  std::string colours = colourtext, lines = linetext;
  if (journalrefused(line) || !journalintlist(line, 2, 20, colours) || !journalintlist(line, 3, 10, lines)) {
    runmode = 0;
    return;
  }
  plotparams.style = style;
  plotparams.colormode = colormode;
  plotparams.colorindex = colorindex;
  superimpose = over;
  plotparams.edgeangle = edgeangle;
  multiplier = factor;
  colourtext = colours;
  linetext = lines;
  apply();
  if (show) writecontrols();
  plot();
  runmode = 0;
}

// --- Vibration -----------------------------------------------------------------------------

void VectorPageVibration::setdefaults() {
  VectorFieldState& v = vectorstate;
  if (v.images < 2) v.images = 12;
  if (v.cycles < 1) v.cycles = 5;
  images = v.images;
  delay = v.delay;
  cycles = v.cycles;
  amplitude = v.multiplier;
  casestext = pairtext(v.firstcase, v.lastcase);
  enablectl(showbutton, 0);
  mode = 1;
  writecontrols();
}

void VectorPageVibration::readcontrols() {
  if (runmode != 0 || vectorcommandreplays()) return;
  mode = getradioindex(moderadios, 2) + 1;
  plotparams.style = getradioindex(styleradios, 4);
  casestext = getctlnumbers(casesedit, 20);
  amplitude = getctlfloat(amplitudeedit);
  plotparams.edgeangle = getctlint(angleedit);
  images = getctlint(imagesedit);
  cycles = getctlint(cyclesedit);
  delay = getctlint(delayedit);
  writecontrols();
}

void VectorPageVibration::writecontrols() {
  if (mode <= 0) mode = 1;
  setradio(moderadios, 2, mode - 1);
  setctltext(casesedit, casestext.c_str());
  setctlfloat(amplitudeedit, amplitude);
  setctlint(imagesedit, images);
  setctlint(cyclesedit, cycles);
  setctlint(delayedit, delay);
  refreshrepresentation();
}

void VectorPageVibration::showvibrationrepr() {
  const int32_t style = plotparams.style >= 0 && plotparams.style <= 3 ? plotparams.style : 1;
  setradio(styleradios, 4, style);
  setctlint(angleedit, plotparams.edgeangle);
}

void VectorPageVibration::journal(char action) {
  JournalFields fields;
  fields.action(action) << "_1 " << mode << plotparams.style << images << cycles << delay << amplitude
                        << plotparams.edgeangle << "_2 ";
  writevectorline(373, fields.list(casestext));
}

void VectorPageVibration::createimages() {
  readcontrols();
  // A refused sequence or amplitude leaves the field and the picture as they are.
  int32_t first = 0, last = 0;
  if (mode == 2) {
    parsepair(casestext, first, last);
    // Every load case of the sequence that the store holds must be a node vector field.
    for (int32_t s = 0; s < poststore.setcount(); ++s) {
      const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
      if (set.loadcase < first || set.loadcase > last || findcaseid(set.loadcase) != s) continue;
      if (set.kind != 1) {
        refusevectorpicture(loadtext(63572));
        return;
      }
    }
  }
  if (amplitude == 0.0f) {
    refusevectorpicture(loadtext(63569));
    return;
  }
  // The field's settings the frames are made with; a refusal puts them back, so that it
  // changes nothing.
  VectorFieldState& v = vectorstate;
  const VectorFieldState before = animationsettings(v);
  if (mode == 2) {
    v.firstcase = first;
    v.lastcase = last;
  }
  v.animationmode = mode;
  v.images = images;
  v.delay = delay;
  v.cycles = cycles;
  v.multiplier = amplitude;
  v.plotmode = 2;
  const int32_t refused = makeanimation();
  if (refused != 0) {
    putanimationsettings(before, v);
    // A refused plot leaves no line: its replay would fail where the session did nothing.
    refusevectorpicture(deformationrefusal(refused));
    return;
  }
  // The images raised to the default count show on the page.
  images = v.images;
  writecontrols();
  if (animationframes.framecount > 0) enablectl(showbutton, 1);
  journal('p');
}

void VectorPageVibration::showvibration() {
  readcontrols();
  if (journalstate == JournalState::continuous && demosession) {
    if (demosession->delay <= 200) delay /= 2;
    if (demosession->delay <= 100) delay = 0;
  }
  vectorstate.delay = delay;
  vectorstate.cycles = cycles;
  showanimation();
  journal('s');
}

void VectorPageVibration::erase() { deletelists(nullptr, 1, 1); }

void VectorPageVibration::lightsource() {
  if (runmode == 0 && vectorfieldcmd) lightsourcenested(vectorfieldcmd->sheet.get());
}

void VectorPageVibration::cancel() {
  if (runmode == 0) closecommand();
}

void VectorPageVibration::help() { showhelp(231); }

void VectorPageVibration::replay(const char* line, int32_t show) {
  runmode = show ? 2 : 1;
  setdefaults();
  showcaption("Schwingung: dynamische Simulation", "Dynamics: Simulate vibrations");
  int32_t ints[5] = {mode, plotparams.style, images, cycles, delay}, edgeangle = plotparams.edgeangle;
  float factor = amplitude;
  journalvalues(line, 1, ints[0], ints[1], ints[2], ints[3], ints[4], factor, edgeangle);
  // The first and the last load case: integers.
  std::string cases = casestext;
  if (journalrefused(line) || !journalintlist(line, 2, 20, cases)) {
    runmode = 0;
    return;
  }
  mode = ints[0];
  plotparams.style = ints[1];
  images = ints[2];
  cycles = ints[3];
  delay = ints[4];
  amplitude = factor;
  plotparams.edgeangle = edgeangle;
  casestext = cases;
  if (show) writecontrols();
  if (journalhasaction(line, 'p')) createimages();
  if (journalhasaction(line, 's')) showvibration();
  runmode = 0;
}

// --- The command ---------------------------------------------------------------------------

CmdVectorfield::CmdVectorfield() = default;

CmdVectorfield::~CmdVectorfield() {
  // The sheet goes before the page logic its callbacks point to.
  sheet.reset();
}

int32_t CmdVectorfield::pageindex(int32_t pageid) {
  for (int32_t k = 0; k < kVectorPages; ++k)
    if (kVectorPageIds[k] == pageid) return k;
  return -1;
}

void CmdVectorfield::prepare() {
  const int32_t keep = currentpageid;
  if (!selectionpage) {
    selectionpage = std::make_unique<VectorPageSelection>();
    loadcasepage = std::make_unique<VectorPageLoadCase>();
    textpage = std::make_unique<VectorPageText>();
    plotpage = std::make_unique<VectorPagePlot>();
    deformationpage = std::make_unique<VectorPageDeformation>();
    vibrationpage = std::make_unique<VectorPageVibration>();
  }
  if (poststore.setcount() == 0) msgid(63458);
  // A fresh field is set up before the pages take their defaults from it, so that a node
  // field starts with its defaults (arrows, 12 images, 15 cycles) whichever page is used
  // first. A field that exists keeps its factors: rebuilding it from the defaults would
  // replace the load case the Load case page chose.
  dropstalevectors();
  const VectorFieldState& v = vectorstate;
  if (poststore.setcount() > 0 && v.vectorkind < 20 && v.nodevectors.empty() && v.elemvectors.empty())
    initvectorfield();
  selectionpage->setdefaults();
  loadcasepage->setdefaults();
  textpage->setdefaults();
  plotpage->setdefaults();
  deformationpage->firstdefaults();
  vibrationpage->setdefaults();
  currentpageid = keep;
  elemcount = festruct.elemcount;
  activepostsheet = 2;
}

int32_t CmdVectorfield::run(const char* line, int32_t show) {
  // A line with a word among its numbers (the text page's text is a text) changes nothing.
  if (line != nullptr && !numericline(line, journalpage(line) == 376 ? std::vector<int32_t>{4} : std::vector<int32_t>{}))
    return 1;
  currentpageid = 0;
  runmode = commandrunmode(line, show);
  prepare();
  if (line != nullptr) {
    std::string keyword;
    int32_t id = 0;
    readjournalvalues(line, JournalWord{keyword, 64}, id);
    currentpageid = id;
  }
  const int32_t index = pageindex(currentpageid);
  if (line == nullptr || show) {
    if (!sheet) {
      sheet = createclasssheet(kVectorFieldSheet, *this);
      if (sheet) {
        placewindow(sheet.get(), 1);
        sheet->activatepage(currentpageindex);
      }
    }
    showwnd(sheet.get());
    if (line == nullptr) dialogrunning = 1;
    if (index >= 0) {
      currentpageindex = index;
      if (sheet) sheet->activatepage(index);
    }
  } else if (index >= 0) {
    activatepage(index);
  }
  if (line != nullptr) {
    if (show && demosession) demosession->playbackdialog = sheet.get();
    switch (index) {
      case 0: plotpage->replay(line, show); break;
      case 1: deformationpage->replay(line, show); break;
      case 2: vibrationpage->replay(line, show); break;
      case 3: selectionpage->replay(line, show); break;
      case 4: loadcasepage->replay(line, show); break;
      case 5: textpage->replay(line, show); break;
      default: break;  // a page the sheet does not have: prepared, nothing more
    }
  }
  runmode = 0;
  return 1;
}

void CmdVectorfield::pageactivated(int32_t index) {
  if (activeindex >= 0 && activeindex != index) leavepage(activeindex);
  activeindex = index;
  if (index >= 0 && index < kVectorPages) currentpageindex = index;
  activatepage(index);
}

void CmdVectorfield::close() {
  if (sheet) hidewnd(sheet.get());
  dialogrunning = 0;
  freeanimation();
  if (sheet) rememberwindow(sheet.get(), 1);
}

int32_t vectorfield(const char* line, int32_t show) {
  CmdVectorfield* c = ensurecommand(vectorfieldcmd);
  if (journalstate == JournalState::idle || journalstate == JournalState::recording) currentdialogcommand = c;
  return c->run(line, show);
}
