#include "cpprout/graphics/viewcmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/view.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/model/structure.h"
#include "platform/dialogs.h"

const char* const kViewPlaneTexts[7] = {"", " (xy)", " (xz)", " (yz)", "-(xy)", "-(xz)", "-(yz)"};

namespace {

constexpr int32_t kKameraCode = 56;
constexpr int32_t kDrehungCode = 57;
constexpr double kPi = 3.1416;  // the constant the view angles are converted with
// The up vector's numbers replace x, y and z in turn: fewer keep the others.
constexpr ListCount kUpField{"Up vector", 0, 3};
// A point the eye looks from: x, y and z.
constexpr ListCount kEyeField{"Eye point", 3, 3};

ViewRecord& cv() {
  if (currentview == nullptr) currentview = &mainview;
  return *currentview;
}

// Truncation toward zero of a position computed back from the view record. Positions go
// into the view and are computed back from it through float arithmetic; a value that
// lands a hair below a whole number (9.99999 for 10) must still give that number.
// Truncation toward zero; values that are not numbers (a damaged journal line or a typed
// "nan") give 0, the others are kept inside the integer range before they are converted.
int32_t toint(double v) { return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -2.0e9, 2.0e9)) : 0; }
int32_t truncpos(double v) { return toint(v + (v >= 0 ? 1e-3 : -1e-3)); }

// The whole text of a number field, for the page's kept texts and their comparisons.
constexpr int32_t kFieldText = 4096;

// Writes the text into the field when it differs from what the field shows.
void showfield(NumberText c, std::string& field, const std::string& text) {
  field = text;
  if (c.control() != nullptr && getctlnumbers(c, kFieldText) != text) c.control()->settext(text);
}

// "%f" of a field; false when the field does not read (its view value is then kept).
bool readfloat(RealField c, float& value) { return readctlfloat(c, value); }

// The stored-view number chosen in combo box 1922; 0 when none can be read.
int32_t slotofcombo(platform::Control* c) {
  if (c == nullptr) return 0;
  int32_t v = 0;
  if (scanint(c->text(), v) == NumberScan::ok) return v;
  const int32_t index = c->currentindex();
  return index >= 0 ? index + 1 : 0;
}

void showslot(platform::Control* c, int32_t slot, int32_t& shown) {
  if (slot == shown) return;
  shown = slot;
  if (c == nullptr) return;
  if (slot >= 1 && slot <= c->itemcount())
    c->setcurrentindex(slot - 1);
  else
    c->settext(std::to_string(slot));
}

void moveslider(platform::Control* slider, int32_t pos, int32_t& set) {
  if (pos == set) return;
  set = pos;
  setsliderpos(slider, pos);
}

// The plotted structure whose box the "Default" buttons fit to.
StructureContainer& boxstructure() {
  if (arrayviewshown) return scratchstruct;
  return currentstructtype == kMacroStruct ? macrostruct : festruct;
}

// The box step of "Default" and "Calculate distance". While the VDAFS sheet is open the
// box of the VDAFS data would be taken; without such data the box stays as it is.
void fitplottedbox() {
  if (vdafsactive) return;
  boxselected(boxstructure());
}

// Picture scale of a fitted box for the window, as the "Default" buttons compute it.
float defaultscale(const ViewRecord& v) {
  const float w = static_cast<float>(std::max(glwidth, 1));
  const float h = static_cast<float>(std::max(glheight, 1));
  float s = v.extent[0] / w;
  s = std::max(s, v.extent[1] / h);
  s = std::max(s, v.extent[2] / h);
  return s;
}

// The view as exact numbers: "_5 " and the values.
JournalFields exactgroup(std::initializer_list<float> values) {
  JournalFields group("_5 ");
  return group.values(values.begin(), values.size());
}

void setup_slider(platform::Control* s, int32_t low, int32_t high,
                  std::initializer_list<int32_t> tics, int32_t page, int32_t pos) {
  setupslider(s, low, high, static_cast<int32_t>(tics.size()), tics.begin(), page, pos);
}

}  // namespace

int32_t translationposition(const float* target, const float* centre, const float* extent,
                            int32_t axis) {
  if (extent[axis] == 0.0f) return 10;
  return truncpos((static_cast<double>(target[axis]) - centre[axis]) * 20.0 / extent[axis] + 10.0);
}

int32_t rotationscaleposition(float scale, float refscale) {
  if (refscale == 0.0f) return 15;
  return truncpos((static_cast<double>(scale) / refscale - 1.0) * 15.0 / 0.98 + 15.0);
}

// --- Camera position page ------------------------------------------------------------------

void ViewPageCamera::setupsliders() {
  const ViewRecord& v = cv();
  for (int k = 0; k < 3; ++k) setup_slider(sliders[k], 0, 20, {0, 10, 20}, 2, 10);
  setup_slider(sliders[3], 0, 360, {0, 90, 180, 270, 360}, 20, truncpos(v.phi + 180.0));
  setup_slider(sliders[4], 0, 180, {0, 45, 90, 135, 180}, 10, truncpos(v.psi));
  setup_slider(sliders[5], 0, 140, {0, 40, 80, 120}, 8, truncpos(v.zoom));
  for (int k = 0; k < 6; ++k) posset[k] = getsliderpos(sliders[k]);
}

void ViewPageCamera::cameraslidersfromview() {
  const ViewRecord& v = cv();
  for (int k = 0; k < 3; ++k)
    pos[k] = std::clamp(translationposition(v.target, v.centre, v.extent, k), 0, 20);
  pos[3] = std::clamp(truncpos(v.phi + 180.0), 0, 360);
  pos[4] = std::clamp(truncpos(v.psi), 0, 180);
  pos[5] = std::clamp(truncpos(v.zoom), 0, 140);
  for (int k = 0; k < 6; ++k) moveslider(sliders[k], pos[k], posset[k]);
}

void ViewPageCamera::showcamerafields() {
  const ViewRecord& v = cv();
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %.1f %.1f", static_cast<double>(v.up[0]),
                static_cast<double>(v.up[1]), static_cast<double>(v.up[2]));
  showfield(upedit, fields[6], text);
  uptext = text;
  const double d = std::fabs(static_cast<double>(v.distance));
  std::snprintf(text, sizeof text, d > 1000 ? "%.0f" : d < 10 ? "%.3f" : "%.1f", d);
  showfield(distanceedit, fields[7], text);
  std::snprintf(text, sizeof text, "%d", toint(v.phi));
  showfield(edits[3], fields[3], text);
  std::snprintf(text, sizeof text, "%d", toint(v.psi));
  showfield(edits[4], fields[4], text);
  std::snprintf(text, sizeof text, "%4.1f", static_cast<double>(v.zoom) / 4.0);
  showfield(edits[5], fields[5], text);
  for (int k = 0; k < 3; ++k) {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v.target[k]));
    showfield(edits[k], fields[k], text);
  }
  showslot(slotcombo, slot, slotshown);
  cameraslidersfromview();
}

void ViewPageCamera::readcamerapage() {
  if (runmode != 0) return;
  ViewRecord& v = cv();
  readfloat(distanceedit, v.distance);
  if (upedit != nullptr) {
    uptext = getctlnumbers(upedit, 30);
    float up[3] = {};
    const int32_t n = parsefloats(uptext.c_str(), up, 3);
    for (int32_t k = 0; k < n; ++k) v.up[k] = up[k];
  }
  for (int k = 0; k < 3; ++k) readfloat(edits[k], v.target[k]);
  readfloat(edits[3], v.phi);
  readfloat(edits[4], v.psi);
  float zoom = 0.0f;
  if (readfloat(edits[5], zoom)) v.zoom = zoom * 4.0f;
  readcameratexts();
  v.phi = std::clamp(v.phi, -180.0f, 180.0f);
  v.psi = std::clamp(v.psi, 0.0f, 180.0f);
  v.zoom = std::clamp(v.zoom, 0.8f, 140.0f);
  cameraslidersfromview();
}

void ViewPageCamera::readcameratexts() {
  if (runmode != 0) return;
  for (int k = 0; k < 8; ++k) {
    const NumberText c = k < 6 ? NumberText(edits[k]) : k == 6 ? NumberText(upedit) : NumberText(distanceedit);
    if (c.control() != nullptr) fields[k] = getctlnumbers(c, 30);
  }
  if (slotcombo != nullptr) slot = std::clamp(slotofcombo(slotcombo), 1, 3);
}

void ViewPageCamera::applycamera() {
  if (runmode == 0 && !finitenumberfields({edits[0], edits[1], edits[2], edits[3], edits[4], edits[5], upedit, distanceedit}))
    return;
  // Typed, the up vector is checked as its field holds it; replayed, as the line gave it.
  if (!listcount(runmode == 0 && upedit != nullptr ? getctlnumbers(upedit, 30) : uptext, kUpField)) return;
  readcamerapage();
  perspective(0);
  if (journalstate == JournalState::recording) {
    JournalFields fields("$p _1 ");
    fields << pos[0] << pos[1] << pos[2] << "_2 " << pos[3] << pos[4] << pos[5] << "_3 " << reservedint
           << reservedfloat << cv().distance;
    if (checkreallist(uptext).count == 0) fields << "_ ";
    else fields.list(floatlist(uptext));
    // The positions are whole slider steps; the view the page shows follows them exactly.
    const ViewRecord& v = cv();
    writejournalline(kKameraCode, fields << exactgroup({v.target[0], v.target[1], v.target[2], v.phi, v.psi, v.zoom,
                                                        v.distance, v.up[0], v.up[1], v.up[2]}));
    // The line carries all six positions: the next slider movement is measured from them.
    std::copy(pos, pos + 6, posjournal);
  }
}

void ViewPageCamera::viewfrompositions() {
  ViewRecord& v = cv();
  for (int k = 0; k < 3; ++k)
    v.target[k] = static_cast<float>((pos[k] - 10) * static_cast<double>(v.extent[k]) / 20.0 + v.centre[k]);
  v.phi = static_cast<float>(pos[3] - 180);
  v.psi = static_cast<float>(pos[4]);
  v.zoom = static_cast<float>(pos[5]);
}

void ViewPageCamera::cameraslidermoved(int32_t code) {
  if (code < 0 || code > 5) return;
  int32_t now[6];
  bool moved = false;
  for (int k = 0; k < 6; ++k) {
    now[k] = getsliderpos(sliders[k]);
    moved = moved || now[k] != posset[k];
  }
  if (!moved) return;
  std::copy(now, now + 6, pos);
  viewfrompositions();
  showcamerafields();
  std::copy(now, now + 6, pos);
  std::copy(now, now + 6, posset);
  perspective(0);
  if (journalstate == JournalState::recording) {
    static constexpr int32_t kSteps[6] = {2, 2, 2, 10, 5, 4};
    bool far = false;
    for (int k = 0; k < 6; ++k) far = far || std::abs(pos[k] - posjournal[k]) >= kSteps[k];
    if (far) {
      writejournalline(kKameraCode, JournalFields("$s _1 ") << pos[0] << pos[1] << pos[2] << "_2 " << pos[3] << pos[4] << pos[5]);
      std::copy(pos, pos + 6, posjournal);
    }
  }
}

void ViewPageCamera::slidernotify(int32_t id, int32_t code) {
  for (platform::Control* s : sliders)
    if (s != nullptr && s->id() == id) {
      cameraslidermoved(code);
      return;
    }
}

void ViewPageCamera::help() { showhelp(178); }

void ViewPageCamera::activatecamerapage() {
  if (runmode != 0 && setup) return;
  ViewRecord& v = cv();
  if (!setup || (v.up[0] == 0.0f && v.up[1] == 0.0f && v.up[2] == 0.0f)) {
    if (v.up[0] == 0.0f && v.up[1] == 0.0f && v.up[2] == 0.0f) v.up[2] = 1.0f;
    eyetext.clear();
    setctltext(eyeedit, "");
    slot = 1;
    setupsliders();
    reservedint = 1;
    showcamerafields();
  }
  v.projection = 1;
  slot = 1;
  showcamerafields();
  applycamera();
  setup = 1;
}

void ViewPageCamera::defaultcamera() {
  fitplottedbox();
  ViewRecord& v = cv();
  v.up[0] = 0.0f;
  v.up[1] = 0.0f;
  v.up[2] = 1.0f;
  v.phi = 60.0f;
  v.psi = 75.0f;
  v.zoom = 100.0f;
  v.scale = defaultscale(v);
  v.refscale = v.scale;
  reservedint = 1;
  for (int k = 0; k < 3; ++k) v.target[k] = v.centre[k];
  v.distance = static_cast<float>(v.scale * 0.5 * std::max(glwidth, 1) / std::tan(v.zoom * kPi / 1440.0));
  eyetext = " ";
  setctltext(eyeedit, " ");
  showcamerafields();
  perspective(0);
}

void ViewPageCamera::calculatedistance() {
  fitplottedbox();
  showcamerafields();
  perspective(0);
}

void ViewPageCamera::eyepointangles() {
  if (eyeedit != nullptr) eyetext = getctlnumbers(eyeedit, 100);
  if (!finitefields({}, {eyetext}) || !listcount(eyetext, kEyeField)) return;
  float eye[3] = {};
  parsefloats(eyetext.c_str(), eye, 3);
  ViewRecord& v = cv();
  const double d[3] = {static_cast<double>(eye[0]) - v.target[0],
                       static_cast<double>(eye[1]) - v.target[1],
                       static_cast<double>(eye[2]) - v.target[2]};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len < 0.00001) return;
  // Exact degrees here: an eye point on a diagonal must give its whole angle (135, not
  // 134.99) in the truncated fields.
  const double deg = 180.0 / M_PI;
  v.psi = static_cast<float>(std::acos(std::clamp(d[2] / len, -1.0, 1.0)) * deg);
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1]);
  double phi = r > 0.0 ? std::acos(std::clamp(d[0] / r, -1.0, 1.0)) * deg : 0.0;
  if (d[1] < 0) phi = -phi;
  v.phi = static_cast<float>(phi);
  showcamerafields();
  perspective(0);
}

void ViewPageCamera::savecameraview() {
  // Only the texts: a save writes no line, so it leaves the view as it is.
  readcameratexts();
  const int32_t s = std::clamp(slot, 1, 3);
  for (int k = 0; k < 8; ++k) stored[s - 1][k] = fields[k];
}

void ViewPageCamera::restorecameraview() {
  int32_t s = slotofcombo(slotcombo);
  if (s < 1 || s > 3) s = 1;
  slot = s;
  for (int k = 0; k < 8; ++k) fields[k] = stored[s - 1][k];
  for (int k = 0; k < 6; ++k) setctltext(edits[k], fields[k].c_str());
  setctltext(upedit, fields[6].c_str());
  setctltext(distanceedit, fields[7].c_str());
  applycamera();
}

// --- Rotation page -------------------------------------------------------------------------

void ViewPageRotation::setupsliders() {
  for (int k = 0; k < 3; ++k) setup_slider(sliders[k], 0, 20, {0, 10, 20}, 2, 10);
  setup_slider(sliders[3], 0, 22, {0, 15, 22}, 2, 15);
  for (int k = 4; k < 7; ++k)
    setup_slider(sliders[k], 0, 180, {0, 22, 45, 67, 90, 112, 135, 157, 180}, 10, 90);
  for (int k = 0; k < 7; ++k) posset[k] = getsliderpos(sliders[k]);
}

void ViewPageRotation::rotationslidersfromview() {
  const ViewRecord& v = cv();
  for (int k = 0; k < 3; ++k)
    pos[k] = std::clamp(translationposition(v.target, v.centre, v.extent, k), 0, 20);
  pos[3] = std::clamp(rotationscaleposition(v.scale, v.refscale), 0, 20);
  for (int k = 0; k < 3; ++k) pos[4 + k] = std::clamp(v.rot[k] + 90, 0, 180);
  for (int k = 0; k < 7; ++k) moveslider(sliders[k], pos[k], posset[k]);
}

void ViewPageRotation::showrotationfields() {
  if (!pageexists) return;
  ViewRecord& v = cv();
  char text[64];
  for (int k = 0; k < 3; ++k) {
    std::snprintf(text, sizeof text, "%d", v.rot[k]);
    showfield(edits[4 + k], fields[4 + k], text);
  }
  if (v.largest == 0.0f) v.scale = 1.0f;
  const char* tf = v.largest > 10000 ? "%.0f" : (v.largest < 0.001f && v.largest != 0.0f) ? "%.5f" : "%.1f";
  for (int k = 0; k < 3; ++k) {
    std::snprintf(text, sizeof text, tf, static_cast<double>(v.target[k]));
    showfield(edits[k], fields[k], text);
  }
  const double s = static_cast<double>(pixelspercm) * v.scale;
  const double a = std::fabs(s);
  const char* sf = "%.1f";
  if (s != 0.0) {
    if (a > 100) sf = "%.0f";
    if (a < 1) sf = "%.3f";
    if (a < 0.01) sf = "%.5f";
    if (a < 0.0001) sf = "%.7f";
  }
  std::snprintf(text, sizeof text, sf, s);
  showfield(edits[3], fields[3], text);
  scalevalue = static_cast<float>(s);
  if (v.axiscase < 1 || v.axiscase > 6) v.axiscase = std::clamp(defaultplane, 1, 6);
  if (planecombo != nullptr && planecombo->text() != kViewPlaneTexts[v.axiscase]) {
    if (planecombo->itemcount() >= v.axiscase)
      planecombo->setcurrentindex(v.axiscase - 1);
    else
      planecombo->settext(kViewPlaneTexts[v.axiscase]);
  }
  setctltext(defaultedit, kViewPlaneTexts[std::clamp(defaultplane, 1, 6)]);
  showslot(slotcombo, slot, slotshown);
}

void ViewPageRotation::readrotationpage() {
  if (runmode != 0) return;
  ViewRecord& v = cv();
  auto value = [&](RealField c) {
    float f = 0.0f;
    readfloat(c, f);
    return f;
  };
  for (int k = 0; k < 3; ++k) v.target[k] = value(edits[k]);
  scalevalue = value(edits[3]);
  v.scale = pixelspercm != 0.0f ? scalevalue / pixelspercm : scalevalue;
  for (int k = 0; k < 3; ++k)
    v.rot[k] = toint(std::clamp(value(edits[4 + k]), -90.0f, 90.0f));
  readrotationtexts();
  rotationslidersfromview();
}

void ViewPageRotation::readrotationtexts() {
  if (runmode != 0) return;
  if (planecombo != nullptr) {
    planetext = getctlstring(planecombo, 10);
    if (planetext.empty()) planetext = kViewPlaneTexts[1];
  }
  for (int k = 0; k < 7; ++k)
    if (edits[k] != nullptr) fields[k] = getctlnumbers(edits[k], 20);
  fields[7] = planetext;
  if (slotcombo != nullptr) slot = std::clamp(slotofcombo(slotcombo), 1, 4);
}

bool ViewPageRotation::finitefieldsread() const {
  return runmode != 0 || finitenumberfields({edits[0], edits[1], edits[2], edits[3], edits[4], edits[5], edits[6]});
}

JournalFields ViewPageRotation::exactview() const {
  const ViewRecord& v = cv();
  return exactgroup({v.target[0], v.target[1], v.target[2], v.scale, v.refscale});
}

void ViewPageRotation::applyrotation() {
  if (!finitefieldsread()) return;
  readrotationpage();
  if (journalstate == JournalState::recording) {
    JournalFields fields("$p _1 ");
    fields << pos[0] << pos[1] << pos[2] << pos[3] << "_2 " << pos[4] << pos[5] << pos[6] << "_3 " << reservedint
           << cv().axiscase << scalevalue;
    writejournalline(kDrehungCode, fields << exactview());
    std::copy(pos, pos + 7, posjournal);
  }
  posjournal[0] = -1;
  posset[0] = -1;
  parallelview(0);
  for (int k = 0; k < 7; ++k)
    if (k != 3) posset[k] = pos[k];
}

void ViewPageRotation::viewfrompositions() {
  ViewRecord& v = cv();
  for (int k = 0; k < 3; ++k)
    v.target[k] = static_cast<float>((pos[k] - 10) * static_cast<double>(v.extent[k]) / 20.0 + v.centre[k]);
  v.scale = static_cast<float>(((pos[3] - 15) * 0.98 / 15.0 + 1.0) * v.refscale);
  for (int k = 0; k < 3; ++k) v.rot[k] = pos[4 + k] - 90;
}

void ViewPageRotation::rotationslidermoved(int32_t code) {
  if (code < 0 || code > 5) return;
  int32_t now[7];
  bool moved = false;
  for (int k = 0; k < 7; ++k) {
    now[k] = getsliderpos(sliders[k]);
    moved = moved || now[k] != posset[k];
  }
  if (!moved) return;
  std::copy(now, now + 7, pos);
  viewfrompositions();
  showrotationfields();
  std::copy(now, now + 7, posset);
  parallelview(0);
  std::copy(now, now + 7, pos);
  if (journalstate == JournalState::recording) {
    bool far = false;
    for (int k = 0; k < 7; ++k) far = far || std::abs(pos[k] - posjournal[k]) > (k < 4 ? 2 : 5);
    if (far) {
      writejournalline(kDrehungCode, JournalFields("$s _1 ") << pos[0] << pos[1] << pos[2] << pos[3] << "_2 " << pos[4] << pos[5] << pos[6]);
      std::copy(pos, pos + 7, posjournal);
    }
  }
}

void ViewPageRotation::slidernotify(int32_t id, int32_t code) {
  for (platform::Control* s : sliders)
    if (s != nullptr && s->id() == id) {
      rotationslidermoved(code);
      return;
    }
}

void ViewPageRotation::help() { showhelp(207); }

void ViewPageRotation::setviewplane() {
  if (!finitefieldsread()) return;
  readrotationpage();
  ViewRecord& v = cv();
  int32_t plane = 1;
  for (int32_t i = 1; i <= 6; ++i)
    if (std::strstr(planetext.c_str(), kViewPlaneTexts[i]) != nullptr) {
      plane = i;
      break;
    }
  v.axiscase = plane;
  for (int32_t& r : v.rot) r = 0;
  for (int k = 0; k < 3; ++k) v.target[k] = v.centre[k];
  rotationslidersfromview();
  showrotationfields();
  parallelview(0);
  if (journalstate == JournalState::recording) {
    // The picture scale was read from its field with the plane: the view goes exactly.
    writejournalline(kDrehungCode, JournalFields("$x ") << plane << exactview());
  }
}

void ViewPageRotation::defaultview() {
  if (defaultedit != nullptr) {
    std::string t = getctlstring(defaultedit, 20);
    const std::size_t b = t.find_first_not_of(' ');
    t = b == std::string::npos ? "" : t.substr(b);
    int32_t plane = 1;
    for (int32_t i = 1; i <= 6; ++i)
      if (std::strstr(kViewPlaneTexts[i], t.c_str()) != nullptr) {
        plane = i;
        break;
      }
    defaultplane = plane;
  }
  fitplottedbox();
  ViewRecord& v = cv();
  for (int32_t& r : v.rot) r = 0;
  v.scale = defaultscale(v);
  v.refscale = v.scale;
  for (int k = 0; k < 3; ++k) v.target[k] = v.centre[k];
  v.axiscase = std::clamp(defaultplane, 1, 6);
  planetext = kViewPlaneTexts[v.axiscase];
  rotationslidersfromview();
  showrotationfields();
  applyrotation();
}

void ViewPageRotation::activaterotationpage() {
  if (!pageexists) return;
  if (runmode != 0 && setup) return;
  ViewRecord& v = cv();
  if (planetext.empty() || getctlstring(planecombo, 10).empty()) {
    // Measured before the first fields are shown: the scale field divides by it.
    pixelspercm = screenresolution > 0 ? static_cast<float>(screenresolution * 10 / 254) : 33.0f;
    if (pixelspercm <= 0.0f) pixelspercm = 33.0f;
    setupsliders();
    reservedint = 1;
    v.axiscase = std::clamp(defaultplane, 1, 6);
    planetext = kViewPlaneTexts[1];
    if (planecombo != nullptr) {
      fillcombo(planecombo, kViewPlaneTexts + 1, 6);
      planecombo->setcurrentindex(0);
    }
    defaultview();
  }
  rotationslidersfromview();
  slot = 1;
  showrotationfields();
  v.projection = 2;
  applyrotation();
  setup = 1;
}

void ViewPageRotation::saverotationview() {
  // Only the texts: a save writes no line, so it leaves the view as it is.
  readrotationtexts();
  const int32_t s = std::clamp(slot, 1, 4);
  for (int k = 0; k < 8; ++k) stored[s - 1][k] = fields[k];
}

void ViewPageRotation::restorerotationview() {
  const int32_t s = std::clamp(slotofcombo(slotcombo), 1, 4);
  slot = s;
  bool empty = true;
  for (const std::string& t : stored[s - 1]) empty = empty && t.empty();
  if (empty) return;
  planetext = stored[s - 1][7];
  for (int32_t i = 1; i <= 6; ++i)
    if (planetext == kViewPlaneTexts[i]) {
      cv().axiscase = i;
      if (planecombo != nullptr) planecombo->setcurrentindex(i - 1);
    }
  for (int k = 0; k < 8; ++k) fields[k] = stored[s - 1][k];
  for (int k = 0; k < 7; ++k) setctltext(edits[k], fields[k].c_str());
  applyrotation();
}

// --- The command object and its sheet ------------------------------------------------------

CmdView::CmdView() = default;
CmdView::~CmdView() {
  // The sheet goes before the page logic its callbacks point to (a sheet being destroyed
  // runs none of its callbacks).
  sheet.reset();
}

void CmdView::createviewsheet() {
  if (sheet) return;
  sheet = createclasssheet(kViewSheet, *this);
  if (sheet) placewindow(sheet.get(), 3);
}

void CmdView::pageactivated(int32_t index) {
  if (index == 0) {
    camera->activatecamerapage();
  } else {
    rotation->activaterotationpage();
    if (cv().scale == 0.0f) rotation->defaultview();
  }
}

void CmdView::cancelrotation() {
  if (rotation->runmode == 0) closeviewsheet();
}

void CmdView::togglequickview() {
  if (quickviewon)
    quickviewoff();
  else
    showquickview();
}

void CmdView::closeviewsheet() {
  if (!sheet) return;
  sheet->hide();
  rememberwindow(sheet.get(), 3);
}

// --- Handlers ---------------------------------------------------------------------------

namespace {
void ensurepages() {
  ensurecommand(viewcmd);
  if (!viewcmd->camera) {
    viewcmd->camera = std::make_unique<ViewPageCamera>();
    viewcmd->rotation = std::make_unique<ViewPageRotation>();
    initplot(1);
  }
}
}  // namespace

int32_t view(const char* line, int32_t show) {
  ensurepages();
  if (line != nullptr && !show) return 0;
  const bool created = !viewcmd->sheet;
  if (created) {
    viewcmd->createviewsheet();
    viewcmd->sheet->activatepage(0);
    viewcmd->sheet->activatepage(1);
  }
  viewcmd->sheet->show();
  if (created) {
    viewcmd->camera->defaultcamera();
    cv().projection = 1;
  }
  return 0;
}

void restartview() {
  mainview = ViewRecord{};
  setviewstartvalues(mainview);
  currentview = &mainview;
  if (viewcmd == nullptr || !viewcmd->camera) return;
  static_cast<CameraPageValues&>(*viewcmd->camera) = CameraPageValues{};
  static_cast<RotationPageValues&>(*viewcmd->rotation) = RotationPageValues{};
  // As the sheet made at start activates its two pages, then the view command's defaults.
  viewcmd->pageactivated(0);
  viewcmd->pageactivated(1);
  viewcmd->camera->defaultcamera();
  cv().projection = 1;
}

void rotationdefaultview() {
  ensurepages();
  if (viewcmd->sheet) viewcmd->sheet->activatepage(1);
  viewcmd->rotation->defaultview();
}

void journaldragview() {
  if (journalstate != JournalState::recording) return;
  const ViewRecord& v = cv();
  if (v.projection == 2)
    writejournalline(kDrehungCode, JournalFields("$m _4 ").values(v.rot, 3));
  else
    writejournalline(kKameraCode, JournalFields("$m _4 ") << v.phi << v.psi);
}

int32_t kamera(const char* line, int32_t show) {
  ensurepages();
  ViewPageCamera& c = *viewcmd->camera;
  c.runmode = commandrunmode(line, show);
  c.activatecamerapage();
  if (line != nullptr) {
    // Without the sheet the player keeps the dialog it had.
    beginreplay("Ansicht: Kameraposition", "View: Camera position", show && viewcmd->sheet,
                viewcmd->sheet.get());
    ViewRecord& v = cv();
    // The line's values, taken only when all of it reads: the positions of the sliders; an
    // Apply's reserved values, eye distance and up vector, and (lines of this version) the
    // view exactly as the desktop showed it; a drag's angles.
    JournalRecord r(line);
    const char action = r.action();
    int32_t pos[6];
    std::copy(c.pos, c.pos + 6, pos);
    int32_t reservedint = c.reservedint;
    float reservedfloat = c.reservedfloat, distance = v.distance;
    std::string up;
    float exact[10];
    float turned[2] = {v.phi, v.psi};
    if (action == 'm') {
      r.group(4).values(turned[0], turned[1]).required();
    } else {
      r.group(1).values(pos[0], pos[1], pos[2]);
      r.group(2).values(pos[3], pos[4], pos[5]);
    }
    if (action == 'p') {
      r.group(3).values(reservedint, reservedfloat, distance, JournalText{up, 32});
      r.group(5).values(exact[0], exact[1], exact[2], exact[3], exact[4], exact[5], exact[6], exact[7], exact[8],
                        exact[9]);
    }
    if (!r.read()) {
      c.runmode = 0;
      return 0;
    }
    // The up vector is a list ("_" an empty one) of up to three numbers.
    if (up == "_") up.clear();
    if (const NumberList l = checkreallist(up); l.status != NumberScan::ok) {
      refuselinenumber(line, l.word, l.status);
      refusedline = line;
      c.runmode = 0;
      return 0;
    }
    if (!listcount(up, kUpField, line)) {
      c.runmode = 0;
      return 0;
    }
    const bool exactview = r.has(5);
    const bool third = r.has(3);
    const bool dragged = action == 'm';
    std::copy(pos, pos + 6, c.pos);
    if (third) {
      c.reservedint = reservedint;
      c.reservedfloat = reservedfloat;
      v.distance = distance;
      c.uptext = up;
    }
    bool differs = false;
    for (int k = 0; k < 6; ++k) differs = differs || c.pos[k] != c.posset[k];
    if (action == 'm') {
      // A drag in the window: its angles exactly, in the bounds the drag keeps.
      if (dragged && std::isfinite(turned[0]) && std::isfinite(turned[1])) {
        v.phi = std::clamp(turned[0], -180.0f, 180.0f);
        v.psi = std::clamp(turned[1], 0.0f, 180.0f);
        perspective(0);
        c.cameraslidersfromview();
        journaldragview();
      }
    } else if (action == 's' && differs) {
      c.viewfrompositions();
      c.cameraslidersfromview();
      c.applycamera();
    } else if (action == 'p') {
      // A recorded "Apply" reproduces its view: the exact view of the line, or in lines
      // written before it the positions, the eye distance and the up vector.
      c.viewfrompositions();
      float up[3] = {};
      const int32_t n = parsefloats(c.uptext.c_str(), up, 3);
      for (int32_t k = 0; k < n; ++k) v.up[k] = up[k];
      if (exactview) {
        std::copy(exact, exact + 3, v.target);
        v.phi = exact[3];
        v.psi = exact[4];
        v.zoom = exact[5];
        v.distance = exact[6];
        std::copy(exact + 7, exact + 10, v.up);
      }
      c.cameraslidersfromview();
      c.applycamera();
    }
    if (viewcmd->sheet && viewcmd->sheet->activepage() != 0) viewcmd->sheet->activatepage(0);
  }
  c.runmode = 0;
  return 0;
}

int32_t drehung(const char* line, int32_t show) {
  ensurepages();
  ViewPageRotation& r = *viewcmd->rotation;
  r.runmode = commandrunmode(line, show);
  r.activaterotationpage();
  if (line != nullptr) {
    beginreplay("Ansicht: Drehung", "View: Rotation", show && viewcmd->sheet, viewcmd->sheet.get());
    if (viewcmd->sheet && viewcmd->sheet->activepage() != 1) viewcmd->sheet->activatepage(1);
    ViewRecord& v = cv();
    // The line's values, taken only when all of it reads and the plane is one of the six: the
    // positions of the sliders; an Apply's reserved value, plane and scale value; a plane's
    // number; a drag's rotations; and for an Apply or a plane of this version the target,
    // picture scale and reference scale exactly as the desktop showed them.
    JournalRecord rec(line);
    const char action = rec.action();
    int32_t pos[7];
    std::copy(r.pos, r.pos + 7, pos);
    int32_t reservedint = r.reservedint, axiscase = v.axiscase;
    float scalevalue = r.scalevalue;
    int32_t turned[3] = {v.rot[0], v.rot[1], v.rot[2]};
    int32_t plane = 1;
    float exact[5];
    if (action == 'm') {
      rec.group(4).values(turned[0], turned[1], turned[2]).required();
    } else if (action == 'x') {
      rec.group(0).values(plane).required().field("view plane");
    } else {
      rec.group(1).values(pos[0], pos[1], pos[2], pos[3]);
      rec.group(2).values(pos[4], pos[5], pos[6]);
      if (action == 'p') rec.group(3).values(reservedint, axiscase, scalevalue);
    }
    if (action == 'p' || action == 'x') rec.group(5).values(exact[0], exact[1], exact[2], exact[3], exact[4]);
    if (!rec.read() || (action == 'x' && !journalrange(line, plane, 1, 6))) {
      r.rotationslidersfromview();
      r.runmode = 0;
      return 0;
    }
    const bool exactview = rec.has(5);
    const bool dragged = action == 'm';
    std::copy(pos, pos + 7, r.pos);
    r.reservedint = reservedint;
    v.axiscase = axiscase;
    r.scalevalue = scalevalue;
    bool differs = false;
    for (int k = 0; k < 7; ++k) differs = differs || r.pos[k] != r.posset[k];
    if (action == 'm') {
      // A drag in the window: its rotations exactly.
      if (dragged) {
        for (int k = 0; k < 3; ++k) v.rot[k] = std::clamp(turned[k], -90, 90);
        parallelview(0);
        journaldragview();
      }
    } else if (action == 's' && differs) {
      r.viewfrompositions();
      r.rotationslidersfromview();
      r.applyrotation();
    } else if (action == 'x') {
      v.axiscase = plane;
      r.planetext = kViewPlaneTexts[plane];
      r.setviewplane();
      if (exactview) {
        std::copy(exact, exact + 3, v.target);
        v.scale = exact[3];
        v.refscale = exact[4];
        r.rotationslidersfromview();
        parallelview(0);
      }
    } else if (action == 'p') {
      // A recorded "Apply" reproduces its view: target and rotations from the positions,
      // the picture scale from the scale value of the line.
      r.viewfrompositions();
      if (r.scalevalue != 0.0f && pixelspercm != 0.0f) v.scale = r.scalevalue / pixelspercm;
      if (exactview) {
        std::copy(exact, exact + 3, v.target);
        v.scale = exact[3];
        v.refscale = exact[4];
      }
      if (v.axiscase >= 1 && v.axiscase <= 6) r.planetext = kViewPlaneTexts[v.axiscase];
      r.rotationslidersfromview();
      r.applyrotation();
    }
  }
  r.rotationslidersfromview();
  r.runmode = 0;
  return 0;
}

void installoutputhooks() {
  graphicshooks.refreshcamerapage = [] {
    if (viewcmd != nullptr && viewcmd->camera && viewcmd->sheet) viewcmd->camera->showcamerafields();
  };
  graphicshooks.refreshrotationpage = [] {
    if (viewcmd != nullptr && viewcmd->rotation) viewcmd->rotation->showrotationfields();
  };
  graphicshooks.quickviewbuttons = [](const char* text) {
    if (viewcmd == nullptr || !viewcmd->camera) return;
    setctltext(viewcmd->camera->qvbutton, text);
    setctltext(viewcmd->rotation->qvbutton, text);
  };
  graphicshooks.psaxes = [] { psaxes(); };
  faceplothooks.psline3d = [](const float* a, const float* b, int32_t colour) {
    const float pts[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
    psline3d(pts, 0, 1, colour);
  };
  faceplothooks.psface3d = [](const float* coords, const int32_t* face, const int32_t* codes,
                              int32_t colour) { psface3d(coords, face, codes, colour); };
}

void resetviewcommand() { graphicsstate.viewcommand = ViewCommand{}; }
