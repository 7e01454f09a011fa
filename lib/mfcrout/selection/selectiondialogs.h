// The dialog classes of the selection subsystem, one install function each.
#pragma once

namespace mfc::selection {
void installdlgewahl();     // 104 element selection
void installdlgkwahl1();    // 175 node selection
void installdlgsellayer();  // 244 layer selection
void installdlgdigi();      // 183 kind of pick
void installdlglayer();     // 139 layer command
void installdlglayername(); // 245 layer names
void installdlggruppe();    // 144 ID assignment
void installdlginf();       // 149 information
void installdlgsort();      // 158 sort
void installdlgkontrfe();   // 152 element check command
}  // namespace mfc::selection
