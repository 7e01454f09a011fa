// Operations on the load tables (state.h): create, grow and free, the check that drops
// assignments to nodes and elements the structure no longer has, and the small services
// the load commands share.
#pragma once
#include <cstdint>
#include <vector>


// Free the table, then allocate it for max(capacity, 10) zeroed records, count 0.
void createnodeloads(int32_t capacity);
void createrestrictions(int32_t capacity);
void createelemloads(int32_t capacity);
void createsectionvalues(int32_t capacity);
// capacity += n; records 1..count keep their words, values and lists; new entries are
// zero. growsectionvalues also counts the first new (empty) record.
void grownodeloads(int32_t n);
void growrestrictions(int32_t n);
void growelemloads(int32_t n);
void growsectionvalues(int32_t n);
// Free every list and array and zero the header.
void freenodeloads();
void freerestrictions();
void freeelemloads();
void freesectionvalues();
void freematerials();  // the 100 material records

// Sorted {ID, index} lookup of a structure's node or element IDs, built on first use by the
// mappings of IDs and shared over a pass; the caller drops it.
struct StructureContainer;
struct IdLookupCache {
  int32_t kind = 0;  // 0 not built, 1 nodes, 2 elements
  const StructureContainer* source = nullptr;  // the structure it was built from
  std::vector<int32_t> ids;      // sorted IDs
  std::vector<int32_t> indices;  // their 1-based positions
};
// Convert count IDs in place to 1-based indices of the FE structure whatever structure is
// current (the plots and the selections of the load records): missing IDs become -1, 0
// stays 0. Result: missing IDs.
int32_t mapfenodeids(int32_t* ids, int32_t count, IdLookupCache& cache);
int32_t mapfeelemids(int32_t* ids, int32_t count, IdLookupCache& cache);

// Missing node IDs of table 1 node loads, 2 restrictions, 3 element loads; missing element
// IDs of table 1 element loads, 2 cross sections. With drop set the lists are compacted to
// the known IDs (a command asks 63635 or 63636 with the count first).
int32_t checkassignednodes(int32_t table, bool drop);
int32_t checkassignedelems(int32_t table, bool drop);

// Selects the FE nodes of a record's list (table 1 node loads, 2 restrictions, 3 element
// loads); result: the number selected.
int32_t selectloadnodes(int32_t record, int32_t table);
// The distinct non-zero load set IDs of the node and element loads, first seen first.
std::vector<int32_t> loadsetids();

// Restriction word 1 holds a one-character text (node type) zero-terminated in the word.
int32_t restrictiontypeword(char type);
char restrictiontype(int32_t word);
