// The display-list registry (up to 200 named GL lists with a shown/hidden state, called
// by the redraw in slot order) and the layer table (up to 200 element layers with colour
// index and name).
#pragma once
#include "cpprout/graphics/services.h"
#include <cstdint>
#include <string>
#include "cpprout/model/layers.h"  // IWYU pragma: export

struct StructureContainer;

// --- Registry ---------------------------------------------------------------------------
// Mode not 0: the id of the name, registering it when new, shown; an empty name is first
// replaced by "m_elem" in the caller's buffer (which holds kListNameSize characters).
// Mode 0: the layer slot of that name, 200 when none.
int32_t registerlist(char* name, int32_t mode);
// The id of the name without touching its state; a new name is registered (shown).
int32_t listid(const char* name);
// Slot of the name in the registry (layers 0) or among the layer names; -1 when absent.
int32_t findnameslot(const char* name, int32_t layers);
// One list (name given) or every unprotected list (name null or empty); mode 0 deletes
// nothing. Compacts, redraws when asked and something was deleted; the number deleted.
int32_t deletelists(const char* name, int32_t mode, int32_t redraw);
// Every list whose name begins with the prefix.
int32_t deletelistsprefix(const char* prefix, int32_t mode, int32_t redraw);
// Every list but that one and the protected ones (no compaction).
void keeponlylist(const char* name);
void deletelistnames(const char* const* names, int32_t count, int32_t redraw);
void purgelists(int32_t redraw);
void compactlists();
// Mode 2 shows, mode 3 hides the given slots; then redraws.
void showlists(int32_t count, int32_t mode, const int32_t* slots);
// The postprocessing lists, then a redraw.
void deletepostlists();
// True for an id the registry must never hand out (bitmap fonts, the fixed view lists, the
// animation frames).
bool reservedlistid(int32_t id);


// --- Layers (the table: model/layers.h) ----------------------------------------------------
// Layer information text for the flagged slots (200 flags, null: all); also shown in the
// text output window when it exists.
std::string layerinfotext(const int32_t* flags);
void showlayerinfo(const int32_t* flags);
