#include "cpprout/post/state.h"

PostStore poststore;

std::vector<float> casefactors;
int32_t casefactorcount = 0;
std::vector<int32_t> scalarselection;
int32_t scalarselectioncount = 0;
std::vector<float> nodefield;
int32_t nodefieldlength = 0;
std::vector<float> elemfield;
int32_t elemfieldlength = 0;
int32_t elemtonodemode = 0;
int32_t nodetoelemmode = 0;
int32_t fieldkind = 0;
int32_t fieldpoints = 0;
FieldRange fieldrange;
float classbounds[2] = {0, 0};
int32_t forcerecompute = 0;
int32_t lastselectedcount = 0;
ScalarFieldHooks scalarfieldhooks;

void freescalarfields() {
  nodefield.clear();
  nodefieldlength = 0;
  elemfield.clear();
  elemfieldlength = 0;
}

void resetscalarfieldstate() {
  casefactors.clear();
  casefactorcount = 0;
  scalarselection.clear();
  scalarselectioncount = 0;
  freescalarfields();
  elemtonodemode = 0;
  nodetoelemmode = 0;
  fieldkind = 0;
  fieldpoints = 0;
  fieldrange = FieldRange();
  classbounds[0] = classbounds[1] = 0;
  forcerecompute = 0;
  lastselectedcount = 0;
}

void resetpoststate() {
  poststore = PostStore();
  resetscalarfieldstate();
  scalarfieldhooks = ScalarFieldHooks();
}
