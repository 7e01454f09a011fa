// Picking VDAFS entities: in the graphics window at their label points (the system's pick
// loop, which shows the pickable points and collects clicks until the right mouse button
// ends the pick) or by name (namepick.h); making a SURF the active entity; picking elements
// of the active SURF's surface mesh; the neighbouring SURFs of the active entity.
//
// Only entities marked plotted can be picked in the window, and only POINT, CIRCLE, CURVE
// and SURF entities (PSET, CONS and FACE never). During demo playback a pick in the window
// picks nothing and a pick by name is not offered; the replayed lines carry the choices.
// Flag arrays are 1-based with entity count + 1 entries.
#pragma once
#include <cstdint>

// Pick modes of the SURF picks: below 2 (1) in the graphics window, 2 or more by name.
inline constexpr int32_t kVdaPickGraphically = 1;
inline constexpr int32_t kVdaPickByName = 2;

// Index of the SURF picked (one point, in the window or by name), 0 when none. A pick in
// the window marks every SURF plotted first when none is, and the marks stay.
int32_t picksurf(int32_t mode);
// SURFs picked graphically (mode 1) or by name (other modes): flags (entity count + 1) 1 at
// the picked ones; the number picked.
int32_t pickneighboursurfs(int32_t* flags, int32_t mode);
// Entities picked in the window among the plotted POINT, CIRCLE, CURVE and SURF entities of
// the kind (0: every kind), their markers and names shown meanwhile in "vdaname": flags
// (entity count + 1) become 1 at the picked ones and 0 elsewhere; the number picked. Nothing
// pickable: 0 without a pick.
int32_t pickvdagraphically(int32_t* flags, int32_t kind);
// Makes the picked SURF (picksurf with the mode) the active entity and highlights it;
// during playback the active entity the replayed line set stays and is highlighted. No SURF
// makes no entity active. Returns the active entity, 0 for none. The caller shows its name
// (activesurfname).
int32_t activatesurf(int32_t mode);
// Elements of the active SURF's surface mesh picked at their centres (the mean of the nodes
// the row references): their indices in results (at most capacity); the number picked. No
// active entity: message 63732 and 0.
int32_t pickmeshelements(int32_t* results, int32_t capacity);
// Picks neighbouring SURFs of the active entity (mode as pickneighboursurfs) and highlights
// each one but the active entity in a list named after it. While a journal records, the
// neighbour list (vdaneighbours) becomes the first five picked in table order; during
// playback nothing is picked and the neighbour list names them.
void plotneighboursurfs(int32_t mode);
// Picks neighbouring SURFs as plotneighboursurfs does and draws the surface mesh of each one
// but the active entity that has elements: its node marks (plotsurfmeshnodes) and its
// elements in the colour (1 for 0 or less) into the list named after it with "_elem". The
// scratch structure holds the last mesh drawn.
void plotneighbourmeshes(int32_t mode, int32_t colour);
