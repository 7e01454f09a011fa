#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdareader.h"
#include "cpprout/vdafs/vdfile.h"
#include "vdafixture.h"

namespace {

class VdFileTest : public VdaTest {
 protected:
  // The CURVE, SURF, CONS and FACE of the sample with page data and, on the SURF, a mesh of
  // 5 nodes and 2 elements of row width 44.
  void buildsaved(bool mesh = true) {
    ASSERT_EQ(readvdatext(kSampleVda).count, 7);
    std::vector<VdaEntity> keep;
    for (int32_t i = 1; i <= vdastore.count; ++i)
      if (vdastore.table[i].kind >= kVdaCurve && vdastore.table[i].kind <= kVdaFace)
        keep.push_back(std::move(vdastore.table[i]));
    freevdadata();
    for (VdaEntity& e : keep) appendvdaentity(std::move(e));
    countvdaentities(0);
    updatevdaboxes();
    for (int32_t i = 1; i <= vdastore.count; ++i) {
      VdaEntity& e = vdastore.table[i];
      e.selected = i % 2;
      e.plotted = 1;
      e.colour = 10 + i;
      e.group = 20 + i;
      e.layer = 30 + i;
      e.set1 = 1;
      e.set2 = i == 3;
    }
    if (!mesh) return;
    VdaSurf& s = *vdastore.table[2].as<VdaSurf>();
    s.nodecount = s.nodecapacity = 5;
    s.nodes.resize(6);
    for (int n = 1; n <= 5; ++n) s.nodes[n] = {n, 0.1f * n, 0.2f, 0.0f, n % 2, 0.1f * n, 0.2f, 0.0f};
    s.elemcount = s.elemcapacity = 2;
    s.rowwidth = 44;
    s.rowblock.assign(3 * 44, 0);
    const int32_t rows[2][7] = {{1, 40, 2, 1, 1, 2, 3}, {2, 30, 2, 1, 3, -4, 5}};
    for (int r = 0; r < 2; ++r)
      for (int k = 0; k < 7; ++k) s.row(r + 1)[k] = rows[r][k];
  }
};

TEST_F(VdFileTest, EmptyStoreIs120Bytes) {
  vdastore.box[1] = 5;  // the saved box comes back
  ASSERT_EQ(savevda(path("empty.vd")), FileResult::ok);
  const std::vector<char> bytes = readbytes(path("empty.vd"));
  ASSERT_EQ(bytes.size(), 120u);
  EXPECT_EQ(wordat(bytes, 0), 1);
  vdastore.box[1] = 0;
  ASSERT_EQ(loadvda(path("empty.vd")), FileResult::ok);
  EXPECT_EQ(vdastore.count, 0);
  EXPECT_EQ(vdastore.box[1], 5);
  EXPECT_TRUE(shown("0 SURF 0 CURVE  0 FACE 0 POINT 0 PSET 0 CIRCLE"));
}

TEST_F(VdFileTest, PointsAreNotKept) {
  appendvdaentity(makeentity("S1", kVdaSurf, unitsquare()));
  appendvdaentity(makeentity("P1", kVdaPoint, VdaPoint{{1, 2, 3}}));
  appendvdaentity(makeentity("S2", kVdaSurf, unitsquare()));
  vdastore.active = 3;
  ASSERT_EQ(savevda(path("two.vd")), FileResult::ok);
  const std::vector<char> bytes = readbytes(path("two.vd"));
  EXPECT_EQ(wordat(bytes, 13), 2);  // N at store offset 12
  // A SURF without mesh: record, head, breaks and its one patch.
  const size_t surf = 104 + 48 + 4 * 8 + 12 + 12 * 8;
  EXPECT_EQ(bytes.size(), 120 + 2 * surf);
  ASSERT_EQ(loadvda(path("two.vd")), FileResult::ok);
  ASSERT_EQ(vdastore.count, 2);
  EXPECT_EQ(vdastore.table[1].name, "S1");
  EXPECT_EQ(vdastore.table[2].name, "S2");
  EXPECT_EQ(vdastore.active, 0);
  EXPECT_EQ(vdastore.capacity, 3);
  EXPECT_EQ(vdastore.counts[0], 2);
  EXPECT_EQ(vdastore.counts[4], 0);
  EXPECT_TRUE(shown("2 SURF 0 CURVE  0 FACE 0 POINT"));
}

TEST_F(VdFileTest, RoundTripWithMesh) {
  buildsaved(false);
  ASSERT_EQ(savevda(path("plain.vd")), FileResult::ok);
  freevdadata();
  buildsaved(true);
  ASSERT_EQ(savevda(path("mesh.vd")), FileResult::ok);
  // Six node records and three rows of 44 words follow the SURF's patches.
  EXPECT_EQ(readbytes(path("mesh.vd")).size() - readbytes(path("plain.vd")).size(), 192u + 528u);
  const std::string before = vdadump(false);
  freevdadata();
  ASSERT_EQ(loadvda(path("mesh.vd")), FileResult::ok);
  EXPECT_EQ(vdadump(false), before);
  EXPECT_EQ(vdastore.capacity, 5);
  EXPECT_EQ(vdameshelementcount(), 2);
  // Saving what was loaded gives the same bytes but for the table capacity (store word 18).
  ASSERT_EQ(savevda(path("again.vd")), FileResult::ok);
  std::vector<char> again = readbytes(path("again.vd")), first = readbytes(path("mesh.vd"));
  EXPECT_EQ(wordat(again, 10 + 18), 5);
  setword(again, 10 + 18, 0);
  setword(first, 10 + 18, 0);
  EXPECT_EQ(again, first);
}

TEST_F(VdFileTest, DamagedFilesLeaveTheStore) {
  buildsaved(true);
  ASSERT_EQ(savevda(path("good.vd")), FileResult::ok);
  const std::vector<char> good = readbytes(path("good.vd"));
  freevdadata();
  appendvdaentity(makeentity("Z", kVdaSurf, unitsquare()));  // what is in memory
  vdastore.active = 1;
  const std::string before = vdadump();

  DamagedFiles damaged(good);
  // Entity 1 (the CURVE) starts at word 30; its geometry at word 56.
  damaged.patch("N beyond the file", 13, 1000);
  damaged.patch("negative N", 13, -1);
  damaged.patch("kind POINT", 38, kVdaPoint);
  damaged.patch("kind 77", 38, 77);
  damaged.patch("no segments", 56, 0);
  damaged.patch("segments beyond the file", 56, 1 << 28);
  damaged.patch("order 0", 65, 0);
  damaged.patch("negative order", 65, -3);
  damaged.patch("order beyond the file", 65, 1 << 29);
  damaged.patch("break not a number", 59 + 1, 0x7ff80000);
  // The SURF follows the CURVE (head 3 words, 3 breaks, 2 segments of 2 + 6 doubles each).
  const size_t surf = 56 + 3 + 6 + 2 * (2 + 12) + 26;
  damaged.patch("m 0", surf, 0);
  damaged.patch("m beyond the file", surf, 1 << 30);
  damaged.patch("negative node count", surf + 5, -2);
  damaged.patch("node count beyond the file", surf + 5, 1 << 26);
  damaged.patch("element count beyond the file", surf + 8, 1 << 26);
  damaged.patch("row width 2", surf + 10, 2);
  damaged.patch("row width beyond the file", surf + 10, 1 << 27);
  const size_t patch = surf + 12 + 8;  // after head and four breaks
  damaged.patch("patch order 0", patch, 0);
  damaged.patch("patch order beyond the file", patch + 1, 1 << 20);
  const size_t row1 = patch + 3 + 24 + 6 * 8 + 44 + 4;  // first node entry of row 1
  damaged.patch("node entry above the node count", row1, 6);
  damaged.patch("node entry below minus the count", row1, -6);
  // The FACE ends the file: its one loop of one curve (count, a word, name, t1 and t2).
  const size_t face = good.size() / 4 - 14;  // its loop count
  damaged.patch("no loops", face, 0);
  damaged.patch("loops beyond the file", face, 1 << 28);
  damaged.patch("curves of a loop beyond the file", face + 2, 1 << 27);
  damaged.patch("negative curves of a loop", face + 2, -1);
  for (const auto& [what, bytes] : damaged.corpus) {
    SCOPED_TRACE(what);
    writebytes(path("bad.vd"), bytes);
    resetmessages();
    EXPECT_EQ(loadvda(path("bad.vd")), FileResult::damaged);
    EXPECT_TRUE(shown("is damaged")) << messagewindowtext();
    EXPECT_EQ(vdadump(), before);
  }
  // A name without its terminating zero.
  std::vector<char> noname = good;
  for (size_t w = 30; w < 38; ++w) setword(noname, w, 0x41414141);
  writebytes(path("bad.vd"), noname);
  EXPECT_EQ(loadvda(path("bad.vd")), FileResult::damaged);
  EXPECT_EQ(vdadump(), before);
  // Bytes behind the last entity.
  std::vector<char> longer = good;
  longer.push_back(0);
  writebytes(path("bad.vd"), longer);
  EXPECT_EQ(loadvda(path("bad.vd")), FileResult::damaged);
  EXPECT_EQ(vdadump(), before);
  // Another version: its own message.
  std::vector<char> other = good;
  setword(other, 0, 2);
  writebytes(path("bad.vd"), other);
  resetmessages();
  EXPECT_EQ(loadvda(path("bad.vd")), FileResult::wrongversion);
  EXPECT_TRUE(shown("Version number of VORNIKA has been changed"));
  EXPECT_EQ(vdadump(), before);
  // A file that does not open, a file that cannot be created.
  resetmessages();
  EXPECT_EQ(loadvda(path("missing.vd")), FileResult::cannotopen);
  EXPECT_TRUE(shown("can not be opened"));
  resetmessages();
  EXPECT_EQ(savevda(path("no/such/folder/x.vd")), FileResult::cannotopen);
  EXPECT_TRUE(shown("x.vd can not be written (No such file or directory)"));
  // The good file itself loads.
  writebytes(path("bad.vd"), good);
  EXPECT_EQ(loadvda(path("bad.vd")), FileResult::ok);
  EXPECT_EQ(vdastore.count, 4);
}

}  // namespace
