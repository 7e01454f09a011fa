#include "cpprout/selection/layernames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"

namespace {

constexpr int32_t kLargestLayer = 199;

void storename(LayerEntry& l, const char* name) {
  std::memset(l.name, 0, sizeof l.name);
  std::memcpy(l.name, name, strnlen(name, kLayerNameLength));
}

int32_t entryfor(int32_t id) {
  if (id < 1 || id > kLargestLayer) return -2;
  return layerentry(id, true) < 0 ? -1 : 0;
}

}  // namespace

int32_t layerentry(int32_t id, bool take) {
  if (id <= 0) return -1;
  for (int32_t i = 0; i < kLayerSlots; ++i)
    if (layertab[i].id == id) return i;
  if (!take) return -1;
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    LayerEntry& l = layertab[i];
    if (l.id != 0 || l.name[0] != '\0') continue;
    l.id = id;
    l.colour = 0;
    return i;
  }
  return -1;
}

int32_t setlayername(int32_t id, const char* name) {
  if (name == nullptr || name[0] == '\0') return 1;
  const int32_t status = entryfor(id);
  if (status != 0) return status;
  storename(layertab[layerentry(id, false)], name);
  return 0;
}

int32_t setlayercolour(int32_t id, int32_t colour) {
  const int32_t status = entryfor(id);
  if (status != 0) return status;
  layertab[layerentry(id, false)].colour = colour;
  return 0;
}

void deletealllayernames() {
  for (LayerEntry& l : layertab) std::memset(l.name, 0, sizeof l.name);
  layernamecache = layeridcache = 0;
}

int32_t defaultlayernames(const StructureContainer& s) {
  int32_t ids[kLayerSlots];
  const int32_t n = collectlayers(s, ids, 1);
  int32_t named = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t id = ids[k];
    if (id < 1 || id > kLargestLayer) continue;
    const int32_t e = layerentry(id, false);
    if (e >= 0 && layertab[e].name[0] != '\0') continue;
    const int32_t slot = layerentry(id, true);
    if (slot < 0) return -1;
    char name[kListNameSize];
    std::snprintf(name, sizeof name, "m_elem_%d", id);
    storename(layertab[slot], name);
    layertab[slot].colour = 1;
    ++named;
  }
  return named;
}

std::vector<int32_t> layerchoiceids(const StructureContainer& s, int32_t type) {
  int32_t defined[kLayerSlots];
  const int32_t n = listlayerids(defined, type == 2 ? 2 : 1);
  std::vector<int32_t> ids(defined, defined + n);
  const int32_t count = std::min<int32_t>(s.elemcount, static_cast<int32_t>(s.elemlayer.size()) - 1);
  for (int32_t e = 1; e <= count; ++e)
    if (std::find(ids.begin(), ids.end(), s.elemlayer[e]) == ids.end()) ids.push_back(s.elemlayer[e]);
  return ids;
}

std::vector<std::string> layerchoicelines(const StructureContainer& s, int32_t type) {
  std::vector<std::string> lines;
  for (int32_t id : layerchoiceids(s, type)) {
    char buf[96];
    const int32_t e = layerentry(id, false);
    if (e >= 0)
      std::snprintf(buf, sizeof buf, "%d %.*s", id, kListNameSize, layertab[e].name);
    else
      std::snprintf(buf, sizeof buf, "%d", id);
    lines.push_back(buf);
  }
  return lines;
}

NumberScan layerofline(std::string_view line, int32_t& id) {
  const size_t b = line.find_first_not_of(" \t");
  if (b == std::string_view::npos) return NumberScan::blank;
  const size_t e = line.find_first_of(" \t", b);
  return scanint(line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b), id);
}
