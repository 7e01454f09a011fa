// The dialog classes of the exchange formats, installed by installexchangedialogs.
#pragma once

namespace mfc::exchange {
void installgetacad();  // getacad.cpp: dialog 109 of getautocad
}  // namespace mfc::exchange
