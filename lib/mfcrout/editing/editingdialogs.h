// The dialog classes of the definition and editing commands, one install function each.
#pragma once

namespace mfc::editing {
void installeloesche();     // 246 element deletion
void installdlgmak2fe();    // 265 macro <-> FE copy
void installdlgdigielem();  // 204 element definition
void installdlgknoten();    // 261 node definition
void installdlgnetz();      // 290 local refinement and smoothing
void installtyp2typ();      // 154 element type conversion
void installdlgkoor();      // 156 coordinate systems
void installdlgbalken();    // 262 additional beam nodes
void installdlgsmooth();    // 157 nodes shifted onto surfaces
void installdlg3derw();     // 260 3D extension and translation
void installdlgspiegeln();  // 263 mirroring
}  // namespace mfc::editing
