// The dialog classes of the definition and editing commands, one install function each.
#pragma once

namespace mfc::editing {
void installeloesche();     // 246 element deletion
void installdlgmak2fe();    // 265 macro <-> FE copy
void installdlgdigielem();  // 204 element definition
void installdlgknoten();    // 261 node definition
void installdlgnetz();      // 290 local refinement and smoothing
void installtyp2typ();      // 154 element type conversion
}  // namespace mfc::editing
