// Context help: the help pages are HTML files, one folder per language ("en", "de"),
// embedded in the program; a dialog's Help button passes its help id, which two tables
// turn into a topic and the topic into a page name.
#pragma once
#include <cstdint>
#include <string>

struct HelpIdRecord {
  int32_t helpid;
  int32_t topic;
};
struct HelpPageRecord {
  int32_t topic;
  const char* german;
  const char* english;
};

// Opens the help window at the page of the help id; 0 opens the start page.
void showhelp(int32_t helpid);
// The page name of a help id in the current language; nullptr when there is none.
const char* helppagename(int32_t helpid);

// Folder that holds the language folders of the help pages (default ":/help/"); the help
// folder of the run is looked up again after a change. For installations and tests.
void sethelproot(const std::string& root);

// Path of the help pages' folder once found, and whether it was found: helppath and
// helpfound of the framework's state.
#include "cpprout/framework/state.h"
