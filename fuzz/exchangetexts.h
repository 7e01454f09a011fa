// The readers of the text exchange files as the fuzz targets and the corpus replay run
// them: an ASCII element and node file pair, a Vertices/Faces text and a YUK file. Whatever
// a reader accepts must keep the rules later code relies on; each returns false on the
// first broken rule.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "cpprout/exchange/asciipair.h"
#include "cpprout/exchange/readmesh.h"
#include "cpprout/exchange/vertfaces.h"
#include "cpprout/exchange/yuk.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "filereaders.h"
#include "fuzzinput.h"

namespace filefuzz {

// An ASCII pair: the bytes up to the first zero byte are the element file, the rest the
// node file. What is read is appended to the FE structure, written again and read back to
// the same element count. The length of the input chooses whether isolated nodes are removed and
// whether an ID range applies.
inline bool asciipair(const uint8_t* data, size_t size) {
  resetmodelstate();
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t elemsize = zero ? static_cast<size_t>(zero - data) : size;
  const std::string efe = writeinput(data, elemsize, ".efe");
  const size_t rest = zero ? size - elemsize - 1 : 0;
  writeinput(zero ? zero + 1 : data, rest, ".efp");
  const std::string base = efe.substr(0, efe.size() - 4);
  bool ok = true;
  AsciiReadReport report;
  ReadMesh mesh;
  if (readfilepair(base, mesh, report) == FileResult::ok) {
    ok = report.isolated >= 0 && report.isolated <= mesh.nodecount() &&
         mesh.rows.size() == static_cast<size_t>(mesh.elemcount()) * static_cast<size_t>(mesh.stride) &&
         mesh.coords.size() == 3 * static_cast<size_t>(mesh.nodecount());
    settleisolatednodes(mesh, (size & 1) != 0);
    const AsciiIdRange ranges[kAsciiRanges] = {{size % 7 == 0 ? 1 : 0, 1000}};
    keepidranges(mesh, ranges);
    SettleReport settled;
    // Appended with its nodes merged, twice (the second time to the first): what is stored
    // has passed the rule after its merge.
    for (int k = 0; k < 2 && ok; ++k) {
      ReadMesh again = mesh;
      appendasciimesh(std::move(again), AsciiAppend{.target = 2}, settled);
      ok = rowsobeytherule(festruct) && settledstructure(festruct);
    }
    const int32_t elems = festruct.elemcount, nodes = festruct.nodecount;
    for (int32_t e = 1; e <= elems; ++e) festruct.elemselect[e] = 1;
    std::string written, failed;
    ElementKinds leftout;
    const std::string again = base + "_again";
    // A pair without nodes (its elements' slots all empty) is read, but cannot be written
    // to be read again: the node file would be empty.
    if (ok && elems > 0 && nodes > 0 && ascii_write(again, 2, written, failed, leftout) == FileResult::ok) {
      resetmodelstate();
      // A polygon whose nodes merged so that an early entry repeats its first is written
      // up to that entry: it reads back with fewer nodes, never more.
      ReadMesh back;
      ok = readfilepair(again, back, report) == FileResult::ok && back.elemcount() == elems && back.nodecount() <= nodes;
    }
    std::remove((again + ".efe").c_str());
    std::remove((again + ".efp").c_str());
  } else {
    ok = mesh.elemcount() == 0 && festruct.elemcount == 0;
  }
  resetmodelstate();
  resetmessages();
  return ok;
}

// A Vertices/Faces text into the FE structure.
inline bool vertfacestext(const uint8_t* data, size_t size) {
  resetmodelstate();
  const std::string name = writeinput(data, size, ".txt");
  VertFacesReport report;
  const FileCount read = read_vertfaces(name, 2, report);
  const bool ok = read.result == FileResult::ok
                      ? rowsobeytherule(festruct) && settledstructure(festruct) && festruct.elemcount == read.count
                      : festruct.elemcount == 0 && festruct.nodecount == 0;
  resetmodelstate();
  return ok;
}

// A YUK file: the first byte chooses the triangle mesh (even) or the surface script (odd);
// every corner of what is accepted names a node, and the structure made of it keeps the
// row rule, with no flat element and no repeated ID.
inline bool yukfile(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  resetmodelstate();
  const bool surface = (data[0] & 1) != 0;
  const std::string name = writeinput(data + 1, size - 1, ".yuk");
  ReadMesh mesh;
  SettleReport settled;
  FileNumberFault refused;
  bool ok = true;
  if (readyukfile(name, surface, mesh, settled, refused) == FileResult::ok) {
    ok = mesh.stride == 8 && mesh.rows.size() == 8 * static_cast<size_t>(mesh.elemcount()) &&
         mesh.coords.size() == 3 * static_cast<size_t>(mesh.nodecount());
    // As the command stores it: settled, and nothing stored when no element is left.
    SettledMesh read = settlereadmesh(std::move(mesh), settled, {.type = surface ? 1 : 2});
    if (read.elemcount() > 0) {
      storereadmesh(std::move(read), 8);
      ok = ok && rowsobeytherule(structbytype(surface ? 1 : 2)) && settledstructure(structbytype(surface ? 1 : 2));
    }
  }
  resetmodelstate();
  return ok;
}

}  // namespace filefuzz
