// The dialog classes of the drawing layer's commands, one install step per dialog; all are
// installed by mfc::installgraphicsdialogs (dialogclasses.h).
#pragma once

namespace mfc::graphics {
void installplotstruct();   // 138, the plot command's dialog
void installgrcopy();       // 268, GrCopy
void installplotnum();      // 155
void installlightsource();  // 212
void installdefcolor();     // 181
void installpostcolor();    // 281
void installfont();         // 214
void installdisplaytext();  // 222
void installpostscript();   // 302
void installglview();       // the sheet GlView with PPAnsicht (206) and PPDrehung (207)
}  // namespace mfc::graphics
