// Files embedded in the program (string table, dialog templates, help pages).
#pragma once
#include <string>

namespace platform {
// Reads an embedded file, e.g. ":/strings/strings.txt"; false when it does not exist.
bool readresource(const std::string& path, std::string& contents);
// True when the embedded file exists.
bool resourceexists(const std::string& path);
}  // namespace platform
