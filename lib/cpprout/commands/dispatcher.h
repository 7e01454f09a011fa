// The dispatcher: every command, from the menu, a demo line, the start-up or another
// command, runs through runcommand, which checks whether it may run now. It lives with the
// command table on top of every subsystem, since it checks the current structure; the
// program, the user interface, the demo player and the tests call it here, the commands of
// lower folders that start another command through the shell's hook runcommand (by a code
// of framework/commandids.h), which installdispatcher fills at start-up.
#pragma once
#include <cstdint>

// Start-up: the shell's hook runcommand (framework/state.h) runs runcommand.
void installdispatcher();
// Start-up: the shell's command table (framework/commandtable.h commandtable) gets the rows
// of commands/commandtable.cpp. They stay for the whole run; the program reset keeps them.
// Every program that reads journal lines or runs commands calls it (installlibraryhooks
// does, the test programs' main does).
void installcommandtable();
// Start-up: the command table and every hook of lib/cpprout that lib/cpprout fills
// (docs/layers.md), in one place: the dispatcher, the drawing layer's own and the
// structure events it follows, the editing commands' drawing, the results, the selection
// buttons, layer list and nearest node, the VDAFS sheet's mesh ranges, the hidden faces of
// PostScript pictures, the journal lines of the model, the program-wide release. Every
// table filled here is kept as installed (framework/hook.h installedhooks): a fresh state
// starts from it, so that a reset keeps the hooks. The user interface fills its optional
// ones after this (lib/mfcrout installgraphicswindow, app). Called again, it fills the
// same.
void installlibraryhooks();

// Run types: 0 interactive (the line is ignored), 1 replay of a journal line, 2 replay with
// the dialog shown. Checks, in this order, each refusal ending the call:
//  1. a demo plays and no line is given: 63566;  2. a nested wait is active (63780 warning);
//  3. quick view goes off unless the code is 58;  4. a pick is unfinished: warning 63561;
//  5. no record has the code: 63563;  6. the VDAFS sheet is open, no demo plays and the
//  row lacks kWhileVdafs: warning 63716;  7. kClosesDialog: the current dialog command is
//  closed;  8. no current structure: changestruct makes one current;  9. the current
//  structure has no elements and the row lacks kWithoutElements: 63305;  10. interactive
//  dialog command: dialogrunning = 1;  11. the handler (or a test's stand-in).
// Returns the handler's result (0 after a refusal).
int32_t runcommand(int32_t code, int32_t runtype, const char* line);
// What follows every command the main loop dispatches and every line a demo plays: the
// structure bookkeeping (notestructchange) and the window titles, which a command may have
// set halfway through (an append before a purge leaves a count that is no longer true).
void aftercommand();
