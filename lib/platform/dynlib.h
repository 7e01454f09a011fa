// Dynamic loading of user libraries: open a shared library by path, find a function in
// it by name, close it. Failures are reported with the loader's own text.
#pragma once
#include <string>

namespace platform {

using LibraryHandle = void*;

// Opens the library at `path` with every symbol resolved now. Null on failure, with the
// loader's reason in `error`. An empty path is refused (it would name the program itself).
LibraryHandle loadlibrary(const std::string& path, std::string& error);

// Address of the symbol `name` in the library; null on failure, reason in `error`.
void* findsymbol(LibraryHandle handle, const std::string& name, std::string& error);

// Closes a library opened by loadlibrary; null is ignored.
void freelibrary(LibraryHandle handle);

}  // namespace platform
