// The colour palette: 256 RGB entries addressed by colour index, the routines that fill
// ranges of it, and its start contents.
#pragma once
#include <cstdint>

// values: index, r, g, b; sets the entry when the index is 0..255 (low byte of each value).
void paletteentry(const int32_t* values);
// values: first, count, from, to (percent): a grey ramp.
void palettegrey(const int32_t* values);
// values: first, count, hue, saturation, lightness end, lightness start.
void palettehue(const int32_t* values);
// The result-colour spectrum over entries first .. first + count.
void palettespectrum(int32_t first, int32_t count);
// values: first, count, r1, g1, b1, r2, g2, b2: a linear RGB ramp over first .. first + count.
void paletteramp(const int32_t* values);
// HLS to RGB as the hue ramp and the spectrum use it (hue 360 blue, 240 green, 120 red).
void hlstorgb(int32_t hue, int32_t lightness, int32_t saturation, int32_t* r, int32_t* g,
              int32_t* b);
int32_t huevalue(float m1, float m2, int32_t hue);
// The start contents of the palette and the colour indices of the drawing layer.
void initcolors();
// Makes index the background colour: GL clear colour, drawing colour moved off it. An
// index outside 0..255 is taken as 0 or 255. Returns the index used.
int32_t setbackgroundcolour(int32_t index);
// The palette entry as 0x00BBGGRR.
uint32_t palettergb(int32_t index);
