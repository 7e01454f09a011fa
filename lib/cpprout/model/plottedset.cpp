#include "cpprout/model/plottedset.h"

void dropplottedset() {}
void dropelementcentres() {}
void plotallelements(int32_t) {}
void reselectandplot(int32_t, int32_t) {}
