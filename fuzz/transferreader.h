// One input of the transfer-record builder, as its fuzz target and the corpus replay test
// run it: the first byte chooses the file (0 a structure file read by getdata_structure,
// otherwise a load file read by getdata_loads against a fixed structure of 6 nodes and 3
// elements, in NASTRAN form when the byte is odd); the rest is the file. Whatever the
// builder accepts must keep the record's rules: counts equal to the arrays, node indices of
// the elements inside the record, value counts inside their arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cpprout/exchange/state.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "fuzzinput.h"

namespace transferfuzz {

inline bool recordkeepsitsrules(const TransferRecord& r) {
  bool ok = r.nodecount == static_cast<int32_t>(r.nodes.size()) &&
            r.elemcount == static_cast<int32_t>(r.elements.size()) &&
            r.materialcount == static_cast<int32_t>(r.materials.size()) &&
            r.propertycount == static_cast<int32_t>(r.properties.size()) &&
            r.nodeloadcount == static_cast<int32_t>(r.nodeloads.size()) &&
            r.elemloadcount == static_cast<int32_t>(r.elemloads.size()) &&
            r.coorsyscount == static_cast<int32_t>(r.coorsystems.size());
  for (const TransferElement& e : r.elements) {
    ok = ok && e.nodecount >= 0 && e.nodecount <= kTransferNodeSlots;
    for (int k = 0; k < kTransferNodeSlots && ok; ++k) ok = e.nodes[k] >= 0 && e.nodes[k] <= r.nodecount;
  }
  for (const TransferProperty& p : r.properties) ok = ok && p.valuecount >= 0 && p.valuecount <= kTransferPropertyValues;
  for (const TransferElemLoad& l : r.elemloads) ok = ok && l.valuecount >= 0 && l.valuecount <= kTransferLoadValues;
  return ok;
}

inline bool transferinput(const uint8_t* data, size_t size) {
  if (size == 0) return true;
  const bool structure = data[0] == 0;
  std::string name = filefuzz::writeinput(data + 1, size - 1, structure ? ".fes" : ".lqd");
  if (name.empty()) return true;  // no scratch file: nothing was read
  name.resize(name.size() - 4);  // the builder adds the extension
  // Warnings are kept from their boxes, as while a demo plays.
  const JournalState journal = journalstate;
  journalstate = JournalState::stepping;
  resetexchangestate();
  TransferRecord rec;
  bool ok = true;
  if (structure) {
    geometryonly = 1;
    getdata_structure(name.c_str(), rec, 0);
    ok = recordkeepsitsrules(rec);
  } else {
    nastranmode = data[0] & 1;
    for (int32_t i = 1; i <= 6; ++i) {
      TransferNode n;
      n.id = 10 * i;
      rec.nodes.push_back(n);
    }
    const int32_t shapes[3][3] = {{4, 4, 0}, {8, 8, 0}, {2, 5, 0}};
    for (int32_t e = 0; e < 3; ++e) {
      TransferElement t;
      t.id = 100 + e;
      t.shape = shapes[e][0];
      t.nodecount = shapes[e][1];
      for (int k = 0; k < t.nodecount && k < 6; ++k) t.nodes[k] = 1 + (k + e) % 6;
      rec.elements.push_back(t);
    }
    rec.nodecount = 6;
    rec.elemcount = 3;
    rec.nodeidsdiffer = rec.elemidsdiffer = true;
    getdata_loads(name.c_str(), rec, 0);
    ok = recordkeepsitsrules(rec);
  }
  resetexchangestate();
  journalstate = journal;
  resetmessages();
  return ok;
}

}  // namespace transferfuzz
