/*
 * Decides whether the project data in memory match a file by comparing one content value per kind
 * with the values recorded for loaded and saved files. datacontent gives the present value,
 * fileholding looks for a file that has it, and dataunsaved adds the test of datatosave so that
 * empty data raise no question. describedata and saveline put the same lookups into words from the
 * string table.
 */
#include "cpprout/editing/projectdata.h"

#include <cstdio>
#include <filesystem>

#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/services.h"
#include "cpprout/model/heldfiles.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"

namespace {

bool validkind(int32_t kind) { return kind >= 1 && kind <= 4; }

// A file as a question names it: by its name alone when it lies in the folder of near.
std::string shownname(const std::string& file, const std::string& near) {
  namespace fs = std::filesystem;
  const fs::path f(file);
  // Folders are compared as written: with near p/a.fes, p/b.fes shows as b.fes, while q/b.fes
  // keeps its path.
  if (!near.empty() && fs::path(near).parent_path() == f.parent_path()) return f.filename().string();
  return file;
}

// A string-table text with one or two strings or one int put in.
std::string textof(int32_t id, const std::string& a, const std::string& b) {
  char text[2400];
  // A text with a single %s ignores the surplus argument b; results over 2399 characters are cut.
  std::snprintf(text, sizeof text, loadtext(id).c_str(), a.c_str(), b.c_str());
  return text;
}

std::string countedtext(int32_t id, int32_t n) {
  char text[400];
  std::snprintf(text, sizeof text, loadtext(id).c_str(), static_cast<int>(n));
  return text;
}

// The data of kind without where they are: "the 12 elements of the FE structure".
std::string whatofkind(int32_t kind) {
  switch (kind) {
    case 1: return countedtext(65850, structcontentcount(1));
    case 2: return countedtext(65851, structcontentcount(2));
    case 3: return countedtext(65852, structcontentcount(3));
    default: return hasloaddata() ? countedtext(65853, loadrecordcount()) : loadtext(65854);
  }
}

}  // namespace

bool hassubdivisions() {
  const StructureContainer& m = macrostruct;
  // The first element's record starts at word kSubdivRecordWords; the size test must come first to
  // keep that read inside the array.
  return m.elemcount > 0 && m.subdivrecords.size() > static_cast<size_t>(2 * kSubdivRecordWords) &&
         m.subdivrecords[kSubdivRecordWords] != 0;
}

uint64_t datacontent(int32_t kind) { return kind == 4 ? loadscontent() : structcontent(kind); }

bool datatosave(int32_t kind) {
  switch (kind) {
    case 1: return macrostruct.elemcount > 0;
    case 2: return festruct.elemcount > 0;
    case 3: return hassubdivisions();
    case 4: {
      if (hasloaddata()) return true;
      const HeldFile* origin = originfile(4);
      return origin && origin->content != loadscontent();
    }
    default: return false;
  }
}

bool fileholdsdata(int32_t kind, const std::string& base) {
  if (!validkind(kind) || base.size() < 2) return false;
  return fileholding(kind, datacontent(kind), structfilename(base.c_str(), kind, 0)) != nullptr;
}

bool dataunsaved(int32_t kind) { return datatosave(kind) && !fileholding(kind, datacontent(kind)); }

std::vector<int32_t> unsavedkinds(std::initializer_list<int32_t> kinds) {
  std::vector<int32_t> out;
  for (int32_t k : kinds)
    if (dataunsaved(k)) out.push_back(k);
  return out;
}

std::string describedata(int32_t kind, const std::string& near) {
  const std::string what = whatofkind(kind);
  // A file with the present content goes before the origin, which is named when the data have
  // changed since; with neither, no file is named.
  if (const HeldFile* held = fileholding(kind, datacontent(kind)))
    return textof(held->loaded ? 65855 : 65856, what, shownname(held->file, near));
  if (const HeldFile* origin = originfile(kind))
    return textof(origin->loaded ? 65857 : 65858, what, shownname(origin->file, near));
  return textof(65859, what, std::string());
}

std::string saveline(int32_t kind, const std::string& base) {
  if (base.size() < 2) return describedata(kind);
  const std::string file = structfilename(base.c_str(), kind, 0);
  const std::string name = std::filesystem::path(file).filename().string();
  // The target serves as near, so a source file in the same folder appears without its path.
  return textof(fileexists(file) ? 65861 : 65860, name, describedata(kind, file));
}
