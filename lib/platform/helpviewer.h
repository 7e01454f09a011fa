// The help window: shows one HTML page of the help pages in a browser window, placed at the
// right edge of the screen beside the main window and inside the screen.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {
// Opens (or raises) the help window at the page `path` (a file path or an embedded ":/"
// path). Headless runs only note the page and print it on standard output.
void showhelpviewer(const std::string& path);
// The page the help window was last opened at ("" before the first call).
const std::string& lasthelpviewerpage();
// True when the file or embedded page exists.
bool helppageexists(const std::string& path);
// The pages of a help folder (a file path or an embedded ":/" path ending in "/"), but its
// start page index.htm: file name and title (plain text, as the page's title shows it),
// ordered by title.
std::vector<std::pair<std::string, std::string>> helppages(const std::string& folder);
// The list of those pages as HTML links, which the help window puts into a start page
// where it holds the marker "<!-- contents -->".
std::string helpcontents(const std::string& folder);
}  // namespace platform
