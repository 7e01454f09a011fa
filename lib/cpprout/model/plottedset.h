// Plotted-set services that the structure operations use.
#pragma once
#include <cstdint>

// Drops the plotted element flags and the element-centre cache of the plot parameter block.
void dropplottedset();
// Drops only the element-centre cache (rows were reordered, the plotted set stays).
void dropelementcentres();
// Makes every element of the structure of type the plotted set.
void plotallelements(int32_t type);
// Makes the plotted set the selection again after rows changed and replots the structure
// of type (2 FE, else macro); samepicture goes to the plot parameter block.
void reselectandplot(int32_t type, int32_t samepicture);
