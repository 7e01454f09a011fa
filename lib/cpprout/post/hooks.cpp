/*
 * Connects the drawing layer's hooks to the postprocessing through small functions that look up
 * the current dialog and result store at each call, not at installation.
 */
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/commands.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/services.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"

void installposthooks() {
  faceplothooks.valuecolorindex = [](float value) { return valuecolorindex(value); };
  graphicshooks.showpaletterange = [](int32_t first, int32_t count) { showpaletterange(first, count); };
  graphicshooks.showvisualizeangle = [] {
    // Without a scalar-field command or its page the call does nothing.
    if (ScalarPageVisualize* visualize = scalarfieldcmd ? scalarfieldcmd->visualizepage() : nullptr)
      visualize->showvisualizeangle();
  };
  surfacehooks.integrationpointresults = [] {
    for (const ResultSet& s : poststore.sets)
      if (s.kind == 20) return true;
    return false;
  };
}
