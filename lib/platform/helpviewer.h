// The help window: shows one HTML page of the help pages in a browser window.
#pragma once
#include <string>

namespace platform {
// Opens (or raises) the help window at the page `path` (a file path or an embedded ":/"
// path). Headless runs only note the page and print it on standard output.
void showhelpviewer(const std::string& path);
// The page the help window was last opened at ("" before the first call).
const std::string& lasthelpviewerpage();
// True when the file or embedded page exists.
bool helppageexists(const std::string& path);
}  // namespace platform
