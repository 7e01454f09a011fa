#include <cctype>

#include "cpprout/framework/journal.h"
#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdareader.h"
#include "cpprout/vdafs/vdawriter.h"
#include "vdafixture.h"

namespace {

using TextTest = VdaTest;

// The entity statements of the store, one string per entity (the writer as oracle).
std::vector<std::string> statements() {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    std::string s;
    writevdaentity(s, vdastore.table[i]);
    out.push_back(s);
  }
  return out;
}

TEST_F(TextTest, ReadsEveryKindOnceAndSkipsTheRest) {
  const std::string file = writefile("sample.vda", kSampleVda);
  ASSERT_EQ(readvdafile(file).count, 7);
  ASSERT_EQ(vdastore.count, 7);
  const int32_t counts[7] = {1, 1, 1, 1, 1, 1, 1};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(vdastore.counts[k], counts[k]);
  const char* names[] = {"P1", "PS1", "C1", "CU1", "S1", "CO1", "F1"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(vdastore.table[i + 1].name, names[i]);
  const VdaPoint* p = vdastore.table[1].as<VdaPoint>();
  EXPECT_EQ(p->xyz[0], 1.5);
  EXPECT_EQ(p->xyz[1], -2);
  EXPECT_EQ(p->xyz[2], 300);
  EXPECT_EQ(vdastore.table[2].as<VdaPset>()->points[7], 1.0);
  const VdaCons* k = vdastore.table[6].as<VdaCons>();
  EXPECT_EQ(k->surfname, "S1");
  EXPECT_EQ(k->curvename, "CU1");
  EXPECT_EQ(k->t2, 2.0f);
  ASSERT_EQ(k->segments.size(), 1u);
  EXPECT_EQ(k->segments[0].coef[3], 1.0);
  const VdaFace* f = vdastore.table[7].as<VdaFace>();
  EXPECT_EQ(f->loops[0].curves[0].cons, "CO1");
  EXPECT_EQ(f->loops[0].curves[0].t2, 1.0f);
  // The boxes were updated: the surface is the unit square.
  EXPECT_FLOAT_EQ(vdastore.table[5].box[1], 1.0f);
  EXPECT_FLOAT_EQ(vdastore.table[5].label[0], 0.5f);

  // A second read adds nothing; so does a pass per kind.
  const std::string before = vdadump();
  EXPECT_EQ(readvdafile(file).count, 0);
  for (int32_t kind = 1; kind <= 9; ++kind) EXPECT_EQ(readvdakind(file, kind).count, 0);
  EXPECT_EQ(vdadump(), before);

  int32_t counted[5];
  EXPECT_EQ(countvdafile(file, counted), FileResult::ok);
  for (int k2 = 0; k2 < 5; ++k2) EXPECT_EQ(counted[k2], 0);
  freevdadata();
  EXPECT_EQ(countvdafile(file, counted), FileResult::ok);
  const int32_t wantcount[5] = {1, 1, 1, 1, 2};  // SURF, CURVE, CIRCLE, FACE, POINT + PSET
  for (int k2 = 0; k2 < 5; ++k2) EXPECT_EQ(counted[k2], wantcount[k2]);
}

TEST_F(TextTest, KindByKindGivesTheSameEntities) {
  const std::string file = writefile("sample.vda", kSampleVda);
  ASSERT_EQ(readvdafile(file).count, 7);
  std::vector<std::string> all = statements();
  freevdadata();
  EXPECT_EQ(readvdasurfs(file).count, 1);
  EXPECT_EQ(readvdafaces(file).count, 1);
  EXPECT_EQ(readvdacircles(file).count, 1);
  EXPECT_EQ(readvdapoints(file).count, 1);
  EXPECT_EQ(readvdapsets(file).count, 1);
  EXPECT_EQ(readvdaconss(file).count, 1);
  EXPECT_EQ(readvdacurves(file).count, 1);
  EXPECT_EQ(vdastore.counts[0], 1);  // the counts describe the table after every pass
  std::vector<std::string> bykind = statements();
  std::sort(all.begin(), all.end());
  std::sort(bykind.begin(), bykind.end());
  EXPECT_EQ(all, bykind);
}

// read -> write -> read -> write: the second file is the first byte for byte, and the values
// agree with the hand-made file to six significant digits.
TEST_F(TextTest, WriteReadWriteRoundTrip) {
  ASSERT_EQ(readvdafile(writefile("sample.vda", kSampleVda)).count, 7);
  vdastore.table[5].as<VdaSurf>()->patches[0].coef[1] = 1.0 / 3.0;  // rounded on the way out
  const std::string first = path("first.vda"), second = path("second.vda");
  ASSERT_EQ(writevdafile(first), FileResult::ok);
  const std::vector<std::string> before = statements();
  freevdadata();
  ASSERT_EQ(readvdafile(first).count, 7);
  EXPECT_EQ(statements(), before);
  EXPECT_NEAR(vdastore.table[5].as<VdaSurf>()->patches[0].coef[1], 1.0 / 3.0, 1e-6);
  ASSERT_EQ(writevdafile(second), FileResult::ok);
  EXPECT_EQ(readbytes(first), readbytes(second));

  // Without a selection, or with all selected, all are written; with a selection only the
  // selected entities.
  int32_t k, n;
  EXPECT_EQ(vdawriteselection(k, n), 0);
  EXPECT_EQ(k, 7);
  for (int32_t i = 1; i <= 7; ++i) vdastore.table[i].selected = 1;
  EXPECT_EQ(vdawriteselection(k, n), 0);
  EXPECT_EQ(k, 7);
  for (int32_t i = 1; i <= 7; ++i) vdastore.table[i].selected = i == 3;
  EXPECT_EQ(vdawriteselection(k, n), 1);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(n, 7);
  ASSERT_EQ(writevdafile(second), FileResult::ok);
  freevdadata();
  ASSERT_EQ(readvdafile(second).count, 1);
  EXPECT_EQ(vdastore.table[1].name, "C1");
}

TEST_F(TextTest, StatementLayouts) {
  VdaSurf s = unitsquare();
  s.patches[0].coef = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::string out;
  writevdasurf(out, makeentity("S1", kVdaSurf, s));
  EXPECT_EQ(out,
            "S1 = SURF / 1, 1, \r\n0, 1, \r\n0, 1, \r\n2, 2, \r\n1, 2, 3, 4, 5, \r\n6, 7, 8, 9, 10, \r\n11, 12\r\n");
  VdaCurve c;
  c.n = 6;
  c.breaks = {0, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) c.segments.push_back(makesegment(1, {1, 2, 3}));
  out.clear();
  writevdacurve(out, makeentity("K", kVdaCurve, c));
  EXPECT_EQ(out.substr(0, 48), "K = CURVE / 6,\r\n0, 1, 2, 3, 4, \r\n5, 6, \r\n1,\r\n1, ");
  EXPECT_EQ(out.substr(out.size() - 13), "1,\r\n1, 2, 3\r\n");
  VdaPset ps;
  ps.n = 3;
  ps.points = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  out.clear();
  writevdapset(out, makeentity("PS", kVdaPset, ps));
  EXPECT_EQ(out, "PS = PSET / 3, 1, 2, 3, \r\n4, 5, 6, \r\n7, 8, 9\r\n");
  VdaCircle ci;
  for (int i = 0; i < 12; ++i) ci.v[i] = i;
  out.clear();
  writevdacircle(out, makeentity("C", kVdaCircle, ci));
  EXPECT_EQ(out, "C = CIRCLE / 0, 1, 2, \r\n3, 4, 5, 6, 7, \r\n8, 9, 10, 11\r\n");
  VdaFace f;
  f.surfname = "S1";
  f.loopcount = 2;
  f.loops = {{1, {{"K1", 0, 1}}}, {2, {{"K2", 0, 0.5f}, {"K3", 0.5f, 1}}}};
  out.clear();
  writevdaface(out, makeentity("F", kVdaFace, f));
  EXPECT_EQ(out, "F = FACE / S1, 2,\r\n1,\r\nK1, 0, 1,\r\n2,\r\nK2, 0, 0.5,\r\nK3, 0.5, 1\r\n");
  EXPECT_EQ(vdanumber(0.000001), "1e-06");
  EXPECT_EQ(vdanumber(0.5), "0.5");
  EXPECT_EQ(vdanumber(100), "100");
  EXPECT_EQ(vdanumber(1234567), "1.23457e+06");
}

struct Variant {
  const char* what;
  const char* text;
  int32_t entities;
  double x, y, z;  // of the first entity when it is a POINT
};

TEST_F(TextTest, AcceptedSyntaxVariants) {
  const Variant cases[] = {
      {"blanks only", "P = POINT / 1 2 3\n", 1, 1, 2, 3},
      {"comma words", "P = POINT / 1 , 2 , 3\n", 1, 1, 2, 3},
      {"commas behind values", "P = POINT / 1, 2, 3\n", 1, 1, 2, 3},
      {"a value glued behind a comma is lost", "P = POINT / 1,2 3 4\n", 1, 1, 3, 4},
      {"continuation lines", "P = POINT /\n 1.0E0,\n\t2.,\r\n .3e1\r\nQ = POINT / 4 5 6\n", 2, 1, 2, 3},
      {"signs and exponents", "P = POINT / +1 -2e+0 3E-0\n", 1, 1, -2, 3},
      {"no blanks around = and /", "P=POINT/ 1 2 3\n", 0, 0, 0, 0},
      {"a longer keyword", "S = SURFACE / 1 2 3\n", 0, 0, 0, 0},
      {"keyword in small letters", "P = point / 1 2 3\n", 0, 0, 0, 0},
      {"MDI and TOP between", "M = MDI / 1\nP = POINT / 1 2 3\nT = TOP / 4\n", 1, 1, 2, 3},
      {"a second statement of the same name", "P = POINT / 1 2 3\nP = POINT / 7 8 9\n", 1, 1, 2, 3},
      {"the same name in another kind", "P = POINT / 1 2 3\nP = PSET / 1 0 0 0\n", 2, 1, 2, 3},
  };
  for (const Variant& c : cases) {
    SCOPED_TRACE(c.what);
    freevdadata();
    ASSERT_EQ(readvdatext(c.text).count, c.entities);
    if (c.entities == 0) continue;
    const VdaPoint* p = vdastore.table[1].as<VdaPoint>();
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->xyz[0], c.x);
    EXPECT_DOUBLE_EQ(p->xyz[1], c.y);
    EXPECT_DOUBLE_EQ(p->xyz[2], c.z);
  }
}

TEST_F(TextTest, NamesCountsAndLongLines) {
  // Names of a CONS with a glued comma or a separate comma word.
  ASSERT_EQ(readvdatext("K = CONS / S1, C1 , 0 1 1 0 1 2 0 1 0 1\n").count, 1);
  const VdaCons* k = vdastore.table[1].as<VdaCons>();
  EXPECT_EQ(k->surfname, "S1");
  EXPECT_EQ(k->curvename, "C1");
  // A leading 0 is no octal prefix: 010 points are ten.
  freevdadata();
  std::string pset = "PS = PSET / 010";
  for (int i = 0; i < 30; ++i) pset += " " + std::to_string(i);
  ASSERT_EQ(readvdatext(pset + "\n").count, 1);
  EXPECT_EQ(vdastore.table[1].as<VdaPset>()->n, 10);
  // A line longer than 264 characters is scanned in parts: a statement that starts in the
  // second part of a line is found with its name as the first word of the part.
  freevdadata();
  const std::string first = "P1 = POINT / 1 2 3";
  const std::string line = first + std::string(264 - first.size(), ' ') + "P2 = POINT / 4 5 6\n";
  ASSERT_EQ(readvdatext(line).count, 2);
  EXPECT_EQ(vdastore.table[2].name, "P2");
  EXPECT_EQ(vdastore.table[2].as<VdaPoint>()->xyz[0], 4);
  // A statement behind 264 characters without "=": its name is the part's first word.
  freevdadata();
  ASSERT_EQ(readvdatext(std::string(264, 'x') + " P = POINT / 1 2 3\n").count, 1);
  EXPECT_EQ(vdastore.table[1].name, "P");
}

// A damaged statement ends the reading. As the first statement of the file it refuses the
// file and the store stays as it was; behind a whole statement, that one is kept, the run
// notes a failure, and nothing behind the damage is read.
TEST_F(TextTest, DamagedStatementsEndTheReading) {
  const char* cases[][2] = {
      {"negative count", "PS = PSET / -1 0 0 0\n"},
      {"zero count", "PS = PSET / 0\n"},
      {"count beyond the file", "PS = PSET / 2000000000 1 2 3\n"},
      {"huge patch grid", "S = SURF / 100000 100000 0 1\n"},
      {"order 0", "K = CURVE / 1 0 1 0 0 0 0 0 0 0\n"},
      {"huge order", "S = SURF / 1 1 0 1 0 1 65536 65536 1\n"},
      {"a word that is no number", "P = POINT / 1 x 3\n"},
      {"the end inside a statement", "P = POINT / 1 2"},
      {"a count beyond int32", "PS = PSET / 99999999999 1\n"},
      {"a number beyond double", "P = POINT / 1e999 2 3\n"},
      {"a number beyond float", "P = POINT / 1 2 -1.E300\n"},
      {"a name of 32 characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 = POINT / 1 2 3\n"},
      {"a name of a CONS of 32 characters", "K = CONS / ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 C 0 1 1 0 1 2 0 1 0 1\n"},
      {"a float parameter beyond float", "K = CONS / S C 1e40 1 1 0 1 2 0 1 0 1\n"},
      {"a missing slash word", "P = POINT"},
      {"a number of 29 characters", "P = POINT / 1.000000000000000000000000000 2 3\n"},
      {"the next statement inside the values", "PS = PSET / 2 1 2 3\nP = POINT / 1 2 3\n"},
  };
  ASSERT_EQ(readvdatext("Q = POINT / 9 9 9\n").count, 1);  // what is in memory already
  const std::string before = vdadump();
  const std::string tail = "P9 = POINT / 9 9 9\n";  // behind the damage: never read
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    resetmessages();
    clearrunfailures();
    EXPECT_EQ(readvdatext(c[1] + std::string("\n") + tail).result, FileResult::damaged);
    EXPECT_TRUE(shown("is damaged: statement")) << messagewindowtext();
    EXPECT_TRUE(shown("in line 1")) << messagewindowtext();
    EXPECT_TRUE(shown("Nothing has been read")) << messagewindowtext();
    EXPECT_EQ(vdadump(), before);

    resetmessages();
    const FileCount read = readvdatext(std::string("P0 = POINT / 0 0 0\n") + c[1] + "\n" + tail);
    EXPECT_EQ(read.result, FileResult::ok);
    EXPECT_EQ(read.count, 1);
    EXPECT_TRUE(shown("in line 2 can not be read")) << messagewindowtext();
    EXPECT_TRUE(shown("The 1 statements before it have been read")) << messagewindowtext();
    EXPECT_EQ(runfailures(), 1);
    EXPECT_EQ(vdaentityexists(kVdaPoint, "P0"), 1);
    EXPECT_EQ(vdaentityexists(kVdaPoint, "P9"), 0);
    EXPECT_EQ(vdastore.count, 2);
    resetvdafsstate();
    ASSERT_EQ(readvdatext("Q = POINT / 9 9 9\n").count, 1);
  }
  resetmessages();
  EXPECT_EQ(readvdafile(path("missing.vda")).result, FileResult::cannotopen);
  EXPECT_TRUE(shown("can not be opened"));
  resetmessages();
  EXPECT_EQ(writevdafile(path("no/such/folder/x.vda")), FileResult::cannotopen);
  EXPECT_TRUE(shown("x.vda can not be written (No such file or directory)"));
}

// The sample cut at every word and line boundary: either refused with the store unchanged
// (a cut inside its first statement), or read as a prefix of the whole file's entities,
// each complete.
TEST_F(TextTest, CutsAtEveryBoundary) {
  ASSERT_EQ(readvdatext(kSampleVda).count, 7);
  const std::vector<std::string> whole = statements();
  freevdadata();
  ASSERT_EQ(readvdatext("Q = POINT / 9 9 9\n").count, 1);
  const std::string before = vdadump();
  const std::string text = kSampleVda;
  // The line of the second statement read (the first is the POINT): a cut behind it keeps
  // at least the first one.
  const size_t second = text.find("PS1 =");
  ASSERT_GT(second, 0u);
  int refused = 0, accepted = 0;
  for (size_t cut = 0; cut < text.size(); ++cut) {
    if (cut > 0 && std::isspace(static_cast<unsigned char>(text[cut - 1])) ==
                       std::isspace(static_cast<unsigned char>(text[cut])))
      continue;
    SCOPED_TRACE(cut);
    const FileCount read = readvdatext(text.substr(0, cut));
    const int32_t r = read.count;
    const std::vector<std::string> now = statements();
    if (read.result != FileResult::ok) {
      ++refused;
      ASSERT_LT(cut, second);
      ASSERT_EQ(vdadump(), before);
      continue;
    }
    ++accepted;
    ASSERT_EQ(now.size(), 1u + r);
    for (int32_t i = 0; i < r; ++i) ASSERT_EQ(now[1 + i], whole[i]);
    resetvdafsstate();
    ASSERT_EQ(readvdatext("Q = POINT / 9 9 9\n").count, 1);
  }
  EXPECT_GT(refused, 2);
  EXPECT_GT(accepted, 50);
}

}  // namespace
