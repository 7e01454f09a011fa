// Colour classes of the scalar field: the value range cut into classes, each with a palette
// colour, which every scalar-field plot asks through valuecolorindex; the defaults, reset
// and set-up of the scalar-field settings; and the colour bars of the classes (the legend)
// and of palette entries.
//
// Class tables for n classes hold n + 3 entries (classtablesize). limits[0] is the field
// minimum lowered by a thousandth of the field range, limits[1] the lower bound,
// limits[1 .. n + 1] the class limits ascending with limits[n + 1] the upper bound,
// limits[n + 2] the field maximum raised by the thousandth. colours[0] is the colour below
// the classes, colours[1 .. n] the class colours, colours[n + 1] and colours[n + 2] the
// colour above. A value in (limits[k - 1], limits[k]] has colours[k - 1]; the first class
// also takes its lower limit.
#pragma once
#include <cstdint>

// The defaults of a prepared field (nothing while no factor list exists): plot kind 2, 20
// equal classes between the field's smallest and largest value, colours 20.. and 40 above,
// no zero colour, numbers with 2 decimals in font 2, columns 0.6 and 2.0, the section
// settings, the colour bar at 2 % / 10 % with 50 % height and the empty load-case legend;
// the scalar-field sheet becomes the active postprocessing sheet.
void scalarfielddefaults();
// Element selection all 1 for the FE elements; field values, class tables and factors
// freed. Run when a store is made.
void resetscalarfield();
// resetscalarfield, the node field computed, the element selection all 1 again, the
// defaults, and a zeroed factor list with one factor per data set; the class tables follow
// the defaults. Nothing more when no node field can be made.
void setupscalarfield();
// The node field when it is absent: computed with the factors of a field set up before, or
// set up anew (setupscalarfield) when there are none.
void ensurenodefield();
// Builds the class tables from the settings and the field range: 0, or 1 when there is no
// field (message 63483, no tables). With array-view values of its own the classes are
// built from the bounds as they stand.
int32_t buildcolourclasses();
// Palette index of a value; 2 without class tables.
int32_t valuecolorindex(float value);
// The colour bar of the class tables at the colour-bar position, labelled at its bounds
// and at the number of labels the settings ask for; nothing without classes.
void showlegend();
// Palette entries first .. first + count (clamped to 0..255) as a colour bar at the
// colour-bar position, labelled with their indices.
void showpaletterange(int32_t first, int32_t count);

// The label flags of the legend for a class table of size entries with labels wanted:
// entries 1 and size - 2, and every step-th from 1 with step (size - 2) / (labels - 1), all
// of them class bounds (1 .. size - 2): one label per bound at most.
void legendlabels(int32_t size, int32_t labels, int32_t* flags);
// The label step of a palette range of m entries.
int32_t palettelabelstep(int32_t m);
