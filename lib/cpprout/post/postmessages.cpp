#include "cpprout/post/postmessages.h"

#include <cstdarg>
#include <cstdio>

#include "cpprout/framework/messages.h"

std::string shownmessage(int32_t id, ...) {
  char format[500];
  if (id == 0 || loadtext(id, format, sizeof format) == 0) return std::string();
  char buf[500] = {};
  va_list args;
  va_start(args, id);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  msgtext(buf);
  return buf;
}
