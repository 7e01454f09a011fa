#include "cpprout/selection/commands.h"

#include "cpprout/selection/checkfe.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/layer.h"
#include "cpprout/selection/selectelem.h"
#include "cpprout/selection/selectlayer.h"
#include "cpprout/selection/selectnode.h"

void resetselectioncommands() {
  resetselectelemcommand();
  resetselectnodecommand();
  resetselectlayercommand();
  resetdigicommand();
  resetlayercommand();
  resetcheckfecommand();
}
