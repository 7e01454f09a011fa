#include "cpprout/commands/reset.h"

#include "cpprout/commands/demo.h"
#include "cpprout/editing/state.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/intersection/state.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/state.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/state.h"

void resetsubsystems() {
  resetframeworkstate();
  resetmodelstate();
  resetgraphicsstate();
  resetselectionstate();
  resetloadstate();
  resetpoststate();
  reseteditingstate();
  resetsubdivisionstate();
  resetexchangestate();
  resetvdafsstate();
  resetintersectionstate();
  resetcommandstate();
}
