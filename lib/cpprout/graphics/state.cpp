#include "cpprout/graphics/state.h"

#include "cpprout/graphics/defcolor.h"
#include "cpprout/graphics/displaytext.h"
#include "cpprout/graphics/font.h"
#include "cpprout/graphics/lightsource.h"
#include "cpprout/graphics/plotnum.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/postcolor.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/viewcmd.h"

Lifelong<GraphicsState> graphicsstorage;

GraphicsState::GraphicsState() = default;
GraphicsState::~GraphicsState() = default;
GraphicsState& GraphicsState::operator=(GraphicsState&&) = default;

void resetgraphicsstate() { graphicsstate = GraphicsState{}; }
