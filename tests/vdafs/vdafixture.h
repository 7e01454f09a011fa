// Shared fixture of the VDAFS tests: an empty store and message window before and after every
// test, a scratch folder, a hand-made VDAFS file with every entity kind, builders of small
// analytic geometry, and a dump of the store that compares whole states.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdawriter.h"
#include "support/filebytes.h"

// Every stored kind once, with MDI, TOP and a header line that only looks like a statement.
inline const char* kSampleVda =
    "HEADER = HEADER / 2\n"
    "SENDER = SURFWORKS GmbH\n"
    "P1 = POINT / 1.5, -2, 3E2\n"
    "PS1 = PSET / 3, 0, 0, 0,\n"
    "  1, 0, 0,\n"
    "  1, 1, 0\n"
    "C1 = CIRCLE / 1, 2, 3, 2, 1, 0, 0, 0, 1, 0, 0, 360\n"
    "CU1 = CURVE / 2, 0, 1, 2,\n"
    "  2, 0, 1, 0, 0, 0, 0,\n"
    "  2, 1, 1, 0, 1, 0, 0\n"
    "S1 = SURF / 1, 1, 0, 1, 0, 1,\n"
    "  2, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0\n"
    "M1 = MDI / 1, 2, 3\n"
    "CO1 = CONS / S1, CU1, 0, 2,\n"
    "  1, 0, 1,\n"
    "  2, 0.5, 0, 0.5, 1\n"
    "F1 = FACE / S1, 1, 1, CO1, 0, 1\n"
    "T1 = TOP / 1, 2\n";

class VdaTest : public ::testing::Test, protected ScratchFolder {
 protected:
  void SetUp() override {
    resetvdafsstate();
    resetmessages();
    makefolder("vdafs");
  }
  void TearDown() override {
    resetvdafsstate();
    resetmessages();
    removefolder();
  }
  std::string writefile(const std::string& leaf, const std::string& text) {
    const std::string name = path(leaf);
    writebytes(name, std::vector<char>(text.begin(), text.end()));
    return name;
  }
  static bool shown(const char* text) { return messagewindowtext().find(text) != std::string::npos; }
};

// The whole store as text: the header words, then per entity its words and its statement
// (numbers at full precision where the statement rounds them: boxes and meshes).
inline std::string vdadump(bool withcapacity = true) {
  const VdaStore& s = vdastore;
  std::string out = "count " + std::to_string(s.count) + " active " + std::to_string(s.active) +
                    (withcapacity ? " capacity " + std::to_string(s.capacity) : std::string()) + "\ncounts";
  for (int32_t c : s.counts) out += " " + std::to_string(c);
  out += "\nbox";
  for (float b : s.box) out += " " + vdanumber(b);
  out += "\n";
  for (int32_t i = 1; i <= s.count; ++i) {
    const VdaEntity& e = s.table[i];
    out += std::to_string(e.kind) + " " + e.name + " " + std::to_string(e.selected) + " " + std::to_string(e.plotted) +
           " " + std::to_string(e.colour) + " " + std::to_string(e.group) + " " + std::to_string(e.layer) + " " +
           std::to_string(e.set1) + " " + std::to_string(e.set2) + "\n";
    writevdaentity(out, e);
    if (const VdaSurf* g = e.as<VdaSurf>()) {
      out += "mesh " + std::to_string(g->nodecount) + " " + std::to_string(g->elemcount) + " " +
             std::to_string(g->rowwidth) + "\n";
      for (const VdaMeshNode& n : g->nodes)
        out += std::to_string(n.origin) + " " + std::to_string(n.value) + " " + std::to_string(n.x) + " " +
               std::to_string(n.y) + " " + std::to_string(n.z) + "\n";
      for (int32_t v : g->rowblock) out += std::to_string(v) + " ";
      out += "\n";
    }
  }
  return out;
}

// A patch from the three coordinate blocks (q rows of p values each).
inline VdaPatch makepatch(int32_t p, int32_t q, const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& z) {
  VdaPatch patch;
  patch.p = p;
  patch.q = q;
  patch.coef = x;
  patch.coef.insert(patch.coef.end(), y.begin(), y.end());
  patch.coef.insert(patch.coef.end(), z.begin(), z.end());
  return patch;
}

// The bilinear unit square x = s, y = t, z = 0 over breaks (0, 1) x (0, 1).
inline VdaSurf unitsquare() {
  VdaSurf s;
  s.m = s.k = 1;
  s.ubreaks = {0, 1};
  s.vbreaks = {0, 1};
  s.patches.push_back(makepatch(2, 2, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}));
  return s;
}

inline VdaEntity makeentity(const std::string& name, int32_t kind, VdaGeometry geom) {
  VdaEntity e;
  e.name = name;
  e.kind = kind;
  e.geom = std::move(geom);
  return e;
}

// A CONS or CURVE segment of order p from its coefficient blocks.
inline VdaSegment makesegment(int32_t p, std::vector<double> coef) {
  VdaSegment s;
  s.p = p;
  s.coef = std::move(coef);
  return s;
}
