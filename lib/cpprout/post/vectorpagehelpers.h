// What the page logic of the vector-field sheet shares: journal values and the command's
// replay state.
#pragma once
#include <cstdint>
#include <string>

// A real for a journal line, so that it reads back as the same float ("%.9g").
std::string journalreal(float value);
// journallist (a list text as one journal word): loads/nodeloads.h.
// The line holds the action word "$" + action.
bool journalhasaction(const char* line, char action);
// True while the vectorfield command replays a journal line.
bool vectorcommandreplays();
// Writes "#vectorfield <page id> <fields>" while a demo is recorded.
void writevectorline(int32_t pageid, const std::string& fields);
// Plots the vector field (plotvectorfield); when nothing could be drawn while a page or the
// command replays, the reason counts as a failure of the run.
void plotvectorpage(int32_t pagerunmode);
// A refused action of a page: its message, and while replaying a failure of the run.
void refusevectorpage(int32_t id, int32_t pagerunmode);
