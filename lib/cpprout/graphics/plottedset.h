// The plotted set: which elements the structure plot shows. Declared with the drawing
// layer's services, which the structure operations call.
#pragma once
#include "cpprout/graphics/services.h"
