// The layer table: up to 200 element layers, each with its ID, colour index and name (an
// element names its layer by ID in elemlayer). The structure files keep the table; the
// plots colour and show elements by it. Macro layers take IDs up to 99, FE layers 100 on.
#pragma once
#include <cstdint>

struct StructureContainer;

inline constexpr int32_t kLayerSlots = 200;
inline constexpr int32_t kLayerNameSize = 40;
struct LayerEntry {
  int32_t id;                 // > 0 defined, 0 free
  int32_t colour;             // colour index, 0 not set
  char name[kLayerNameSize];
  bool operator==(const LayerEntry&) const = default;
};

// The slot of the layer of that name or ID; -1 when there is none.
int32_t findlayername(const char* name);
int32_t findlayerid(int32_t id);
// Defines or updates a layer; returns its slot. An existing colour is never overwritten.
int32_t definelayer(int32_t id, int32_t colour, const char* name, int32_t byid);
void clearlayers();
// The defined layers in table order, at most max: their ids, colours and names (namesize
// bytes each, zero-padded); the number written.
int32_t definedlayers(int32_t* ids, int32_t* colours, char* names, int32_t namesize, int32_t max);
// Sorted distinct layer ids of the (selected unless all) elements, at most 200 into out
// (200 ints); the number. The elements are left as they are.
int32_t collectlayers(const StructureContainer& s, int32_t* out, int32_t all);
// Sorted ids of the defined layers: kind 1 ids up to 100, 2 above 100, else all.
int32_t listlayerids(int32_t* out, int32_t kind);
// Drops the layers no element uses.
void compactlayers(const StructureContainer& s);
// FE twins (ID + 100, name "<name>_fe") of the named macro layers that have none yet.
void makefelayers();
