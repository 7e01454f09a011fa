#include "cpprout/commands/release.h"

#include "cpprout/exchange/resbufpool.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/services.h"
#include "cpprout/intersection/durchdr.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/layers.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/services.h"
#include "cpprout/vdafs/services.h"

void freeall(int32_t mode) {
  dropquickviewflags();
  for (int32_t t = 1; t <= 6; ++t) freestruct(t);
  freedurchdrdata();
  freeresbufpool();
  freenodeloads();
  freerestrictions();
  freeelemloads();
  freesectionvalues();
  freevdadata();
  freematerials();
  heldfiles.forget(4);  // the loads released as a whole came from no file
  freesurfacedata();
  clearpostdata();
  deletetext(0, 0);
  dropplottedset();
  clearcoorsystab();  // every coordinate-system record loses its number
  deletelists(1);
  clearlayers();
  if (mode != 0 && mode != 2) cancelarrayviewifopen();
}
