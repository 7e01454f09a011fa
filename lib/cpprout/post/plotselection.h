// The element selections of the field plots kept beside the FE element selection: slot 0
// is the scalar-field selection (scalarselection), slot 1 the elements that carry vectors
// in the vector-field plot (vectorstate.elemflags). Each holds one int per FE element
// (1-based, > 0 selected) with the FE element count it was made for; an absent selection
// (count 0) means every element.
#pragma once
#include <cstdint>
#include <vector>

// The FE element selection becomes the slot's selection (absent when every element is
// selected). Returns the number of selected FE elements; -1 (nothing done) when the FE
// structure has no elements.
int32_t saveelemvisibility(int32_t slot);
// The slot's selection becomes the FE selection as it stands less every element whose
// saved flag is below 1; slot 0 also frees the node and element fields so that the next
// plot computes them. Then the FE selection is the saved one again. counts receives the
// number in the slot's selection and the number selected in the FE structure afterwards;
// false (nothing done) when the FE structure has no elements. saved holds FE element
// count + 1 flags.
bool restoreelemvisibility(int32_t slot, const std::vector<int32_t>& saved, int32_t counts[2]);
