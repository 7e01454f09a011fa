// The mesh shows on every picture that fills the faces of a structure, on the screen and
// on the page: a face's sides never take the colour the face is filled in.
// - Screen: the sides are drawn in the drawing colour; where a face is filled in that very
//   colour (the plot's defaults fill in colour index 1, white, which is the drawing colour
//   too; a layer without a colour of its own fills in it as well), its sides are drawn
//   black on a light face and white on a dark one.
// - Page: the sides are black ink; a face whose colour comes out black on the paper, or
//   nearly (the screen's white turned round for the white paper, or colour 0 on a light
//   background), is filled with the paper's white instead, so that its sides stand out as
//   on the screen's white faces.
// Only what is drawn follows this: the colour modes, indices and palettes that files and
// journals store stay as they are. Faces coloured by result values and lit faces keep
// their colours (a colour bar tells what they mean).
#pragma once
#include <array>
#include <cstdint>

// The RGB (0..255) of the sides of a face filled in palette index fill, on the screen.
std::array<uint8_t, 3> screensides(int32_t fill);
// The grey level (0 black .. 1 white) that a screen grey of level comes out in on the page.
double paperlevel(double level);
// The grey level that palette index colour comes out in on the page, or -1 for a colour the
// page writes as a colour (not grey).
double papergrey(int32_t colour);
// Whether a face of palette index fill is filled with the paper's white on a page.
bool paperwhitefill(int32_t fill);
