// What the page logic of the vector-field sheet shares: journal values and the command's
// replay state.
#pragma once
#include <cstdint>
#include <string>

class JournalFields;

// True while the vectorfield command replays a journal line.
bool vectorcommandreplays();
// Writes "#vectorfield <page id> <fields>" while a demo is recorded.
void writevectorline(int32_t pageid, const JournalFields& fields);
// Plots the vector field (plotvectorfield); a picture that cannot be drawn is refused
// (refusevectorpicture), on the desktop as in a replay. Whether it was drawn: a refused
// picture writes no journal line.
bool plotvectorpage();
// A picture or action of a page refused for the reason given (a message's text): said and
// counted as the run's failure, the page that was to take it dropped (refusepicture of the
// drawing layer), and on the desktop a box says it too.
void refusevectorpicture(const std::string& reason);
