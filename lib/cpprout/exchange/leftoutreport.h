// What a command says when a file would leave elements out (elementkinds.h): which kinds,
// why, and where each kind is mended, in one failure of the run.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/exchange/elementkinds.h"

struct StructureContainer;

// The refusal of the file of format (its name as the user knows it: "NASTRAN", "ASCII"):
// how many of its total elements it would have left out, each kind with why, and how to
// mend them; carriedtext, when not 0, is the string-table text that names the types the
// format carries, said when some kind is of a type it does not carry. The elements become
// element selection set 1 of s, which the dialogs select with "S1". Shown in the message
// window and noted as a failure of the run.
void refuseleftout(const char* format, const ElementKinds& leftout, int32_t total, StructureContainer& s,
                   int32_t carriedtext = 0);

// One line per kind (count, element type, mechanical type and why), the first ten of
// them; the others counted in one line.
void appendelementkinds(std::string& text, const ElementKinds& kinds);
// The mechanical types that give the kinds' shapes a card, one line per shape the kinds
// hold (shells, shells of many nodes, lines, one-node elements, solids), and how to mend
// MPCs without their cross section and types the file does not carry.
void appendkindmends(std::string& text, const ElementKinds& kinds);
