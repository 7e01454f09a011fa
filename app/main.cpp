#include "application.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  if (!app::initinstance(argc, argv)) return 1;
  const std::string demo = app::demofileargument(argc, argv);
  if (!demo.empty()) app::playdemofile(demo);
  app::run();
  app::unload();
  platform::exitapplication();
  return 0;
}
