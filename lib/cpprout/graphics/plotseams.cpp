#include "cpprout/graphics/plotseams.h"

void setlistname(const char* /*name*/) {}

void plottempnodes(const float* /*points*/, const int32_t* /*flags*/, int32_t /*count*/,
                   int32_t /*colour*/) {}

void plotnewelems(int32_t /*type*/, int32_t /*usegiven*/, const int32_t* /*flags*/) {}
