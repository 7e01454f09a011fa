// User libraries: the tables of loaded libraries and their functions, the "#DLL" lines of
// voka_interface.ini, and the blocks exchanged with a library (include/vornika_userlib.h).
//
// Safety around the call (the code of a library is the user's; what it hands back is not
// trusted):
// - a library is opened only by an absolute path or by a path relative to the program's
//   folder, never through the working folder or the loader's search path;
// - a function is registered under its library, name and kind, and is only ever called
//   with the argument list of the kind it was registered under;
// - a library sees copies of the structure, and what it returns is checked whole (counts,
//   row width, element types, node references, finite coordinates) before anything is
//   appended.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vornika_userlib.h"

struct StructureContainer;
struct TransferRecord;

// Longest path and function name of the tables, and of a "#DLL" line.
inline constexpr size_t kUserLibPathSize = 255;
inline constexpr size_t kUserFunctionNameSize = 51;

struct DllEntry {
  int32_t kind = 0;        // 0 function library, 1 interface library
  std::string path;        // as opened
  std::string name;        // the path's part after its last separator
  void* handle = nullptr;  // platform::LibraryHandle
};
struct DllFunction {
  int32_t dll = -1;        // index in the library table
  int32_t kind = 0;
  std::string name;
  void* address = nullptr;
};

// The libraries and functions loaded; the libraries are closed when the tables go.
class UserLibraries {
 public:
  UserLibraries() = default;
  UserLibraries(const UserLibraries&) = delete;
  UserLibraries& operator=(const UserLibraries&) = delete;
  ~UserLibraries();

  // Opens the library at path (already resolved by userlibrarypath) as kind: its index;
  // -1 when a library of that path is loaded already; -2 when it cannot be opened (the
  // loader's reason in error).
  int32_t load(const std::string& path, int32_t kind, std::string& error);
  // The library of kind whose name or path is text; -1 when none.
  int32_t finddll(std::string_view text, int32_t kind) const;
  // The function registered for library dll under name and kind; -1 when none.
  int32_t findfunction(int32_t dll, std::string_view name, int32_t kind) const;
  // Looks the function up in the library and registers it: its index, or -1 (reason in
  // error) when the library does not export it.
  int32_t addfunction(int32_t dll, const std::string& name, int32_t kind, std::string& error);
  // Closes library dll and drops its functions; the later libraries move up in order.
  void unload(int32_t dll);

  const std::vector<DllEntry>& dlls() const { return dlls_; }
  const std::vector<DllFunction>& functions() const { return functions_; }

 private:
  std::vector<DllEntry> dlls_;
  std::vector<DllFunction> functions_;
};

// The path a library is opened from: an absolute path as it is, any other relative to
// programdir (which ends in a separator); "" for an empty path.
std::string userlibrarypath(const std::string& path, const std::string& programdir);
// The part of a path after its last separator ("/" or "\").
std::string userlibraryname(const std::string& path);

// One "#DLL" line: "<tag> <kind> <function> <path>" (kind 0 or 1, no blanks in the names).
struct DllIniLine {
  int32_t kind = 0;
  std::string function;
  std::string path;
};
// The "#DLL" (or "#dll") lines of the ini text in their order; a line that does not hold
// the four words within their limits goes to refused instead.
std::vector<DllIniLine> parsedllini(std::string_view text, std::vector<std::string>& refused);

// The input block of a function: copies of the structure's rows and coordinates.
struct UserInput {
  std::vector<int32_t> words;
  std::vector<int32_t*> rows;
  std::vector<float> coords;
  vk_structure_block block{};
};
void makeuserinput(const StructureContainer& s, UserInput& in);

// What a check of a function's output found wrong.
enum class UserOutputFault { none, counts, element, node };
struct UserOutputCheck {
  UserOutputFault fault = UserOutputFault::none;
  int32_t element = 0;  // element: its row number and type code
  int32_t type = 0;
  int32_t node = 0;     // node: its number
};
// Largest output a function may hand back.
inline constexpr int32_t kUserMaxElements = 10'000'000;
inline constexpr int32_t kUserMaxNodes = 30'000'000;
inline constexpr int32_t kUserMaxRowWidth = 1024;
// Checks an output block: counts within the limits and pointers present for them; a row
// width of 5..1024; every row present, of a known type whose node entries fit the row
// (polygons may be shorter), its corner entries not 0 and every node entry within
// -nodecount..nodecount; every coordinate finite.
UserOutputCheck checkuseroutput(const vk_structure_block& out);
// Appends a checked output to the structure of type: each output node no output row refers
// to gets a single-point element (ID = its row number after the output rows), words beyond
// a row's node entries are cleared, and the rows are appended with merged nodes and
// renumbered clashing IDs; every node ID of the structure becomes its index. Returns the
// number of elements appended (output rows plus single-point elements).
int32_t appenduseroutput(const vk_structure_block& out, int32_t type);

// The interface form of a transfer record: its arrays as they stand (the record must live
// as long as the result is used).
vk_transfer_record userrecord(TransferRecord& rec);
