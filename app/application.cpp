#include "application.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "mfcrout/mainfrm.h"
#include "platform/application.h"
#include "platform/loops.h"

namespace app {

int exitdone = 0;

bool initinstance(int& argc, char** argv) {
  exitdone = 0;
  platform::initapplication(argc, argv);
  languageflag = loadtext(63204) == "usa" ? 1 : 0;
  if (platform::headless()) {
    // Without a desktop the message window is standard output.
    setmessageecho([](const std::string& shown) {
      std::string s = shown;
      for (size_t p; (p = s.find('\r')) != std::string::npos;) s.erase(p, 1);
      std::printf("%s\n", s.c_str());
      std::fflush(stdout);
    });
  }
  mfc::createmainframe();
  return true;
}

std::string demofileargument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (*a == '"') ++a;
    if (std::strstr(a, ".dem") || std::strstr(a, ".DEM")) {
      std::string name = a;
      if (!name.empty() && name.back() == '"') name.pop_back();
      return name;
    }
  }
  return {};
}

// The command table is still empty, so every journal line is reported the way the
// dispatcher reports a code it lacks; the version line and comments are checked as the
// player checks them.
void playdemofile(const std::string& name) {
  std::ifstream in(name);
  if (!in) {
    msgid(63461);
    return;
  }
  std::string line;
  int version = 0;
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "#demovers %d", &version) != 1 ||
      version < 60) {
    msgid(63712);
    return;
  }
  const int32_t saved = journalstate;
  journalstate = 3;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 2 || line.compare(0, 2, "//") == 0 || line[0] == ' ') continue;
    if (line[0] == '#') msgid(63563);
  }
  journalstate = saved;
  msgid(63465);
}

int run() {
  if (platform::headless()) return 0;
  return platform::runmainloop();
}

void unload() {
  if (exitdone) return;
  exitdone = 1;
  mfc::destroymainframe();
  setmessageecho(nullptr);
  resetmessages();
  resetframeworkstate();
}

}  // namespace app
