// The listings of the information command: how many considered elements carry each group
// ID, mechanical type ID, element type, layer ID or colour index; element and node IDs as
// ranges; the coordinate limits of the considered nodes; the defined coordinate systems;
// and the texts of the node measurements.
//
// Considered elements: all elements of the structure, or with selectedonly those whose
// selection flag is above 0. Considered nodes: the nodes a considered element references
// (absolute value of a non-zero node slot).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct StructureContainer;

// Indices of the considered elements in element order.
std::vector<int32_t> consideredelements(const StructureContainer& s, int32_t selectedonly);
// Flags of the considered nodes (1-based, nodecount + 1 entries, 1 considered, else 0).
std::vector<int32_t> considerednodes(const StructureContainer& s, int32_t selectedonly);

// Attribute kind 1 group ID, 2 mechanical type ID, 3 element type code, 4 layer ID,
// 5 colour index: header lines, then "%7d%8d" (value, count) per distinct value in order of
// first appearance, at most 50, and "etc" when there are 50 or more distinct values.
std::vector<std::string> attributecountlines(const StructureContainer& s, int32_t selectedonly,
                                             int32_t kind);
// IDs (any order) as runs of consecutive IDs "%7d%8d" (first, last) after a two-line
// header; at most 48 runs, then "etc" when more follow.
std::vector<std::string> idrangelines(std::vector<int32_t> ids);
// Smallest and largest x, y and z of the flagged points (1-based, 3 floats each; count
// points) after the header, one line per axis; the decimals follow the largest magnitude
// (4 by default, fewer from 100 on, more below 0.1, 0..8).
std::vector<std::string> xyzlimitlines(const float* points, const int32_t* flags, int32_t count);
// The decimals xyzlimitlines uses for limits whose largest magnitude is m.
int32_t limitdecimals(float m);
// The defined coordinate systems among the first 50 of the table: "%6d %s" (number, kind
// name in the language: 1 English, else German).
std::vector<std::string> coordsystemlines(int32_t language);

// The angle in degrees (0 to 180) at a between the directions to b and c; 90 when one of
// them has no length.
float cornerangle(const float* a, const float* b, const float* c);
