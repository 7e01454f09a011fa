#include "cpprout/selection/commands.h"

#include "cpprout/selection/assignids.h"
#include "cpprout/selection/checkfe.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/information.h"
#include "cpprout/selection/layer.h"
#include "cpprout/selection/layername.h"
#include "cpprout/selection/selectelem.h"
#include "cpprout/selection/selectlayer.h"
#include "cpprout/selection/selectnode.h"
#include "cpprout/selection/sort.h"

void resetselectioncommands() {
  resetselectelemcommand();
  resetselectnodecommand();
  resetselectlayercommand();
  resetdigicommand();
  resetlayercommand();
  resetlayernamecommand();
  resetassignidscommand();
  resetinformationcommand();
  resetsortcommand();
  resetcheckfecommand();
}
