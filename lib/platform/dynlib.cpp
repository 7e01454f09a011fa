#include "platform/dynlib.h"

#include <dlfcn.h>

namespace platform {
namespace {

std::string loadererror(const std::string& fallback) {
  const char* text = dlerror();
  return text ? std::string(text) : fallback;
}

}  // namespace

LibraryHandle loadlibrary(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no library path given";
    return nullptr;
  }
  dlerror();  // forget an older failure so that the text reported is this one's
  // Local binding keeps the symbols of one user library from satisfying another's.
  LibraryHandle handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) error = loadererror(path + ": cannot be opened");
  return handle;
}

void* findsymbol(LibraryHandle handle, const std::string& name, std::string& error) {
  if (!handle) {
    error = "no library to search for " + name;
    return nullptr;
  }
  if (name.empty()) {
    error = "no function name given";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle, name.c_str());
  if (!address) error = loadererror(name + ": not found");
  return address;
}

void freelibrary(LibraryHandle handle) {
  if (handle) dlclose(handle);
}

}  // namespace platform
