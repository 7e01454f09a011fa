/*
 * Keeps the loaded interface libraries with their functions, parses the lines that name them, and
 * turns structures and transfer records into the plain C blocks exchanged with them. Functions
 * refer to their library by its index, so a library has to be loaded before its functions are
 * added, and unloading one shifts the indices after it. makeuserinput() copies a structure into
 * 1-based arrays owned by the UserInput. A block that comes back must pass checkuseroutput()
 * before appenduseroutput(), which indexes with its numbers unchecked. userrecord() copies no
 * arrays and points into the transfer record.
 */
#include "cpprout/exchange/userlib.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "cpprout/exchange/textscan.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/model/appendstruct.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"
#include "platform/dynlib.h"

// The records handed to interface libraries are the transfer record's own arrays: their
// layouts must be those of the interface header.
static_assert(sizeof(void*) == 8, "the interface header describes 64-bit pointers");
// Four 32-bit numbers take 16 bytes, then come two pointers of 8 bytes each.
static_assert(sizeof(vk_structure_block) == 32 && offsetof(vk_structure_block, rows) == 16 &&
              offsetof(vk_structure_block, coords) == 24);
// Eight 32-bit numbers fill the first 32 bytes and seven pointers the other 56, 88 in all.
static_assert(sizeof(vk_transfer_record) == 88 && offsetof(vk_transfer_record, nodes) == 32 &&
              offsetof(vk_transfer_record, nodeloads) == 80);
// userrecord() casts these arrays instead of converting them, so a field moved on one side only
// would make a library read wrong data. The same holds for the record types below.
static_assert(sizeof(vk_transfer_node) == sizeof(TransferNode) &&
              offsetof(vk_transfer_node, id) == offsetof(TransferNode, id) &&
              offsetof(vk_transfer_node, type) == offsetof(TransferNode, type));
static_assert(sizeof(vk_transfer_element) == sizeof(TransferElement) &&
              offsetof(vk_transfer_element, nodecount) == offsetof(TransferElement, nodecount) &&
              offsetof(vk_transfer_element, nodes) == offsetof(TransferElement, nodes));
static_assert(sizeof(vk_transfer_coorsys) == sizeof(TransferCoordSystem) &&
              offsetof(vk_transfer_coorsys, plane) == offsetof(TransferCoordSystem, plane));
static_assert(sizeof(vk_transfer_material) == sizeof(TransferMaterial) &&
              offsetof(vk_transfer_material, values) == offsetof(TransferMaterial, values));
static_assert(sizeof(vk_transfer_property) == sizeof(TransferProperty) &&
              offsetof(vk_transfer_property, values) == offsetof(TransferProperty, values));
static_assert(sizeof(vk_transfer_nodeload) == sizeof(TransferNodeLoad) &&
              offsetof(vk_transfer_nodeload, comp) == offsetof(TransferNodeLoad, comp));
static_assert(sizeof(vk_transfer_elemload) == sizeof(TransferElemLoad) &&
              offsetof(vk_transfer_elemload, values) == offsetof(TransferElemLoad, values));

namespace {

// Polygon rows may be cut off at the row width, so the node count of their type does not have to
// fit.
bool ispolygon(int32_t code) { return code > 100; }

// Gives null for an empty vector, whose data() need not be null. The cast relies on the layout
// checks above.
template <class T, class C>
T* dataornull(std::vector<C>& v) {
  return v.empty() ? nullptr : reinterpret_cast<T*>(v.data());
}

}  // namespace

// --- Tables --------------------------------------------------------------------------------

UserLibraries::~UserLibraries() {
  // Function addresses taken from these libraries are invalid from here on.
  for (DllEntry& d : dlls_) platform::freelibrary(d.handle);
}

// Returns the new index, -1 when the same path is already loaded, whatever its kind, or -2 when
// the platform cannot load it.
int32_t UserLibraries::load(const std::string& path, int32_t kind, std::string& error) {
  for (const DllEntry& d : dlls_)
    if (d.path == path) return -1;
  void* handle = platform::loadlibrary(path, error);
  if (!handle) return -2;
  dlls_.push_back(DllEntry{kind, path, userlibraryname(path), handle});
  return static_cast<int32_t>(dlls_.size()) - 1;
}

// Accepts the bare file name or the full path. Two libraries of one kind with the same file name
// in different directories are told apart only by path; by name the one loaded first is found.
int32_t UserLibraries::finddll(std::string_view text, int32_t kind) const {
  for (size_t i = 0; i < dlls_.size(); ++i)
    if (dlls_[i].kind == kind && (dlls_[i].name == text || dlls_[i].path == text)) return static_cast<int32_t>(i);
  return -1;
}

int32_t UserLibraries::findfunction(int32_t dll, std::string_view name, int32_t kind) const {
  for (size_t i = 0; i < functions_.size(); ++i) {
    const DllFunction& f = functions_[i];
    if (f.dll == dll && f.kind == kind && f.name == name) return static_cast<int32_t>(i);
  }
  return -1;
}

// Returns -1 for a bad library index, with error left untouched, or for a symbol that is not
// found. It does not look for an existing entry; findfunction() does that.
int32_t UserLibraries::addfunction(int32_t dll, const std::string& name, int32_t kind, std::string& error) {
  if (dll < 0 || dll >= static_cast<int32_t>(dlls_.size())) return -1;
  void* address = platform::findsymbol(dlls_[static_cast<size_t>(dll)].handle, name, error);
  if (!address) return -1;
  functions_.push_back(DllFunction{dll, kind, name, address});
  return static_cast<int32_t>(functions_.size()) - 1;
}

void UserLibraries::unload(int32_t dll) {
  if (dll < 0 || dll >= static_cast<int32_t>(dlls_.size())) return;
  // The library's functions go first, then the indices above it move down: after unloading 1 of 0,
  // 1, 2, the functions of 2 refer to 1. Library and function indices kept by a caller may be
  // stale afterwards.
  std::erase_if(functions_, [dll](const DllFunction& f) { return f.dll == dll; });
  for (DllFunction& f : functions_)
    if (f.dll > dll) --f.dll;
  platform::freelibrary(dlls_[static_cast<size_t>(dll)].handle);
  dlls_.erase(dlls_.begin() + dll);
}

// An absolute path is kept. Otherwise the directory is put in front with no separator added, so it
// has to end in one: "/prog/" and "lib/a.so" give "/prog/lib/a.so".
std::string userlibrarypath(const std::string& path, const std::string& programdir) {
  if (path.empty()) return {};
  if (path[0] == '/') return path;
  return programdir + path;
}

std::string userlibraryname(const std::string& path) {
  // Both kinds of slash count as separators, so paths written in Windows style are cut as well.
  const size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// Lines without the marker are passed over silently; marked lines that do not parse are returned
// in refused, so that the caller can show them.
std::vector<DllIniLine> parsedllini(std::string_view text, std::vector<std::string>& refused) {
  std::vector<DllIniLine> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // A last line without a line feed empties the text, which ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.find("#DLL") == std::string_view::npos && line.find("#dll") == std::string_view::npos) continue;
    const auto words = splitwords(line, false);
    DllIniLine d;
    // A line needs the marker, a kind of 0 or 1, a function name and a path. A NUL inside either
    // text is refused because it would end a C string early.
    const bool good = words.size() >= 4 && scanint(words[1], d.kind) == NumberScan::ok && (d.kind == 0 || d.kind == 1) &&
                      words[2].size() <= kUserFunctionNameSize && words[3].size() <= kUserLibPathSize &&
                      words[2].find('\0') == std::string_view::npos && words[3].find('\0') == std::string_view::npos;
    if (!good) {
      std::string shown(line.substr(0, 300));
      // The carriage return of a CRLF line is dropped from the shown text.
      if (!shown.empty() && shown.back() == '\r') shown.pop_back();
      refused.push_back(shown);
      continue;
    }
    d.function = std::string(words[2]);
    d.path = std::string(words[3]);
    lines.push_back(std::move(d));
  }
  return lines;
}

// --- Blocks --------------------------------------------------------------------------------

void makeuserinput(const StructureContainer& s, UserInput& in) {
  const int32_t n = s.hasrows() ? std::max(s.elemcount, 0) : 0;
  // Rows are at least 8 words wide; for a narrower structure the extra words stay 0.
  const int32_t w = std::max(s.rowwidth, 8);
  in.words.assign(static_cast<size_t>(n + 1) * static_cast<size_t>(w), 0);
  for (int32_t e = 1; e <= n; ++e)
    std::copy(s.row(e), s.row(e) + s.rowwidth, in.words.begin() + static_cast<ptrdiff_t>(e) * w);
  // Entry 0 stays null because elements count from 1. The pointers lead into in.words, which must
  // not be resized while the block is in use.
  in.rows.assign(static_cast<size_t>(n) + 1, nullptr);
  for (int32_t e = 1; e <= n; ++e) in.rows[static_cast<size_t>(e)] = in.words.data() + static_cast<size_t>(e) * w;
  const int32_t m = std::max(s.nodecount, 0);
  // Node i has its coordinates at 3 * i, so the first three floats are unused.
  in.coords.assign(3 * (static_cast<size_t>(m) + 1), 0.0f);
  if (m > 0) std::copy(s.coord(1), s.coord(1) + 3 * static_cast<size_t>(m), in.coords.begin() + 3);
  in.block = vk_structure_block{n, w, m, VK_USERLIB_VERSION, in.rows.data(), in.coords.data()};
}

UserOutputCheck checkuseroutput(const vk_structure_block& out) {
  UserOutputCheck c;
  const int32_t n = out.elemcount, w = out.rowwidth, m = out.nodecount;
  // Without elements the row width and the row pointers are not looked at, and without nodes the
  // coordinates may be null.
  const bool counts = n >= 0 && n <= kUserMaxElements && m >= 0 && m <= kUserMaxNodes &&
                      (n == 0 || (w >= 5 && w <= kUserMaxRowWidth && out.rows)) && (m == 0 || out.coords);
  if (!counts) {
    c.fault = UserOutputFault::counts;
    return c;
  }
  for (int32_t e = 1; e <= n; ++e) {
    const int32_t* row = out.rows[e];
    const ElementTypeRecord* t = row ? elemtyperecord(row[1]) : nullptr;
    const int32_t k = row ? elemtypenodes(row[1]) : 0;
    // The type must be known, and its nodes must fit behind the four leading words of the row: 8
    // nodes need a width of 12. Polygons are exempt.
    bool good = t && k > 0 && (ispolygon(row[1]) || k + 4 <= w);
    const int32_t entries = std::min(k, w - 4);
    for (int32_t q = 0; good && q < entries; ++q) {
      const int32_t v = row[4 + q];
      // A negative entry is accepted if its absolute value is a valid node number. 0 is allowed
      // only after the corners: with 4 corners, positions 0 to 3 need a node and later ones may be
      // empty.
      good = v >= -m && v <= m && (v != 0 || q >= t->corners);
    }
    if (!good) {
      c.fault = UserOutputFault::element;
      c.element = e;
      c.type = row ? row[1] : 0;
      return c;
    }
  }
  // A NaN or infinite coordinate is reported with its node; the check stops at the first fault.
  for (int32_t i = 1; i <= m; ++i)
    for (int k = 0; k < 3; ++k)
      if (!std::isfinite(out.coords[3 * static_cast<size_t>(i) + k])) {
        c.fault = UserOutputFault::node;
        c.node = i;
        return c;
      }
  return c;
}

int32_t appenduseroutput(const vk_structure_block& out, int32_t type) {
  const int32_t n = out.elemcount, m = out.nodecount;
  // The width was not checked for a block without elements, so it is not used then.
  const int32_t w = n > 0 ? out.rowwidth : 8;
  std::vector<char> used(static_cast<size_t>(m) + 1, 0);
  for (int32_t e = 1; e <= n; ++e) {
    const int32_t* row = out.rows[e];
    const int32_t entries = std::min(elemtypenodes(row[1]), w - 4);
    // The absolute value makes a negative entry mark its node too; empty entries fall on slot 0,
    // which is not counted.
    for (int32_t q = 0; q < entries; ++q) used[static_cast<size_t>(std::abs(row[4 + q]))] = 1;
  }
  int32_t isolated = 0;
  for (int32_t i = 1; i <= m; ++i) isolated += used[static_cast<size_t>(i)] ? 0 : 1;
  // Each node that no element uses gets a row of its own: 3 elements and 5 nodes with node 4
  // unused make 4 rows, the last naming node 4.
  const int32_t count = n + isolated;
  if (count == 0) return 0;
  std::vector<int32_t> words(static_cast<size_t>(count + 1) * static_cast<size_t>(w), 0);
  std::vector<int32_t*> rows(static_cast<size_t>(count) + 1, nullptr);
  for (int32_t e = 1; e <= count; ++e) rows[static_cast<size_t>(e)] = words.data() + static_cast<size_t>(e) * w;
  for (int32_t e = 1; e <= n; ++e) {
    const int32_t* in = out.rows[e];
    // Only the words that the type uses are copied, so leftovers further along a row do not get
    // in; a polygon is cut at the width.
    const int32_t keep = std::min(elemtypenodes(in[1]) + 4, w);
    std::copy(in, in + keep, rows[static_cast<size_t>(e)]);
  }
  int32_t e = n;
  for (int32_t i = 1; i <= m; ++i) {
    if (used[static_cast<size_t>(i)]) continue;
    // The added rows are numbered on from the last element.
    int32_t* row = rows[static_cast<size_t>(++e)];
    row[0] = e;
    row[1] = 1;
    row[4] = i;
  }
  AppendStructure append{.type = type, .rows = rows.data(), .inwidth = w, .count = count,
                         .coords = out.coords, .nodecount = m, .merge = 1, .tolerance = 0,
                         .renumber = 1};
  appendstructure(append);
  return count;
}

// The pointers lead into the vectors of rec, so rec must outlive the result and its vectors must
// not grow while it is in use. A library that writes through them changes rec itself.
vk_transfer_record userrecord(TransferRecord& rec) {
  vk_transfer_record r{};
  r.elemcount = rec.elemcount;
  r.nodecount = rec.nodecount;
  r.materialcount = rec.materialcount;
  r.propertycount = rec.propertycount;
  r.nodeloadcount = rec.nodeloadcount;
  r.elemloadcount = rec.elemloadcount;
  r.coorsyscount = rec.coorsyscount;
  r.version = VK_USERLIB_VERSION;
  r.nodes = dataornull<vk_transfer_node>(rec.nodes);
  r.elements = dataornull<vk_transfer_element>(rec.elements);
  r.materials = dataornull<vk_transfer_material>(rec.materials);
  r.properties = dataornull<vk_transfer_property>(rec.properties);
  r.coorsystems = dataornull<vk_transfer_coorsys>(rec.coorsystems);
  r.elemloads = dataornull<vk_transfer_elemload>(rec.elemloads);
  r.nodeloads = dataornull<vk_transfer_nodeload>(rec.nodeloads);
  return r;
}
