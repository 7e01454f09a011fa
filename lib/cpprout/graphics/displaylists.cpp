#include "cpprout/graphics/displaylists.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/textwindow.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/framelists.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/structure.h"

namespace {

bool startswith(const char* name, const char* prefix) {
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

void setname(char* dst, const char* src) {
  std::memset(dst, 0, kListNameSize);
  if (src != nullptr) std::snprintf(dst, kListNameSize, "%s", src);
}

// Names the global delete spares.
bool protectedname(const char* name) {
  if (std::strcmp(name, "quickview") == 0) return true;
  if (startswith(name, "textgr_")) return true;
  if (playing() &&
      (std::strcmp(name, "demo_text") == 0 || std::strcmp(name, "dlgbox_text") == 0))
    return true;
  if (keepcolourbar && std::strcmp(name, "m_palette") == 0) return true;
  return false;
}

void clearslot(int32_t slot) {
  DisplayListEntry& e = glnames[slot];
  if (e.id > 0 && glsurface != nullptr) glDeleteLists(static_cast<GLuint>(e.id), 1);
  dropkept(e.id);
  e.name[0] = '\0';
  e.state = 0;
}

}  // namespace

bool reservedlistid(int32_t id) {
  return (id >= fontlistbase(0) && id < fontlistbase(kFontSlots - 1) + 128) ||
         id == static_cast<int32_t>(kViewList) || id == static_cast<int32_t>(kAxesList) ||
         (id >= kFrameListBase && id < kFrameListBase + kMaxFrameLists);
}

int32_t registerlist(char* name, int32_t mode) {
  if (mode == 0) {
    const int32_t slot = findnameslot(name, 1);
    return slot < 0 ? kLayerSlots : slot;
  }
  if (name[0] == '\0') setname(name, "m_elem");
  // While the plots go to a PostScript file the window's lists stay as they are: the
  // window shows its picture again when the output ends.
  if (postscriptmode) {
    const int32_t slot = findnameslot(name, 0);
    return slot < 0 ? 0 : glnames[slot].id;
  }
  for (DisplayListEntry& e : glnames) {
    if (e.name[0] != '\0' && std::strncmp(e.name, name, kListNameSize) == 0) {
      e.state = 0;
      return e.id;
    }
  }
  int32_t largest = 0;
  for (const DisplayListEntry& e : glnames) largest = std::max(largest, e.id);
  // Ids grow by one; the fixed lists of the fonts and of the view are stepped over.
  int32_t id = largest + 1;
  while (reservedlistid(id)) ++id;
  int32_t slot = -1;
  for (int32_t i = 0; i < kListSlots && slot < 0; ++i)
    if (glnames[i].name[0] == '\0') slot = i;
  if (slot < 0) {
    slot = kListSlots - 1;
    char old[kListNameSize];
    std::memcpy(old, glnames[slot].name, kListNameSize);
    deletelists(old, mode, 0);
    // The deletion compacted the table: slot 199 is free now.
    glnames[slot].id = 0;
  }
  setname(glnames[slot].name, name);
  glnames[slot].state = 0;
  glnames[slot].id = id;
  return id;
}

int32_t listid(const char* name) {
  for (const DisplayListEntry& e : glnames)
    if (e.name[0] != '\0' && std::strncmp(e.name, name, kListNameSize) == 0) return e.id;
  char buf[kListNameSize];
  setname(buf, name);
  return registerlist(buf, 1);
}

int32_t findnameslot(const char* name, int32_t layers) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < kListSlots; ++i) {
    const char* n = layers ? layertab[i].name : glnames[i].name;
    if (n[0] != '\0' && std::strncmp(n, name, kListNameSize) == 0) return i;
  }
  return -1;
}

int32_t deletelists(const char* name, int32_t mode, int32_t redrawflag) {
  if (mode == 0 || postscriptmode) return 0;
  int32_t count = 0;
  if (name != nullptr && name[0] != '\0') {
    const int32_t slot = findnameslot(name, 0);
    if (slot >= 0) {
      clearslot(slot);
      count = 1;
    }
  } else {
    for (int32_t i = 0; i < kListSlots; ++i) {
      if (glnames[i].name[0] == '\0' || protectedname(glnames[i].name)) continue;
      clearslot(i);
      ++count;
    }
  }
  compactlists();
  if (redrawflag && count > 0) redraw();
  return count;
}

void deletelists(int32_t redrawflag) { deletelists(nullptr, 1, redrawflag); }
void deletelistname(const char* name, int32_t redrawflag) {
  if (name != nullptr && name[0] != '\0') deletelists(name, 1, redrawflag);
}

int32_t deletelistsprefix(const char* prefix, int32_t mode, int32_t redrawflag) {
  if (prefix == nullptr || prefix[0] == '\0' || mode == 0 || postscriptmode) return 0;
  int32_t count = 0;
  for (bool again = true; again;) {
    again = false;
    for (int32_t i = 0; i < kListSlots; ++i) {
      if (glnames[i].name[0] != '\0' && startswith(glnames[i].name, prefix)) {
        char name[kListNameSize];
        std::memcpy(name, glnames[i].name, kListNameSize);
        count += deletelists(name, mode, 0);
        again = true;
        break;
      }
    }
  }
  if (redrawflag && count > 0) redraw();
  return count;
}

void keeponlylist(const char* name) {
  if (postscriptmode) return;
  int32_t count = 0;
  for (int32_t i = 0; i < kListSlots; ++i) {
    const char* n = glnames[i].name;
    if (n[0] == '\0' || protectedname(n)) continue;
    if (name != nullptr && std::strncmp(n, name, kListNameSize) == 0) continue;
    clearslot(i);
    ++count;
  }
  if (count > 0) redraw();
}

void deletelistnames(const char* const* names, int32_t count, int32_t redrawflag) {
  int32_t deleted = 0;
  for (int32_t i = 0; i < count; ++i)
    if (names[i] != nullptr && names[i][0] != '\0') deleted += deletelists(names[i], 1, 0);
  if (redrawflag && deleted > 0) redraw();
}

void purgelists(int32_t redrawflag) {
  if (postscriptmode) return;
  int32_t count = 0;
  for (int32_t i = 0; i < kListSlots; ++i) {
    if (glnames[i].name[0] != '\0' && glnames[i].state < 0) {
      clearslot(i);
      ++count;
    }
  }
  compactlists();
  if (redrawflag && count > 0) redraw();
}

void compactlists() {
  int32_t next = 0;
  for (int32_t i = 0; i < kListSlots; ++i) {
    if (glnames[i].name[0] == '\0') continue;
    if (i != next) glnames[next] = glnames[i];
    ++next;
  }
  for (int32_t i = next; i < kListSlots; ++i) {
    glnames[i].name[0] = '\0';
    glnames[i].id = 0;
    glnames[i].state = 0;
  }
}

void showlists(int32_t count, int32_t mode, const int32_t* slots) {
  for (int32_t k = 0; k < count; ++k) {
    const int32_t s = slots[k];
    if (s < 0 || s >= kListSlots) continue;
    if (mode == 2) {
      glnames[s].state = 0;
    } else if (mode == 3) {
      if (playing() && std::strcmp(glnames[s].name, "dlgbox_text") == 0) continue;
      glnames[s].state = 1;
    }
  }
  redraw();
}

void deletepostlists() {
  for (const char* p : {"m_num", "m_deform", "m_vektor", "m_vektoren", "m_palette", "isoplot", "m_bar"})
    deletelistsprefix(p, 1, 0);
  redraw();
}

// --- Layers ---------------------------------------------------------------------------------

int32_t findlayername(const char* name) {
  if (name == nullptr || name[0] == '\0') return -1;
  if (layernamecache >= 0 && layernamecache < kLayerSlots &&
      std::strncmp(layertab[layernamecache].name, name, kListNameSize) == 0)
    return layernamecache;
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    if (std::strncmp(layertab[i].name, name, kListNameSize) == 0) {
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
    if (std::strncmp(layertab[i].name, name, kListNameSize) != 0) continue;
    if (id > 0) layertab[i].id = id;
    if (layertab[i].colour == 0) layertab[i].colour = colour;
    return i;
  }
  if (id == 0) {
    int32_t largest = 0;
    for (const LayerEntry& l : layertab) largest = std::max(largest, l.id);
    id = largest + 1;
    if (currentstructtype == kFeStruct && id < 100) id += 100;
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
    char name[kListNameSize + 8];
    std::snprintf(name, sizeof name, "%s_fe", l.name);
    name[kListNameSize - 1] = '\0';
    definelayer(l.id + 100, l.colour, name, 0);
  }
}

std::string layerinfotext(const int32_t* flags) {
  int32_t all[kLayerSlots];
  bool any = false;
  for (int32_t i = 0; flags != nullptr && i < kLayerSlots; ++i) any = any || flags[i] != 0;
  if (!any) {
    std::fill(all, all + kLayerSlots, 1);
    flags = all;
  }
  const bool macro = currentstructtype != kFeStruct;
  std::string text = macro ? "Makro-Str:\r\n\r\n" : "\r\nFE-Str:\r\n\r\n";
  const StructureContainer* s = currentstruct;
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    const LayerEntry& l = layertab[i];
    if (!flags[i] || l.id == 0) continue;
    if (macro ? l.id > 99 : l.id < 100) continue;
    char line[300];
    if (l.name[0] != '\0')
      std::snprintf(line, sizeof line, "LayerID  %d: %s \r\n", l.id, l.name);
    else
      std::snprintf(line, sizeof line, "LayerID %d: no name \r\n", l.id);
    text += line;
    std::snprintf(line, sizeof line, loadtext(63494).c_str(), l.colour);
    text += line;
    int32_t count = 0;
    if (s != nullptr && static_cast<int32_t>(s->elemlayer.size()) > s->elemcount)
      for (int32_t e = 1; e <= s->elemcount; ++e) count += s->elemlayer[e] == l.id;
    std::snprintf(line, sizeof line, loadtext(63513).c_str(), count);
    text += line;
    text += "\r\n";
  }
  return text;
}

void showlayerinfo(const int32_t* flags) {
  int32_t defined = 0;
  for (const LayerEntry& l : layertab) defined += l.id != 0;
  char header[200];
  std::snprintf(header, sizeof header, loadtext(63493).c_str(), defined);
  showtextwindow("Layer-Informationen", header, layerinfotext(flags).c_str());
}

int32_t definedlayers(int32_t* ids, int32_t* colours, char* names, int32_t namesize, int32_t max) {
  int32_t n = 0;
  while (n < max && n < kLayerSlots && layertab[n].id != 0) {
    ids[n] = layertab[n].id;
    colours[n] = layertab[n].colour;
    if (names && namesize > 0) {
      char* out = names + static_cast<size_t>(n) * namesize;
      std::memset(out, 0, static_cast<size_t>(namesize));
      std::memcpy(out, layertab[n].name, static_cast<size_t>(std::min<int32_t>(namesize, kListNameSize)));
    }
    ++n;
  }
  return n;
}
