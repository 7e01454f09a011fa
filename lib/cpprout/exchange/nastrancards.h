// The element, material and property sections of a NASTRAN deck.
//
// An element's card follows its shape and mechanical type ID: shells by the units digit of
// the mechanical type (1 CTRIA3/CQUAD4/CTRIA6/CQUAD8, 2 CTRIAR/CQUADR, 3 CQUAD, 4
// CTRIAX/CQUADX, 5 CTRIAX6; 41 on four nodes CSHEAR), solids CTETRA/CPENTA/CHEXA whatever
// the type, lines and points by the type (101 CONROD ... 211 MPC, 110-129 CBAR/CBEAM).
// Its property ID comes from the first property record of a property type (1000 and more)
// that matches the element's property ID and mechanical type; its further data (offsets,
// orientation, spring components, masses) from the first record of a cross-section type
// (below 1000) equal to the mechanical type with the element's cross-section ID.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/exchange/transfer.h"

// The normalised property type (for instance 1023 -> 1021, 1111 -> 1110) and mechanical
// type (23 -> 21, 112 -> 110).
int32_t normalisedpropertytype(int32_t type);
int32_t normalisedmechtype(int32_t mech);
// Normalises the type IDs of the property records of property types in place.
void normalisepropertytypes(std::vector<TransferProperty>& properties);

// Per element the 1-based numbers of its property and cross-section records (0 none); both
// empty when there are no property records.
struct NastranMatches {
  std::vector<int32_t> property, section;
};
NastranMatches nastranmatches(const TransferRecord& rec,
                              const std::vector<TransferProperty>& properties);

// The element cards of every element record (properties already normalised); in
// geometry-only mode without matches. aftercard, when set, runs after each element's cards
// and is told whether they came trimmed already (see trimtrailingfields). Returns the
// elements that got no card: those of a type the record does not carry, those with an ID
// of 0 or below, those whose
// mechanical type names no card for their shape and node count (a shell whose units digit
// names none for its nodes: 1 takes 3, 4, 6 and 8 nodes, 2 takes 3 and 4, 5 takes 3 and 6,
// 0 and 6 to 9 none; a line or point type below 101 or without a card) and MPCs without
// their cross section (every MPC in geometry-only mode, which matches no cross section).
ElementKinds nastranelements(NastranFields& f, const TransferRecord& rec,
                             const std::vector<TransferProperty>& properties, bool geometry,
                             const std::function<void(bool)>& aftercard = {});
void nastranmaterials(NastranFields& f, const TransferRecord& rec);
void nastranproperties(NastranFields& f, const std::vector<TransferProperty>& properties);
