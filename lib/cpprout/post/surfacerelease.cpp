#include "cpprout/post/surfacerelease.h"

#include <cstddef>

int32_t buildnodefaces(const int32_t* faces, int32_t facecount, int32_t* heads, int32_t nodecount,
                       int32_t* records) {
  for (int32_t n = 0; n <= nodecount; ++n) heads[n] = 0;
  int32_t used = 0;
  auto newrecord = [&](int32_t face) {
    int32_t* r = records + 6 * static_cast<size_t>(++used);
    r[0] = 1;
    r[1] = face;
    r[2] = r[3] = r[4] = r[5] = 0;
    return used;
  };
  for (int32_t i = 0; i < facecount; ++i) {
    const int32_t* face = faces + 4 * static_cast<size_t>(i);
    const int32_t corners = face[3] == 0 ? 3 : 4;
    for (int32_t c = 0; c < corners; ++c) {
      const int32_t n = face[c];
      if (n < 1 || n > nodecount) continue;
      if (heads[n] == 0) {
        heads[n] = newrecord(i);
        continue;
      }
      int32_t* last = records + 6 * static_cast<size_t>(heads[n]);
      while (last[5] != 0) last = records + 6 * static_cast<size_t>(last[5]);
      if (last[0] < 4) {
        last[1 + last[0]] = i;
        ++last[0];
      } else {
        last[5] = newrecord(i);
      }
    }
  }
  return used;
}
