// The preview of the mesh driver on the headless GL context: the selected macro elements
// are meshed and drawn into the temporary list "eltemp" with the plot parameters restored
// afterwards; without a selection only the old preview goes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/subdivision/meshstructure.h"
#include "cpprout/subdivision/state.h"
#include "support/graphicsfixture.h"
#include "support/meshfixtures.h"

namespace {

class MeshPreviewTest : public vktest::GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    installgraphicshooks();
    resetmodelstate();
    resetsubdivisionstate();
    resetmessages();
    journalstate = JournalState::idle;
  }
  void TearDown() override {
    resetmodelstate();
    resetsubdivisionstate();
    resetmessages();
    graphicshooks = installedhooks<GraphicsHooks>();
    modelhooks = installedhooks<ModelHooks>();
    GraphicsFixture::TearDown();
  }
};

TEST_F(MeshPreviewTest, DrawsTheSelectedElementsIntoTheTemporaryList) {
  if (HasFatalFailure()) return;
  createstruct(4, 8, 8, 1);
  StructureContainer& m = macrostruct;
  const int32_t first = meshfixtures::addgridnodes(m, 2, 1, 0);
  meshfixtures::addgridquads(m, 2, 1, 0, first, [&](int32_t) {});
  for (int32_t e = 1; e <= 2; ++e) {
    int32_t* r = m.subdivrecord(e);
    defaultsubdivrecord(r, m.row(e));
    r[1] = r[2] = r[3] = r[4] = 1;
  }
  m.elemselect[2] = 1;
  plotparams.structtype = 1;
  plotparams.style = kStyleSurfaces;
  setplotlistname(plotparams, "m_elem");

  meshpreview({});
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(festruct.nodecount, 9);
  EXPECT_NE(messagewindowtext().find("4 Elements  9 Nodes"), std::string::npos);
  EXPECT_GE(findnameslot("eltemp", 0), 0);
  EXPECT_EQ(plotparams.structtype, 1);
  EXPECT_EQ(plotparams.style, kStyleSurfaces);
  EXPECT_STREQ(plotparams.listname, "m_elem");

  // Nothing selected: the preview list goes, the FE structure stays.
  m.elemselect[2] = 0;
  meshpreview({});
  EXPECT_LT(findnameslot("eltemp", 0), 0);
  EXPECT_EQ(festruct.elemcount, 4);
}

}  // namespace
