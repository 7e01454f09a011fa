// The plotted set: which elements the structure plot shows. Declared with the drawing
// layer's services, which the structure operations call.
#pragma once
#include "cpprout/graphics/services.h"
#include <cstdint>

// The picture of the whole structure of type (2 FE, else macro) in place of what was shown,
// as the plot command draws it with its settings, every element in the plotted set; framed
// anew when the picture showed another structure or none. An empty structure leaves the
// picture empty. For commands whose picture would otherwise lag behind what they changed.
// No journal line: a replay draws the same.
// Drawn only where the picture is shown (see picturesfollow); where it is not, the plotted
// set and the view follow all the same, so that the lines after it act on the view a
// desktop has. While a PostScript page is written the picture is the window's alone
// (drawforwindow): the page holds what is plotted into it.
void plotwholestructure(int32_t type);

// Whether a command's picture follows it now: always on a desktop; in a headless run only
// once the run has drawn (a run that never draws never makes the GL context).
bool picturesfollow();
