// Selections of VDAFS entities: part selections by a criterion, their combination into the
// total selection (the selected word of every entity), the two stored selections, the
// assignment of group, layer and colour IDs, the plotted words of the Plot page, and the
// removal of the selected entities with the entities that depend on them.
//
// A part selection is a 1-based flag array of entity count + 1 values (not 0: member).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Criteria of vdapartselection.
enum VdaPartCriterion : int32_t {
  kVdaPartAll,
  kVdaPartKind,   // value: the kind
  kVdaPartGroup,  // value: the group ID
  kVdaPartLayer,  // value: the layer ID
  kVdaPartSet1,   // stored selection 1
  kVdaPartSet2,   // stored selection 2
};
// Combinations of combinevdaselection.
enum VdaCombination : int32_t { kVdaAdd, kVdaIntersection, kVdaRemove, kVdaComplementary };
// Targets of assignvdaids.
enum VdaAssignTarget : int32_t { kVdaAssignGroup, kVdaAssignLayer, kVdaAssignColour };

std::vector<int32_t> vdapartselection(int32_t criterion, int32_t value);
// The entities whose box lies within the limits x min, x max, y min, y max, z min, z max
// (each bound inclusive).
std::vector<int32_t> vdapartbylimits(const float* limits);
// Number of members of a part selection.
int32_t vdapartcount(const std::vector<int32_t>& part);
// Merges the part selection (empty: no member) into the total selection: Add sets the
// members, Intersection clears the others, Remove clears the members, Complementary sets
// exactly the others.
void combinevdaselection(const std::vector<int32_t>& part, int32_t combination);
// Entities whose selected word is not 0 (positive: above 0).
int32_t vdaselectedcount(bool positive = false);
// Every entity's selected word 0.
void clearvdaselection();
// Stored selection 1 or 2 := the selected word, for every entity.
void storevdaselection(int32_t set);
// The value into the group, layer or colour ID of every entity whose selected word is 1 or
// more.
void assignvdaids(int32_t target, int32_t value);

// The plotted words from a choice of the Plot page (0 SURF, 1 CURVE, 2 the total selection,
// 3 POINT (PSET not), 4 CIRCLE, 5 FACE, 6 every entity, 7 as they are, 8 stored selection 1,
// 9 stored selection 2, 10 the named entities, 11 group ID = group, 12 layer ID = layer).
// named (choice 10) holds the flags of the entities picked by name. With combine, entities
// plotted before stay plotted. Returns the number of entities plotted.
int32_t markvdaplotted(int32_t choice, int32_t combine, int32_t group, int32_t layer,
                       const std::vector<int32_t>& named);

// Removal, step one: marks the entities that depend on each selected SURF selected too (every
// CONS on it, and the first FACE on it, which ends the search for that SURF), then returns
// the question's text: "<count> <KEYWORD> " for each kind with selected entities, in the
// order SURF, CURVE, CONS, FACE, POINT, PSET, CIRCLE; "" when nothing is selected. The marks
// stay also when the removal is not done.
std::string preparevdaremoval();
// Step two: releases the selected entities, compacts the table (the kept ones in order,
// their selected words cleared), recounts and reports the counts (63714). Entity indices
// held elsewhere follow the move (remapvdaentities). Returns the number removed.
int32_t removevdaselected();
// Entity indices kept outside the table follow a compaction: oldtonew (old count + 1
// entries) maps an old index to its new one, 0 for a removed entity. The active entity, the
// neighbour list, the pages' neighbour and mesh and the surfaces of the surface assignment
// table move with their entities, or become 0.
void remapvdaentities(const std::vector<int32_t>& oldtonew);
