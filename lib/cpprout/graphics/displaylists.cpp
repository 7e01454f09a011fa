/*
 * Keeps the table glnames, which ties names to GL list ids, and produces the information text on
 * the layers in layertab. An empty name marks a free slot; state 0 means shown, 1 hidden, and a
 * negative state marks a list for purgelists. Deleting goes through clearslot, usually followed by
 * compactlists, which closes the gaps without changing the order of the remaining lists. While
 * postscriptmode is set, registering and deleting leave the table untouched.
 */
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

// Cuts src to kListNameSize - 1 characters and zeroes the rest; a null src gives an empty name.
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

// Frees the GL list, if there is a surface to free it on, and the kept drawing of the same id. The
// id itself stays in the slot until compactlists removes it, so registerlist still counts it when
// looking for the largest.
void clearslot(int32_t slot) {
  DisplayListEntry& e = glnames[slot];
  if (e.id > 0 && glsurface != nullptr) glDeleteLists(static_cast<GLuint>(e.id), 1);
  dropkept(e.id);
  e.name[0] = '\0';
  e.state = 0;
}

}  // namespace

// The font ranges are tested as one block, from the base of the first font slot to 128 ids past
// the base of the last. This relies on the bases rising with the slot number.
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
    // A name not yet in the table gives 0 here, since nothing may be registered now.
    const int32_t slot = findnameslot(name, 0);
    return slot < 0 ? 0 : glnames[slot].id;
  }
  for (DisplayListEntry& e : glnames) {
    // Registering a known name again keeps its id and slot but makes a hidden list visible.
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
  // With the table full, the list in the last slot gives way, even a protected one, because
  // deletion by name does not ask protectedname. The new id was chosen before this, so it differs
  // from the id being freed.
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

// A null or empty name means the whole table apart from the protected names, so callers with a
// possibly empty name must check it first, as deletelistname and deletelistnames do.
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
  // Each deletion compacts the table and moves later entries to lower slots, so the search starts
  // again from slot 0. It ends because every round removes one matching entry.
  for (bool again = true; again;) {
    again = false;
    for (int32_t i = 0; i < kListSlots; ++i) {
      if (glnames[i].name[0] != '\0' && startswith(glnames[i].name, prefix)) {
        char name[kListNameSize];
        // Copied because the deletion empties and overwrites the entry the name comes from.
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

// A null name keeps just the protected lists. Cleared slots stay as gaps, which registerlist fills
// first, so the slots of the kept lists do not change.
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

// Moves used entries down in their present order, which is also the drawing order: entries in
// slots 0, 2 and 5 end up in 0, 1 and 2. The slots behind them are reset, including ids left by
// clearslot.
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

// Slots outside the table are skipped, and a mode other than 2 or 3 changes no state; the redraw
// follows in either case.
void showlists(int32_t count, int32_t mode, const int32_t* slots) {
  for (int32_t k = 0; k < count; ++k) {
    const int32_t s = slots[k];
    if (s < 0 || s >= kListSlots) continue;
    if (mode == 2) {
      glnames[s].state = 0;
    } else if (mode == 3) {
      // During playback the dialog box text cannot be hidden this way.
      if (playing() && std::strcmp(glnames[s].name, "dlgbox_text") == 0) continue;
      glnames[s].state = 1;
    }
  }
  redraw();
}

// Names are matched by prefix, so "m_num" also removes lists such as "m_num2". The single redraw
// comes after the last prefix.
void deletepostlists() {
  for (const char* p : {"m_num", "m_deform", "m_vektor", "m_vektoren", "m_palette", "isoplot", "m_bar"})
    deletelistsprefix(p, 1, 0);
  redraw();
}

// --- Layers ---------------------------------------------------------------------------------

std::string layerinfotext(const int32_t* flags) {
  int32_t all[kLayerSlots];
  bool any = false;
  // Flags that are all zero count as no selection and list the same slots as a null pointer.
  for (int32_t i = 0; flags != nullptr && i < kLayerSlots; ++i) any = any || flags[i] != 0;
  if (!any) {
    std::fill(all, all + kLayerSlots, 1);
    flags = all;
  }
  const bool macro = currentstructtype != kFeStruct;
  std::string text = macro ? "Macro-Str:\r\n\r\n" : "\r\nFE-Str:\r\n\r\n";
  const StructureContainer* s = currentstruct;
  for (int32_t i = 0; i < kLayerSlots; ++i) {
    const LayerEntry& l = layertab[i];
    if (!flags[i] || l.id == 0) continue;
    // Ids up to 99 belong to macro structures and ids from 100 to FE structures: layer 100 is
    // listed only when the current structure is of type kFeStruct.
    if (macro ? l.id > 99 : l.id < 100) continue;
    char line[300];
    if (l.name[0] != '\0')
      std::snprintf(line, sizeof line, "LayerID  %d: %s \r\n", l.id, l.name);
    else
      std::snprintf(line, sizeof line, "LayerID %d: no name \r\n", l.id);
    text += line;
    // The loaded message is itself the printf format, so its text must take exactly this one
    // argument.
    std::snprintf(line, sizeof line, loadtext(63494).c_str(), l.colour);
    text += line;
    int32_t count = 0;
    // Elements are numbered from 1, so ten elements need eleven entries in elemlayer; with a
    // shorter array the count stays 0.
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
  // Counts the defined layers of both structure kinds whatever the flags say, so the header can
  // give more than the text lists.
  for (const LayerEntry& l : layertab) defined += l.id != 0;
  char header[200];
  std::snprintf(header, sizeof header, loadtext(63493).c_str(), defined);
  showtextwindow("Layer-Informationen", header, layerinfotext(flags).c_str());
}

