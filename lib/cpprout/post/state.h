// Program-wide state of the postprocessing kernels: the result store and the scalar field
// made from it. Each global is a member of poststate, with its initial value, and is used
// under its own name; resetpoststate puts all of it back to its start values.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/post/poststore.h"

// Smallest and largest value of a field, overall and over the scalar-field element
// selection.
struct FieldRange {
  float smallest = 0;
  float largest = 0;
  float selsmallest = 0;
  float sellargest = 0;
  bool operator==(const FieldRange&) const = default;
};

// What the field computation asks of the scalar-field plots; an unset hook does nothing
// (answers no).
struct ScalarFieldHooks {
  Hook<void()> buildcolourclasses;  // rebuild the colour classes from the field
  Hook<bool()> arraydataheld;       // the array-plot page holds data of its own
  bool operator==(const ScalarFieldHooks&) const = default;
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct PostState {
  PostStore poststore{};
  // --- The scalar field ----------------------------------------------------------------------
  std::vector<float> casefactors{};
  int32_t casefactorcount = 0;
  std::vector<int32_t> scalarselection{};
  int32_t scalarselectioncount = 0;
  std::vector<float> nodefield{};
  int32_t nodefieldlength = 0;
  std::vector<float> elemfield{};
  int32_t elemfieldlength = 0;
  int32_t elemtonodemode = 0;
  int32_t nodetoelemmode = 0;
  int32_t fieldkind = 0;
  int32_t fieldpoints = 0;
  FieldRange fieldrange{};
  float classbounds[2] = {0, 0};
  int32_t forcerecompute = 0;
  int32_t lastselectedcount = 0;
  ScalarFieldHooks scalarfieldhooks{};
  bool operator==(const PostState&) const = default;
};
extern Lifelong<PostState> poststorage;
inline constinit PostState& poststate = poststorage.value;

// The result store (poststore.h).
inline auto& poststore = poststate.poststore;
// Factor per result data set (0: not shown); an empty array is absent.
inline auto& casefactors = poststate.casefactors;
inline auto& casefactorcount = poststate.casefactorcount;
// Scalar-field element selection: per FE element (1-based) > 0 when in it; empty when absent.
inline auto& scalarselection = poststate.scalarselection;
inline auto& scalarselectioncount = poststate.scalarselectioncount;
// Node field: FE nodes 1..node count, then the extra surface points; empty when absent.
inline auto& nodefield = poststate.nodefield;
inline auto& nodefieldlength = poststate.nodefieldlength;
// Element field: one value per FE element (1-based); empty when absent.
inline auto& elemfield = poststate.elemfield;
inline auto& elemfieldlength = poststate.elemfieldlength;
// Spreading modes: 0 mean value, 1 smallest value, 2 largest value.
inline auto& elemtonodemode = poststate.elemtonodemode;
inline auto& nodetoelemmode = poststate.nodetoelemmode;
// Kind and points per direction of the first active set of the last computation.
inline auto& fieldkind = poststate.fieldkind;
inline auto& fieldpoints = poststate.fieldpoints;
inline auto& fieldrange = poststate.fieldrange;
inline auto& classbounds = poststate.classbounds;
inline auto& forcerecompute = poststate.forcerecompute;
inline auto& lastselectedcount = poststate.lastselectedcount;
inline auto& scalarfieldhooks = poststate.scalarfieldhooks;

// Frees the node and element fields so that the next computation makes them anew.
void freescalarfields();
// Resets the store, the scalar field and the hooks.
void resetpoststate();
