// The dialog classes of every subsystem, installed once at start-up (the application and the
// test main call installdialogclasses). Each sub-folder of lib/mfcrout installs its own.
#pragma once

namespace mfc {
void installdialogclasses();

// Per subsystem.
void installmodeldialogs();
void installgraphicsdialogs();
}  // namespace mfc
