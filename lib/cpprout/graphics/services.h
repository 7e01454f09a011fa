// Connects the drawing layer to the shell and the structure model: the hooks through
// which they reach quick view, the list deletions, the window titles and the start-up
// set-up of the plots, colours and projection.
#pragma once

// Sets the drawing layer's entries of shellhooks and modelhooks and its own plot and view
// hooks (start-up; the program reset clears them).
void installgraphicshooks();
// Start-up after the first commands: initplot for the current type, initcolors, the
// background colour and perspective(1).
void initgraphics();
