#include "cpprout/model/layers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "cpprout/model/idmap.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

void setname(char* dst, const char* src) {
  std::memset(dst, 0, kLayerNameSize);
  if (src != nullptr) std::snprintf(dst, kLayerNameSize, "%s", src);
}

}  // namespace

int32_t findlayername(const char* name) {
  if (name == nullptr || name[0] == '\0') return -1;
  if (layernamecache >= 0 && layernamecache < kLayerSlots &&
      std::strncmp(layertab[layernamecache].name, name, kLayerNameSize) == 0)
    return layernamecache;
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    if (std::strncmp(layertab[i].name, name, kLayerNameSize) == 0) {
      layernamecache = i;
      return i;
    }
  }
  layernamecache = 0;
  return -1;
}

int32_t findlayerid(int32_t id) {
  if (layeridcache >= 0 && layeridcache < kLayerSlots && layertab[layeridcache].id == id &&
      !(id == 0 && layertab[layeridcache].name[0] == '\0'))
    return layeridcache;
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    if (layertab[i].id != id) continue;
    if (id == 0 && layertab[i].name[0] == '\0') return -1;
    layeridcache = i;
    return i;
  }
  return -1;
}

int32_t definelayer(int32_t id, int32_t colour, const char* name, int32_t byid) {
  if (colour <= 0) colour = 1;
  if (name == nullptr) name = "";
  if (byid && id != 0) {
    for (int32_t i = 0; i < kLayerSlots; ++i) {
      if (layertab[i].id != id) continue;
      setname(layertab[i].name, name);
      if (layertab[i].colour == 0) layertab[i].colour = colour;
      return i;
    }
  }
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    if (std::strncmp(layertab[i].name, name, kLayerNameSize) != 0) continue;
    if (id > 0) layertab[i].id = id;
    if (layertab[i].colour == 0) layertab[i].colour = colour;
    return i;
  }
  if (id == 0) {
    int32_t largest = 0;
    std::vector<int32_t> ids;
    for (const LayerEntry& l : layertab) {
      largest = std::max(largest, l.id);
      ids.push_back(l.id);
    }
    // Without an ID left above the largest, the smallest free one (FE layers from 101 on).
    if (largest == std::numeric_limits<int32_t>::max()) {
      id = smallestfreeid(std::move(ids), currentstructtype == kFeStruct ? 101 : 1);
    } else {
      id = largest + 1;
      if (currentstructtype == kFeStruct && id < 100) id += 100;
    }
  }
  // A new layer takes a free slot: one without a name and without an id, so that a
  // defined layer that has no name is not overwritten.
  int32_t slot = kLayerSlots - 1;
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    if (layertab[i].name[0] == '\0' && layertab[i].id == 0) {
      slot = i;
      break;
    }
  }
  layertab[slot].id = id;
  if (layertab[slot].colour == 0) layertab[slot].colour = colour;
  setname(layertab[slot].name, name);
  return slot;
}

int32_t collectlayers(const StructureContainer& s, int32_t* out, int32_t all) {
  std::fill(out, out + kLayerSlots, 0);
  int32_t n = 0;
  const bool haslayers = static_cast<int32_t>(s.elemlayer.size()) > s.elemcount;
  const bool hasselect = static_cast<int32_t>(s.elemselect.size()) > s.elemcount;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    if (!all && (!hasselect || s.elemselect[e] <= 0)) continue;
    const int32_t layer = haslayers ? s.elemlayer[e] : 0;
    if (std::find(out, out + n, layer) != out + n) continue;
    // Beyond 200 distinct layers the further ones are left out of the list; a listing
    // does not change the elements.
    if (n < kLayerSlots) out[n++] = layer;
  }
  std::sort(out, out + n);
  return n;
}

int32_t listlayerids(int32_t* out, int32_t kind) {
  int32_t n = 0;
  for (const LayerEntry& l : layertab) {
    if (l.id <= 0) continue;
    if (kind == 1 && l.id > 100) continue;
    if (kind == 2 && l.id <= 100) continue;
    out[n++] = l.id;
  }
  std::sort(out, out + n);
  return n;
}

void clearlayers() {
  for (LayerEntry& l : layertab) {
    l.id = 0;
    l.colour = 0;
    std::memset(l.name, 0, sizeof l.name);
  }
  layernamecache = layeridcache = 0;
}

void compactlayers(const StructureContainer& s) {
  int32_t used[kLayerSlots];
  const int32_t n = collectlayers(s, used, 1);
  for (LayerEntry& l : layertab)
    if (l.id > 0 && !std::binary_search(used, used + n, l.id)) l.id = -1;
  int32_t next = 0;
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    if (layertab[i].id <= 0) continue;
    if (i != next) layertab[next] = layertab[i];
    ++next;
  }
  for (int32_t i = next; i < kLayerSlots; ++i) {
    layertab[i].id = 0;
    layertab[i].colour = 0;
    std::memset(layertab[i].name, 0, sizeof layertab[i].name);
  }
  layernamecache = layeridcache = 0;
}

void makefelayers() {
  for (int32_t i = 0; i < kLayerSlots - 1; ++i) {
    const LayerEntry l = layertab[i];
    if (l.name[0] == '\0' || l.id <= 0 || l.id >= 100) continue;
    bool twin = false;
    for (const LayerEntry& t : layertab) twin = twin || t.id == l.id + 100;
    if (twin) continue;
    char name[kLayerNameSize + 8];
    std::snprintf(name, sizeof name, "%s_fe", l.name);
    name[kLayerNameSize - 1] = '\0';
    definelayer(l.id + 100, l.colour, name, 0);
  }
}

int32_t definedlayers(int32_t* ids, int32_t* colours, char* names, int32_t namesize, int32_t max) {
  int32_t n = 0;
  while (n < max && n < kLayerSlots && layertab[n].id != 0) {
    ids[n] = layertab[n].id;
    colours[n] = layertab[n].colour;
    if (names && namesize > 0) {
      char* out = names + static_cast<size_t>(n) * namesize;
      std::memset(out, 0, static_cast<size_t>(namesize));
      std::memcpy(out, layertab[n].name, static_cast<size_t>(std::min<int32_t>(namesize, kLayerNameSize)));
    }
    ++n;
  }
  return n;
}
