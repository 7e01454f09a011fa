// The project data in memory against the files that hold them (model/heldfiles.h): what is
// saved, what a save writes, and how a question names it. Kinds: 1 macro structure, 2 FE
// structure, 3 subdivision data of the macro structure, 4 loads, restrictions, materials and
// cross sections. Nothing here asks or writes; the load and save commands do (loadsave.h).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The content value of kind in memory now.
uint64_t datacontent(int32_t kind);
// Whether kind holds data a save writes: the elements of a structure, the records of the
// subdivision data; for the loads any record, or none at all once a file that holds loads
// was their origin (the loads were deleted since: the file would give them back).
bool datatosave(int32_t kind);
// The file of kind under base (a project title) holds the data of kind in memory.
bool fileholdsdata(int32_t kind, const std::string& base);
// kind holds data to save that no file holds: a save is due whatever name it was saved under.
bool dataunsaved(int32_t kind);
// The kinds of kinds whose data are unsaved, in order.
std::vector<int32_t> unsavedkinds(std::initializer_list<int32_t> kinds = {1, 2, 3, 4});
// The data of kind in memory as a question names them, with the file that holds them or
// they came from: "the 12 elements of the FE structure loaded from block.fes", "... in
// memory (changed since saved in plate.fes)". Files in the folder of near go by their name
// alone.
std::string describedata(int32_t kind, const std::string& near = std::string());
// One line of a question for a save of kind under base: "lbracket.fes will be replaced by
// <the data>" when the file exists, else "lbracket.fes will be written with <the data>";
// without a base, the data alone.
std::string saveline(int32_t kind, const std::string& base);
// The subdivision data worth a file: the first macro element has a record.
bool hassubdivisions();
