// Writer of the VDAFS store as a VDAFS text file: the plain sequence of statements in table
// order, in the free format the reader accepts (no header or set statements). Every number
// is written with six significant digits in the shorter of plain and exponent notation (the
// C "%.6g" conversion, independent of the locale), integers in decimal; lines end with
// carriage return and line feed. The file is written beside the target and renamed over it
// only when every byte reached the disk.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/fileresult.h"
#include "cpprout/vdafs/store.h"

// k = entities whose selected word is above 0, n = the entity count; when k is 0 or n, all
// entities are written and k becomes n. Returns 1 when only the selected ones are written.
int32_t vdawriteselection(int32_t& k, int32_t& n);
// Writes the entities that vdawriteselection names to path. Returns ok; cannotopen when the
// file cannot be created (message 63239), cannotwrite when it cannot be written (reported with its reason).
FileResult writevdafile(const std::string& path);
// One statement of an entity appended to out.
void writevdasurf(std::string& out, const VdaEntity& e);
void writevdacurve(std::string& out, const VdaEntity& e);
void writevdacons(std::string& out, const VdaEntity& e);
void writevdaface(std::string& out, const VdaEntity& e);
void writevdapoint(std::string& out, const VdaEntity& e);
void writevdapset(std::string& out, const VdaEntity& e);
void writevdacircle(std::string& out, const VdaEntity& e);
// The statement of any stored kind (nothing for others).
void writevdaentity(std::string& out, const VdaEntity& e);
// One number as the writer puts it: "%.6g".
std::string vdanumber(double v);
