// One input of the replay of "division" journal lines, as the fuzz target and the corpus
// test both run it: every line of the input (at most 499 bytes each) follows "#division "
// and is replayed without the sheet on a macro strip of two quadrilaterals during playback.
// Lines of the File page are left out (they name files to read and write). Whatever the
// lines did, the records and the reference points must keep the rules the mesher relies on.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/commands.h"
#include "cpprout/subdivision/state.h"
#include "macrostrip.h"

namespace filefuzz {

inline bool divisionlines(const uint8_t* data, size_t size) {
  resetsubdivisionstate();
  macrostrip(2.0f);
  const JournalState keep = journalstate;
  journalstate = JournalState::stepping;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = "#division " + text.substr(start, std::min<size_t>(end - start, 499));
    start = end + 1;
    if (line.find('\0') != std::string::npos) line.resize(line.find('\0'));
    if (line.compare(10, 3, "327") == 0) continue;
    macrostruct.elemselect[1] = macrostruct.elemselect[2] = 1;
    division(line.c_str(), 0);
  }
  journalstate = keep;
  const StructureContainer& m = macrostruct;
  bool ok = m.elemcount == 2 && m.subdivrecords.size() >= 3 * static_cast<size_t>(kSubdivRecordWords);
  for (int32_t e = 1; ok && e <= 2; ++e) {
    const int32_t* r = m.subdivrecords.data() + static_cast<size_t>(e) * kSubdivRecordWords;
    for (int32_t k = kRecN1; ok && k <= kRecN4; ++k) ok = r[k] >= 0 && r[k] <= kMaxEdgeCount;
    ok = ok && r[kRecLayers] >= 0 && r[kRecLayers] <= kMaxEdgeCount;
  }
  ok = ok && refpoints.count >= 0 && refpoints.count <= refpoints.capacity &&
       static_cast<size_t>(refpoints.capacity) == refpoints.records.size();
  for (int32_t k = 0; ok && k < refpoints.count; ++k) {
    const RefPointRecord& r = refpoints.records[static_cast<size_t>(k)];
    ok = r.count >= 1 && r.count <= 4 && r.elemindex >= 1 && r.elemindex <= 2;
    for (int32_t i = 0; ok && i <= r.count; ++i) ok = r.segments[i] >= 0 && r.segments[i] <= kMaxEdgeCount;
    // Positions are fractions of the edge (a position that is not a number once reached
    // the drawing of the points).
    for (int32_t i = 0; ok && i < r.count; ++i) ok = r.positions[i] >= 0.0f && r.positions[i] <= 1.0f;
  }
  resetdivisioncommand();
  resetsubdivisionstate();
  resetmodelstate();
  resetmessages();
  return ok;
}

}  // namespace filefuzz
