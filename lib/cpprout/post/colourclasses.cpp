/*
 * Sets up the scalar-field settings and keeps the table that maps field values to colours.
 * buildcolourclasses makes sure there is a field and fills the limits and colours in scalarstate;
 * valuecolorindex looks values up in them and showlegend draws them as a bar. The table follows
 * the field range and class settings only when it is built, so a change to either needs a new
 * buildcolourclasses call. showpaletterange is independent of the table and draws a stretch of the
 * palette itself.
 */
#include "cpprout/post/colourclasses.h"

#include <algorithm>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/colorbar.h"
#include "cpprout/model/state.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/state.h"

namespace {

// With size 0, valuecolorindex answers 2 for any value and showlegend draws nothing.
void freeclasstables() {
  scalarstate.classlimits.clear();
  scalarstate.classcolours.clear();
  scalarstate.classtablesize = 0;
}

// Entry 0 stays 0 because elements count from 1.
void allelementsvisible() {
  const int32_t elems = std::max(festruct.elemcount, 0);
  scalarselection.assign(static_cast<size_t>(elems) + 1, 1);
  scalarselection[0] = 0;
  scalarselectioncount = elems;
}

bool arrayvaluesheld() { return scalarfieldhooks.arraydataheld(); }

}  // namespace

// Does nothing while there are no case factors. The class bounds are copied from fieldrange, so
// the field must have been computed before.
void scalarfielddefaults() {
  if (casefactorcount == 0) return;
  activepostsheet = 1;
  ScalarFieldState& s = scalarstate;
  s.plotkind = 2;
  s.annotdigits = 2;
  s.classcount = 20;
  classbounds[0] = fieldrange.smallest;
  classbounds[1] = fieldrange.largest;
  s.abovecolour = 40;
  s.firstcolour = 20;
  s.zerocolour = -1;
  s.classmode = 1;
  s.annotfont = 2;
  s.columnsize = 0.6f;
  s.columnheight = 2.0f;
  s.sectionheight = 2.0f;
  s.sectioncolour = 2.0f;
  s.sectiondir[0] = s.sectiondir[1] = 0.0f;
  s.sectiondir[2] = 1.0f;
  s.planecount = 0;
  ColorBarSettings& c = colorbarsettings;
  c.colourbarx = 2;
  c.colourbary = 10;
  c.colourbarheight = 50;
  c.colourbardigits = 2;
  c.colourbarvalues = 5;
  loadcaselegend.legendpos[0] = 20;
  loadcaselegend.legendpos[1] = 5;
  loadcaselegend.legendfont = 2;
  loadcaselegend.legendtext.clear();
  postmode = 1;
}

void resetscalarfield() {
  allelementsvisible();
  freescalarfields();
  freeclasstables();
  casefactors.clear();
  casefactorcount = 0;
  scalarfielddefaults();
}

void setupscalarfield() {
  resetscalarfield();
  if (nodefield.empty()) nodescalarfield();
  // Without a field the defaults and zero factors below are not set.
  if (nodefield.empty()) return;
  allelementsvisible();
  scalarfielddefaults();
  // One factor per stored set, all 0: the field just made does not count as a choice by the user.
  if (poststore.setcount() > 0) casefactors.assign(static_cast<size_t>(poststore.setcount()), 0.0f);
  // The field computed above built its classes from the settings it found; they follow the
  // defaults now in force.
  if (scalarstate.classtablesize > 0) buildcolourclasses();
}

void ensurenodefield() {
  if (!nodefield.empty()) return;
  // A field set up before keeps its factors and settings: only its values are made again
  // (after "New", or a changed element selection, freed them).
  if (casefactors.empty()) {
    setupscalarfield();
    return;
  }
  // After "New" no data set is chosen until the user chooses: the field made meanwhile
  // (of the first data set) does not choose one.
  const std::vector<float> chosen = casefactors;
  const bool none = std::all_of(chosen.begin(), chosen.end(), [](float f) { return f == 0.0f; });
  nodescalarfield();
  // Factors belong to sets by position, so the old ones return only if their number is still the
  // same.
  if (none && casefactors.size() == chosen.size()) casefactors = chosen;
}

// Returns 0 with a table built, 1 without a field. Entry 0 stands for values below the classes,
// entries 1 to classcount + 1 hold the class bounds, and the last is the top of the box above
// them.
int32_t buildcolourclasses() {
  // This may run setupscalarfield, which calls back here only once nodefield is filled;
  // ensurenodefield then returns at once, so the recursion ends.
  ensurenodefield();
  if (nodefield.empty() && !arrayvaluesheld()) {
    msgid(63483);
    freeclasstables();
    return 1;
  }
  ScalarFieldState& s = scalarstate;
  if (s.classcount < 1) s.classcount = 20;
  s.limitcount = std::clamp(s.limitcount, 0, kIndividualLimits);
  // Individual limits enclose one class fewer than their number: 5 limits give 4 classes. With no
  // limits the table still has 2 entries, so the index size - 2 below stays valid.
  if (s.classmode == 2) s.classcount = s.limitcount - 1;
  const int32_t size = s.classcount + 3;
  const float lowest = fieldrange.smallest, highest = fieldrange.largest;
  std::vector<float>& limits = s.classlimits;
  std::vector<int32_t>& colours = s.classcolours;
  limits.assign(static_cast<size_t>(size), 0.0f);
  colours.assign(static_cast<size_t>(size), 0);
  s.classtablesize = size;
  limits[0] = lowest;
  colours[0] = s.belowcolour;
  if (s.classmode <= 1) {
    // Bounds that are equal or reversed are replaced by the field's own range.
    if (classbounds[1] - classbounds[0] < 1e-10f) {
      classbounds[0] = lowest;
      classbounds[1] = highest;
    }
    const int32_t n = s.classcount;
    limits[1] = classbounds[0];
    colours[1] = s.firstcolour;
    // Bounds 0 to 10 with 4 classes and first colour 20 give limits 0, 2.5, 5, 7.5, 10 and class
    // colours 20 to 23.
    const float step = (classbounds[1] - classbounds[0]) / static_cast<float>(n);
    for (int32_t k = 2; k < size; ++k) {
      limits[static_cast<size_t>(k)] = limits[static_cast<size_t>(k - 1)] + step;
      colours[static_cast<size_t>(k)] = colours[static_cast<size_t>(k - 1)] + 1;
    }
    // Written again, because the repeated additions can miss the upper bound by rounding.
    limits[static_cast<size_t>(n + 1)] = classbounds[1];
  } else {
    // The limit values have to ascend, since valuecolorindex finds its class by binary search.
    for (int32_t i = 0; i < s.limitcount && i + 1 < size; ++i) {
      limits[static_cast<size_t>(i + 1)] = s.limitvalues[i];
      colours[static_cast<size_t>(i + 1)] = s.limitcolourson ? s.limitcolours[i] : s.firstcolour + i;
    }
  }
  // Comes after both branches, as the running colours have also filled these two entries.
  colours[static_cast<size_t>(size - 2)] = colours[static_cast<size_t>(size - 1)] = s.abovecolour;
  limits[static_cast<size_t>(size - 1)] = highest;
  // Moves only the outer two limits: a field from 0 to 10 gets -0.01 and 10.01.
  const float d = (highest - lowest) / 1000.0f;
  limits[0] -= d;
  limits[static_cast<size_t>(size - 1)] += d;
  return 0;
}

// A class includes its upper bound. With limits 0, 2.5, 5, 7.5, 10 and colours from 20, the value
// 2.5 gives 20 and 3 gives 21.
int32_t valuecolorindex(float value) {
  const ScalarFieldState& s = scalarstate;
  const int32_t size = s.classtablesize;
  if (size < 2 || static_cast<int32_t>(s.classlimits.size()) < size ||
      static_cast<int32_t>(s.classcolours.size()) < size)
    return 2;
  // Tested before the classes, so an exact zero gets its own colour wherever it lies; a negative
  // zerocolour switches this off.
  if (value == 0.0f && s.zerocolour >= 0) return s.zerocolour;
  const float* limits = s.classlimits.data();
  const int32_t* colours = s.classcolours.data();
  // These two tests keep the search below inside entries 1 to size - 2.
  if (value < limits[1]) return colours[0];
  if (value > limits[size - 2]) return colours[size - 1];
  // The smallest k in 1 .. size - 2 with value <= limits[k].
  const int32_t k = static_cast<int32_t>(std::lower_bound(limits + 1, limits + size - 1, value) - limits);
  // k is 1 only for a value equal to the lowest bound, which belongs to the first class, not to
  // the colour below it.
  return k == 1 ? colours[1] : colours[k - 1];
}

void legendlabels(int32_t size, int32_t labels, int32_t* flags) {
  std::fill(flags, flags + std::max(size, 0), 0);
  if (labels <= 0 || size < 3) return;
  flags[1] = 1;
  flags[size - 2] = 1;
  if (labels <= 2) return;
  // The number of labels is a goal: size 23 with 5 labels gives step 5 and marks 1, 6, 11, 16, 21,
  // but size 13 with 4 labels marks 1, 4, 7, 10 and 11.
  const int32_t step = std::max((size - 2) / (labels - 1), 1);
  // Only the class bounds 1 .. size - 2 are labelled: entry size - 1 is the top of the box
  // above the classes (the field's largest value raised by a thousandth of its range), no
  // bound of the scale, and a step that divides the classes would reach it.
  for (int32_t k = step + 1; k <= size - 2; k += step) flags[k] = 1;
}

void showlegend() {
  const ScalarFieldState& s = scalarstate;
  const int32_t size = s.classtablesize;
  if (s.classcount <= 0 || size < 2 || static_cast<int32_t>(s.classlimits.size()) < size) return;
  std::vector<int32_t> flags(static_cast<size_t>(size), 0);
  const ColorBarSettings& c = colorbarsettings;
  legendlabels(size, c.colourbarvalues, flags.data());
  ColorBar bar;
  bar.x = c.colourbarx;
  bar.y = c.colourbary;
  bar.size = c.colourbarheight;
  // The bar points into the class table and the local flags, so both must stay unchanged until it
  // is drawn.
  bar.colours = s.classcolours.data();
  bar.values = s.classlimits.data();
  bar.labelflags = flags.data();
  bar.count = size;
  bar.decimals = c.colourbardigits;
  bar.labels = c.colourbarvalues > 0;
  bar.horizontal = c.colourbarhorizontal;
  drawcolorbar(bar);
}

int32_t palettelabelstep(int32_t m) {
  if (m > 200) return 25;
  if (m > 100) return 15;
  if (m > 50) return 10;
  if (m > 20) return 5;
  if (m > 10) return 2;
  return 1;
}

void showpaletterange(int32_t first, int32_t count) {
  first = std::max(first, 0);
  // The last index is included: first 20 and count 5 show the six colours 20 to 25. A first index
  // of 255 or more leaves fewer than two entries and returns below.
  const int32_t last = std::min(first + count, 255);
  const int32_t m = last - first + 1;
  if (m < 2) return;
  std::vector<int32_t> colours(static_cast<size_t>(m)), flags(static_cast<size_t>(m), 0);
  std::vector<float> values(static_cast<size_t>(m));
  const int32_t step = palettelabelstep(m);
  for (int32_t k = 0; k < m; ++k) {
    colours[static_cast<size_t>(k)] = first + k;
    values[static_cast<size_t>(k)] = static_cast<float>(first + k);
    // The last entry gets a label even off the step: 60 entries have step 10 and seven labels.
    flags[static_cast<size_t>(k)] = k % step == 0 || k == m - 1;
  }
  const ColorBarSettings& c = colorbarsettings;
  ColorBar bar;
  bar.x = c.colourbarx;
  bar.y = c.colourbary;
  bar.size = c.colourbarheight;
  bar.colours = colours.data();
  bar.values = values.data();
  bar.labelflags = flags.data();
  bar.count = m;
  bar.decimals = 0;
  bar.labels = 1;
  bar.horizontal = 0;
  bar.entrylabels = 1;
  drawcolorbar(bar);
}
