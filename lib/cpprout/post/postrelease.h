// Releases of the postprocessing data: everything made from the FE structure as it was when
// the data was made (the result store, the scalar field, the vector field, the animation
// frames). clearpostdata and freeanimation are the services the folders above call
// (services.h); the vector values and the animation frames also see for themselves when
// the structure they were made from was released (dropstalevectors, dropstaleanimation).
#pragma once
#include <vector>

#include "cpprout/post/services.h"
#include "cpprout/post/state.h"

// Frees the result store (nothing without one) and clears both field states. The postdata
// command's "Delete" calls it directly.
void freepoststore();
// Frees the arrays of the scalar field (node and element values, class tables, factors,
// element selection) and zeroes its settings; the next preparation sets the defaults again.
// The spreading modes of the node/element conversion stay.
void clearscalarfield();
// Frees the vector-field arrays and zeroes its record.
void clearvectorfield();
// Frees only the computed node and element values of the scalar field (the settings stay),
// so that the next plot computes them from the store.
void freescalarvalues();
// freevectorvalues: services.h.
// The vector values, or the animation frames, made from a macro or FE structure that was
// released (or made anew) since: released.
void dropstalevectors();
void dropstaleanimation();
// The generations of the macro and FE structures now (StructureContainer::generation).
void notestructgenerations(uint64_t* generations);

// What the release of all postprocessing data takes that was read or set (the store, the
// settings and values of both fields); the caches it frees (faces, animation frames) are
// made again when wanted. A reading that makes a new store and then fails puts it back, so
// that a file not read changes nothing.
struct KeptPostData {
  PostStore store;
  std::vector<float> casefactors;
  int32_t casefactorcount = 0;
  std::vector<int32_t> scalarselection;
  int32_t scalarselectioncount = 0;
  std::vector<float> nodefield, elemfield;
  int32_t nodefieldlength = 0, elemfieldlength = 0;
  int32_t fieldkind = 0, fieldpoints = 0;
  FieldRange fieldrange;
  float classbounds[2] = {0, 0};
  int32_t lastselectedcount = 0;
  ScalarFieldState scalarstate;
  VectorFieldState vectorstate;
};
KeptPostData keeppostdata();
void restorepostdata(KeptPostData&& kept);
