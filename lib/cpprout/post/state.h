// Program-wide state of the postprocessing kernels: the result store and the scalar field
// made from it. Each global is declared here once and defined in state.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cpprout/post/poststore.h"

// Smallest and largest value of a field, overall and over the scalar-field element
// selection.
struct FieldRange {
  float smallest = 0;
  float largest = 0;
  float selsmallest = 0;
  float sellargest = 0;
};

// Factor per result data set (0: not shown); an empty array is absent.
extern std::vector<float> casefactors;
extern int32_t casefactorcount;
// Scalar-field element selection: per FE element (1-based) > 0 when in it; empty when absent.
extern std::vector<int32_t> scalarselection;
extern int32_t scalarselectioncount;
// Node field: FE nodes 1..node count, then the extra surface points; empty when absent.
extern std::vector<float> nodefield;
extern int32_t nodefieldlength;
// Element field: one value per FE element (1-based); empty when absent.
extern std::vector<float> elemfield;
extern int32_t elemfieldlength;
// Spreading modes: 0 mean value, 1 smallest value, 2 largest value.
extern int32_t elemtonodemode;
extern int32_t nodetoelemmode;
// Kind and points per direction of the first active set of the last computation.
extern int32_t fieldkind;
extern int32_t fieldpoints;
extern FieldRange fieldrange;
extern float classbounds[2];
extern int32_t forcerecompute;
extern int32_t lastselectedcount;

// What the field computation asks of the scalar-field plots; an unset hook does nothing
// (answers no).
struct ScalarFieldHooks {
  std::function<void()> buildcolourclasses;  // rebuild the colour classes from the field
  std::function<bool()> arraydataheld;       // the array-plot page holds data of its own
};
extern ScalarFieldHooks scalarfieldhooks;

// Frees the node and element fields so that the next computation makes them anew.
void freescalarfields();
// Puts the scalar-field globals back to their start values (hooks kept).
void resetscalarfieldstate();
// Resets the store, the scalar field and the hooks.
void resetpoststate();
