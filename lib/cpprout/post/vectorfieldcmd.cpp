#include "cpprout/post/vectorfieldcmd.h"

#include <cstdio>
#include <vector>

#include "cpprout/framework/demosession.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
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

// What the lists of the three plot pages take, typed or replayed (a number missing is 0).
constexpr ListCount kPlotColoursField{"Color (ixc1,ixc2)", 0, 2};
constexpr ListCount kPlotRangeField{"Range", 0, 2};
constexpr ListCount kDeformColoursField{"Color ix1,ix2", 0, 2};
constexpr ListCount kLineTypesField{"Line type l1,l2", 0, 2};
constexpr ListCount kCasesField{"load cases nlf1- nlf2", 0, 2};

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

bool VectorPagePlot::readcontrols() {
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
  if (!listcount(colourtext, kPlotColoursField) || !listcount(rangetext, kPlotRangeField)) return false;
  apply();
  return true;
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
  if (!readcontrols()) return;
  if (!plotvectorpage()) return;
  JournalFields fields("_1 ");
  fields << mode << markon << markcolour << annotate << digits << superimpose << sharpedges << font << elemlayers
         << "_2 " << marklength << multiplier << lowerlimit << "_3 ";
  fields.list(intlist(colourtext)) << "_4 ";
  writevectorline(371, fields.list(floatlist(rangetext)));
}

void VectorPagePlot::erase() { deletepostlists(); }

void VectorPagePlot::cancel() {
  if (runmode == 0) closecommand();
}

void VectorPagePlot::help() { showhelp(229); }

void VectorPagePlot::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: the nine settings, the mark length, multiplier and lower
  // limit, the colours and the range.
  int32_t page = 0, ints[9] = {};
  float reals[3] = {};
  std::string colours, range;
  r.group(0).values(page);
  r.group(1).values(ints[0], ints[1], ints[2], ints[3], ints[4], ints[5], ints[6], ints[7], ints[8]).field("settings");
  r.group(2).values(reals[0], reals[1], reals[2]).field("mark length, multiplier, lower limit");
  r.group(3).list(colours, 19, kPlotColoursField, true);
  r.group(4).list(range, 29, kPlotRangeField);
  if (!r.read() || !begin()) return;
  runmode = show ? 2 : 1;
  setdefaults();
  showcaption("Vektorplot: Vektorfeld plotten", "Vector plot: Plot vector field");
  if (r.has(1)) {
    mode = ints[0];
    markon = ints[1];
    markcolour = ints[2];
    annotate = ints[3];
    digits = ints[4];
    superimpose = ints[5];
    sharpedges = ints[6];
    font = ints[7];
    elemlayers = ints[8];
  }
  if (r.has(2)) {
    marklength = reals[0];
    multiplier = reals[1];
    lowerlimit = reals[2];
  }
  if (r.has(3)) colourtext = colours;
  if (r.has(4)) rangetext = range;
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

bool VectorPageDeformation::readcontrols() {
  if (runmode != 0 || vectorcommandreplays()) {
    apply();
    return true;
  }
  plotparams.style = getradioindex(styleradios, 4);
  plotparams.colormode = getradioindex(colourradios, 4);
  colourtext = getctlnumbers(colouredit, 20);
  linetext = getctlnumbers(lineedit, 10);
  superimpose = getctlcheck(superimposebox);
  plotparams.colorindex = getctlint(colourindexedit);
  plotparams.edgeangle = getctlint(angleedit);
  multiplier = getctlfloat(multiplieredit);
  if (!listcount(colourtext, kDeformColoursField) || !listcount(linetext, kLineTypesField)) return false;
  apply();
  writecontrols();
  return true;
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
  if (!readcontrols()) return;
  // The deformed picture is a new picture (it starts with the other lists gone); a refused
  // one leaves the window's picture as it was.
  if (!plotvectorpage()) return;
  JournalFields fields("_1 ");
  fields << plotparams.style << plotparams.colormode << plotparams.colorindex << superimpose << plotparams.edgeangle
         << multiplier << "_2 ";
  fields.list(intlist(colourtext)) << "_3 ";
  writevectorline(372, fields.list(intlist(linetext)));
}

void VectorPageDeformation::erase() { deletepostlists(); }

void VectorPageDeformation::lightsource() {
  if (runmode == 0 && vectorfieldcmd) lightsourcenested(vectorfieldcmd->sheet.get());
}

void VectorPageDeformation::cancel() {
  if (runmode == 0) closecommand();
}

void VectorPageDeformation::help() { showhelp(230); }

void VectorPageDeformation::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: style, colour mode, colour index, superimpose, edge angle
  // and multiplier; the colours and the line types, pairs of integers.
  int32_t page = 0, style = 0, colormode = 0, colorindex = 0, over = 0, edgeangle = 0;
  float factor = 0;
  std::string colours, lines;
  r.group(0).values(page);
  r.group(1).values(style, colormode, colorindex, over, edgeangle, factor).field("representation, multiplier");
  r.group(2).list(colours, 19, kDeformColoursField, true);
  r.group(3).list(lines, 9, kLineTypesField, true);
  if (!r.read() || !begin()) return;
  runmode = show ? 2 : 1;
  multiplier = vectorstate.multiplier;
  writecontrols();
  showcaption("Deformation: plot deformierte Struktur", "Deformations: Plot deformed structure");
  if (r.has(1)) {
    plotparams.style = style;
    plotparams.colormode = colormode;
    plotparams.colorindex = colorindex;
    superimpose = over;
    plotparams.edgeangle = edgeangle;
    multiplier = factor;
  }
  if (r.has(2)) colourtext = colours;
  if (r.has(3)) linetext = lines;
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
  writevectorline(373, fields.list(intlist(casestext)));
}

void VectorPageVibration::createimages() {
  readcontrols();
  if (!listcount(casestext, kCasesField)) return;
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
  if (!listcount(casestext, kCasesField)) return;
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

void VectorPageVibration::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: the action ("$p" create the images, "$s" show them; a
  // second action word may follow the first, the images made first), the settings and the
  // first and the last load case.
  const char* line = r.line();
  int32_t page = 0, ints[5] = {}, edgeangle = 0;
  float factor = 0;
  std::string second, cases;
  r.group(0).values(page, JournalText{second, 3}).orfirst(1).field("page, action");
  r.group(1).values(ints[0], ints[1], ints[2], ints[3], ints[4], factor, edgeangle).field("settings");
  r.group(2).list(cases, 19, kCasesField, true);
  if (!r.read()) return;
  const auto holds = [&](char a) { return r.action() == a || second == std::string{'$', a}; };
  if (!second.empty() && second != "$p" && second != "$s") {
    refuseunreadable(line);
    return;
  }
  if (!begin()) return;
  runmode = show ? 2 : 1;
  setdefaults();
  showcaption("Schwingung: dynamische Simulation", "Dynamics: Simulate vibrations");
  if (r.has(1)) {
    mode = ints[0];
    plotparams.style = ints[1];
    images = ints[2];
    cycles = ints[3];
    delay = ints[4];
    amplitude = factor;
    plotparams.edgeangle = edgeangle;
  }
  if (r.has(2)) casestext = cases;
  if (show) writecontrols();
  if (holds('p')) createimages();
  if (holds('s')) showvibration();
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

void CmdVectorfield::makepages() {
  if (selectionpage) return;
  selectionpage = std::make_unique<VectorPageSelection>();
  loadcasepage = std::make_unique<VectorPageLoadCase>();
  textpage = std::make_unique<VectorPageText>();
  plotpage = std::make_unique<VectorPagePlot>();
  deformationpage = std::make_unique<VectorPageDeformation>();
  vibrationpage = std::make_unique<VectorPageVibration>();
}

void CmdVectorfield::prepare() {
  const int32_t keep = currentpageid;
  makepages();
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
  if (line == nullptr) {
    begin(nullptr, show, 0);
  } else {
    // The line goes to the page whose id stands after the keyword; the page reads it whole,
    // through this one record, before the command is prepared, so that a line it refuses
    // changes nothing. A page the sheet does not have: prepared, nothing more.
    makepages();
    JournalRecord r(line);
    int32_t id = 0;
    r.peek(0, 0, id);
    const PageBegin start = [&] {
      begin(line, show, id);
      return true;
    };
    switch (pageindex(id)) {
      case 0: plotpage->replay(r, show, start); break;
      case 1: deformationpage->replay(r, show, start); break;
      case 2: vibrationpage->replay(r, show, start); break;
      case 3: selectionpage->replay(r, show, start); break;
      case 4: loadcasepage->replay(r, show, start); break;
      case 5: textpage->replay(r, show, start); break;
      default: begin(line, show, id); break;
    }
  }
  runmode = 0;
  return 1;
}

void CmdVectorfield::begin(const char* line, int32_t show, int32_t pageid) {
  currentpageid = 0;
  runmode = commandrunmode(line, show);
  prepare();
  currentpageid = pageid;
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
  if (line != nullptr && show && demosession) demosession->playbackdialog = sheet.get();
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
