// The handlers of the postprocessing commands for the command table, and the entries the
// drawing layer and the shell reach the postprocessing through.
#pragma once
#include <cstdint>

// Command 43: a journal line or null, and the show-dialog flag.
int32_t postdata(const char* line, int32_t show);
// Command 36.
int32_t scalarfield(const char* line, int32_t show);
// Command 37.
int32_t vectorfield(const char* line, int32_t show);

// Connects the postprocessing to the hooks of the drawing layer and the shell (start-up;
// the program reset clears them): the value colours of the face plots, the palette's
// colour bar, the integration-point results of the face approximation, the animation
// frames and whether results are stored.
void installposthooks();
