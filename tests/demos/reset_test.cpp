// The program reset: state set in every subsystem, hook tables filled, then the reset; each
// subsystem must be back at the values of a fresh start (its state object as constructed).
#include <gtest/gtest.h>

#include "application.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/intersection/state.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/state.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/state.h"

TEST(ProgramReset, EverySubsystemComesBackToAFreshStart) {
  // Framework.
  languageflag = 0;
  journalstate = 1;
  winslots[3] = WindowSlot{1, 2, 3, 4};
  pickmode = 11;
  quickviewon = 1;
  inifontslots[1].height = 40;
  helpfound = 1;
  helppath = "/somewhere/";
  shellhooks.quickviewoff = [] {};
  markplayed(commandslot(5));  // a played marker
  // Model.
  macrostruct.elemcount = 5;
  currentstructtype = 2;
  currentstruct = &festruct;
  numerr = 1;
  workframe[4] = 2.0f;
  modelhooks.setwindowtitle = [] {};
  parrows[2][3] = 7.0f;
  // Graphics.
  glwidth = 640;
  backgroundcolour = 7;
  subdivcolours[1] = 9;
  layertab[3].id = 9;
  currentfile = "project";
  graphicshooks.plotelements = [] {};
  plotparams.style = 3;
  // Selection, subdivision, editing, loads.
  selectionhooks.pickelements = [](StructureContainer&, int32_t*) { return 1; };
  divparams.target = 9;
  editinghooks.waitcursor = [](int32_t) {};
  loadsmodified = 1;
  nodeloadtab.count = 3;
  // VDAFS, results, hidden surfaces.
  vdastore.count = 2;
  poststore.elemcount = 4;
  kvlrun.groupsize = 6;

  app::resetprogramstate();

  const FrameworkState fw;
  EXPECT_EQ(languageflag, fw.languageflag);
  EXPECT_EQ(journalstate, fw.journalstate);
  EXPECT_EQ(winslots[3].width, 0);
  EXPECT_EQ(pickmode, 0);
  EXPECT_EQ(quickviewon, 0);
  EXPECT_EQ(inifontslots[1].height, 0);
  EXPECT_EQ(helpfound, 0);
  EXPECT_TRUE(helppath.empty());
  EXPECT_FALSE(shellhooks.quickviewoff);
  EXPECT_FALSE(commandplayed(commandslot(5)));

  const ModelState model;
  EXPECT_EQ(macrostruct.elemcount, model.macrostruct.elemcount);
  EXPECT_EQ(currentstructtype, 1);
  EXPECT_EQ(currentstruct, &macrostruct);  // the instance's own container, not a copy's
  EXPECT_EQ(numerr, 0);
  EXPECT_EQ(workframe[4], 0.0f);
  EXPECT_FALSE(modelhooks.setwindowtitle);
  EXPECT_EQ(parrows[2][3], 0.0f);

  const GraphicsState graphics;
  EXPECT_EQ(glwidth, graphics.glwidth);
  EXPECT_EQ(backgroundcolour, graphics.backgroundcolour);
  EXPECT_EQ(subdivcolours[1], 5);
  EXPECT_EQ(layertab[3].id, 0);
  EXPECT_TRUE(currentfile.empty());
  EXPECT_FALSE(graphicshooks.plotelements);
  EXPECT_EQ(plotparams.style, PlotParams{}.style);

  // The pickers of a fresh start, not the stand-in set above.
  EXPECT_TRUE(selectionhooks.pickelements.target_type() == SelectionState{}.selectionhooks.pickelements.target_type());
  EXPECT_EQ(divparams.target, 0);
  EXPECT_FALSE(editinghooks.waitcursor);
  EXPECT_EQ(loadsmodified, 0);
  EXPECT_EQ(nodeloadtab.count, 0);
  EXPECT_EQ(vdastore.count, 0);
  EXPECT_EQ(poststore.elemcount, 0);
  EXPECT_EQ(kvlrun.groupsize, 0);
}
