#include "platform/application.h"

int main(int argc, char** argv) {
  platform::initapplication(argc, argv);
  platform::exitapplication();
  return 0;
}
