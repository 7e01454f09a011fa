// Program-wide load tables: node loads, restrictions, element loads, cross sections and
// materials. They refer to nodes and elements by ID, never by index, so that they survive
// renumbering and can be checked against the current structure.
//
// Record tables are 1-based: every per-record array has capacity + 1 entries, entry 0 is
// never used, records 1..count are in use. Records keep the word order and widths of the
// load file; per-record lists are separate vectors (empty = no list).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cpprout/framework/state.h"

inline constexpr int32_t kNodeLoadWords = 10;
inline constexpr int32_t kNodeLoadValues = 6;
inline constexpr int32_t kRestrictionWords = 10;
inline constexpr int32_t kElemLoadWords = 20;
inline constexpr int32_t kElemLoadValues = 32;
inline constexpr int32_t kSectionWords = 10;
inline constexpr int32_t kMaterialSlots = 100;
inline constexpr int32_t kMaterialDoubles = 110;

using NodeLoad = std::array<int32_t, kNodeLoadWords>;
using Restriction = std::array<int32_t, kRestrictionWords>;
using ElementLoad = std::array<int32_t, kElemLoadWords>;
using CrossSection = std::array<int32_t, kSectionWords>;

// [0] material number, [1] type, [2] number of values n (at most 100), [10..9+n] values.
using MaterialRecord = std::array<double, kMaterialDoubles>;

// Node force of a converted surface load: the node ID is kept as a float, as stored.
struct NodeForce {
  float nodeid = 0.0f;
  float force[3] = {};
  bool operator==(const NodeForce&) const = default;
};
struct NodeLoadTable {
  int32_t capacity = 0;
  int32_t count = 0;
  std::vector<NodeLoad> records;                            // word 1 nodes, word 4 offset
  std::vector<std::array<float, kNodeLoadValues>> values;   // components, scale, further
  std::vector<std::vector<int32_t>> nodelists;              // node IDs
  bool operator==(const NodeLoadTable&) const = default;
};
struct RestrictionTable {
  int32_t capacity = 0;
  int32_t count = 0;
  std::vector<Restriction> records;                         // word 6 nodes, word 7 offset
  std::vector<std::vector<int32_t>> nodelists;
  bool operator==(const RestrictionTable&) const = default;
};
struct ElementLoadTable {
  int32_t capacity = 0;
  int32_t count = 0;
  std::vector<ElementLoad> records;  // word 10 IDs, 11 kind, 12 forces, 13/14 offsets, 16 ID kind
  std::vector<std::array<float, kElemLoadValues>> values;
  std::vector<std::vector<int32_t>> idlists;                // element or node IDs (word 16)
  std::vector<std::vector<NodeForce>> forcelists;
  bool operator==(const ElementLoadTable&) const = default;
};
struct CrossSectionTable {
  int32_t capacity = 0;
  int32_t count = 0;
  std::vector<CrossSection> records;  // word 3 values, 6 elements, 7/8 offsets
  std::vector<std::vector<float>> valuelists;
  std::vector<std::vector<int32_t>> elemlists;
  bool operator==(const CrossSectionTable&) const = default;
};

class CmdNodeloads;
class CmdRestrictions;
class CmdDefmaterial;
class CmdProperties;
class CmdElemloads;
class CmdLoadinform;
class CmdKsum;
class CmdFdruck;
class CmdFlast;
class CmdPlotloads;

// What the load file stores (whether a file holds it: model/heldfiles.h).
// Comparison is member by member; the materials by identity of their records.
struct LoadTables {
  NodeLoadTable nodeloadtab{};
  RestrictionTable restrictiontab{};
  ElementLoadTable elemloadtab{};
  CrossSectionTable crosssectiontab{};
  std::array<std::unique_ptr<MaterialRecord>, kMaterialSlots> materialtab{};
  bool operator==(const LoadTables&) const = default;
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct LoadState {
  // Out of line: the command objects are complete only in state.cpp.
  LoadState();
  ~LoadState();
  LoadState& operator=(LoadState&&);
  bool operator==(const LoadState&) const = default;

  LoadTables tables{};
  // The load commands, null until their first use.
  CommandPtr<CmdNodeloads> nodeloadscmd{};
  CommandPtr<CmdRestrictions> restrictionscmd{};
  CommandPtr<CmdDefmaterial> defmaterialcmd{};
  CommandPtr<CmdProperties> propertiescmd{};
  CommandPtr<CmdElemloads> elemloadscmd{};
  CommandPtr<CmdLoadinform> loadinformcmd{};
  CommandPtr<CmdKsum> ksumcmd{};
  CommandPtr<CmdFdruck> fdruckcmd{};
  CommandPtr<CmdFlast> flastcmd{};
  CommandPtr<CmdPlotloads> plotloadscmd{};
};
extern Lifelong<LoadState> loadstorage;
inline constinit LoadState& loadstate = loadstorage.value;

inline auto& nodeloadtab = loadstate.tables.nodeloadtab;
inline auto& restrictiontab = loadstate.tables.restrictiontab;
inline auto& elemloadtab = loadstate.tables.elemloadtab;
inline auto& crosssectiontab = loadstate.tables.crosssectiontab;
// 100 slots, null = free; occupied slots come first.
inline auto& materialtab = loadstate.tables.materialtab;
inline auto& nodeloadscmd = loadstate.nodeloadscmd;
inline auto& restrictionscmd = loadstate.restrictionscmd;
inline auto& defmaterialcmd = loadstate.defmaterialcmd;
inline auto& propertiescmd = loadstate.propertiescmd;
inline auto& elemloadscmd = loadstate.elemloadscmd;
inline auto& loadinformcmd = loadstate.loadinformcmd;
inline auto& ksumcmd = loadstate.ksumcmd;
inline auto& fdruckcmd = loadstate.fdruckcmd;
inline auto& flastcmd = loadstate.flastcmd;
inline auto& plotloadscmd = loadstate.plotloadscmd;

// Frees every table and material and releases the command objects; no file counts as the
// origin of the loads any more (model/heldfiles.h).
void resetloadstate();
