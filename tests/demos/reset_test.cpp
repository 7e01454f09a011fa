// The program reset: each subsystem's whole state against a freshly built one. A run that
// touches every subsystem leaves each state unlike a fresh one, and the reset brings every
// one back; the comparison is shown to see one changed member of each state, and the
// states (with the command objects they own) outlive the exit, as the program always had
// them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "application.h"
#include "cpprout/commands/demo.h"
#include "cpprout/editing/comprim.h"
#include "cpprout/editing/defnode.h"
#include "cpprout/editing/defbeam.h"
#include "cpprout/editing/defcoor.h"
#include "cpprout/editing/deleteelem.h"
#include "cpprout/editing/mirroing.h"
#include "cpprout/editing/sicherung.h"
#include "cpprout/editing/smooth.h"
#include "cpprout/editing/sort.h"
#include "cpprout/editing/tranlate.h"
#include "cpprout/editing/state.h"
#include "cpprout/exchange/cmdgetautocad.h"
#include "cpprout/exchange/loadascii.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/demosession.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "cpprout/intersection/schnitt0.h"
#include "cpprout/intersection/durchdr.h"
#include "cpprout/intersection/kvlkk.h"
#include "cpprout/intersection/kvlmat.h"
#include "cpprout/intersection/state.h"
#include "cpprout/intersection/testkvl.h"
#include "cpprout/loads/commands.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/post/postdata.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/vectorfield.h"
#include "cpprout/post/vectorfieldcmd.h"
#include "cpprout/post/vectorplot.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/layer.h"
#include "cpprout/selection/state.h"
#include "cpprout/subdivision/muster810.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/hookprobe.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

template <class State>
bool isfresh(const State& s) {
  return s == State{};
}

// Every subsystem and whether its state equals a freshly built one.
struct Subsystem {
  const char* name;
  bool (*fresh)();
};
const Subsystem kSubsystems[] = {
    {"framework", [] { return isfresh(frameworkstate); }},
    {"model", [] { return isfresh(modelstate); }},
    {"graphics", [] { return isfresh(graphicsstate); }},
    {"selection", [] { return isfresh(selectionstate); }},
    {"subdivision", [] { return isfresh(subdivisionstate); }},
    {"editing", [] { return isfresh(editingstate); }},
    {"loads", [] { return isfresh(loadstate); }},
    {"exchange", [] { return isfresh(exchangestate); }},
    {"vdafs", [] { return isfresh(vdafsstate); }},
    {"post", [] { return isfresh(poststate); }},
    {"intersection", [] { return isfresh(intersectionstate); }},
    {"demo", [] { return isfresh(demostate); }},
};
constexpr int kSubsystemCount = static_cast<int>(std::size(kSubsystems));
enum : int { kFramework, kModel, kGraphics, kSelection, kSubdivision, kEditing, kLoads, kExchange,
             kVdafs, kPost, kIntersection, kDemo };

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

class ProgramReset : public AppFixture {};

}  // namespace

// Example demos (structures, plots, numbers, the view and PostScript; new IDs by sorting;
// subdivision; NASTRAN) and values set by hand where no demo reaches; then the reset.
TEST_F(ProgramReset, ARunThroughEverySubsystemResetsToFreshStates) {
  const std::string copy = scratch + "/examples";
  fs::copy(kExamples, copy);
  const fs::path before = fs::current_path();
  fs::current_path(scratch);  // what a demo writes under a bare name lands here
  for (const char* demo : {"tour", "sort", "division", "nastran", "postdata"}) play(copy + "/" + demo + ".dem");
  fs::current_path(before);
  ensurecommand(comprimcmd);
  createnodeloads(3);  // the demos leave no load tables behind
  pickhints[3] = 1;  // none of the demos leaves a mark in the selection's state
  vdastore.count = 2;
  poststore.elemcount = 4;
  kvlpenetrationpoints = 1;
  markplayed(commandslot(5));  // a played marker
  // A deformed picture refused: its text is kept for the command that asked for it.
  buildvectorfield();
  ASSERT_TRUE(deformationleavespicture(1e30f, false));
  ASSERT_FALSE(lastdeformationrefusal().empty());
  for (const Subsystem& s : kSubsystems) EXPECT_FALSE(s.fresh()) << s.name << " was not touched";

  app::resetprogramstate();

  for (const Subsystem& s : kSubsystems) EXPECT_TRUE(s.fresh()) << s.name;
  EXPECT_EQ(lastdeformationrefusal(), "");
  EXPECT_FALSE(commandplayed(commandslot(5)));
}

// One member of each state changed, deep in arrays, nested blocks, hook tables and the
// owned command objects: only its own state differs from a fresh one, and the reset puts
// it back.
TEST(ProgramState, ComparisonSeesOneChangedMemberOfEachState) {
  struct Case {
    const char* name;
    int subsystem;
    void (*change)();
  };
  const Case cases[] = {
      {"ini font face", kFramework, [] { inifontslots[2].face[149] = 'x'; }},
      {"shell hook", kFramework, [] { standin(shellhooks.graphicswindowrect) = [] {}; }},
      {"message echo", kFramework, [] { standin(messagehooks.echo) = [](const std::string&) {}; }},
      {"demo session", kFramework, [] { ensuredemosession(); }},
      {"demo command", kDemo, [] { ensurecommand(democmd); }},
      {"help root", kFramework, [] { helproot = "/elsewhere/"; }},
      {"parameter row", kModel, [] { parrows[9][19] = 1.0f; }},
      {"current structure", kModel, [] { currentstruct = &festruct; }},
      {"backup clock", kEditing, [] { backupclock = [] { return std::time_t{0}; }; }},
      {"backup command", kEditing, [] { ensurecommand(sicherungcmd); }},
      {"structure coordinates", kModel, [] { macrostruct.coords.push_back(1.0f); }},
      {"structure revisions", kModel, [] { structrevisions = 7; }},
      {"line stipple", kGraphics, [] { plotparams.stipples[5] ^= 1; }},
      {"graphic text", kGraphics, [] { textlist.emplace_back(); }},
      {"isoline width", kGraphics, [] { facevalues.isolinewidth = 2.0f; }},
      {"light position", kGraphics, [] { lightposition[3] = 1.0f; }},
      {"layer name", kModel, [] { layertab[199].name[0] = 'x'; }},
      {"view command", kGraphics, [] { ensurecommand(viewcmd); }},
      {"last PostScript colour", kGraphics, [] { lastpscolour = 0; }},
      {"surface hook", kGraphics, [] { standin(surfacehooks.integrationpointresults) = [] { return true; }; }},
      // A stand-in for a connected picker: both hooks are set, of different kinds.
      {"picker", kSelection, [] { standin(selectionhooks.pickelements) = [](StructureContainer&, int32_t*) { return 0; }; }},
      {"pick hint", kSelection, [] { pickhints[3] = 1; }},
      {"sort command", kEditing, [] { ensurecommand(sortcmd); }},
      {"pattern 810 grid", kSubdivision, [] { grid810store.records.emplace_back(); }},
      {"pattern 810 command", kSubdivision, [] { ensurecommand(muster810cmd); }},
      {"reference point", kSubdivision, [] { refpointblock.edges[4].positions[3] = 0.5f; }},
      {"mesh range hook", kSubdivision, [] { standin(subdivisionhooks.meshranges) = [](const int32_t*, int32_t) {}; }},
      {"editing hook", kEditing, [] { standin(editinghooks.waitcursor) = [](int32_t) {}; }},
      {"comprim command", kEditing, [] { ensurecommand(comprimcmd); }},
      {"deletion command", kEditing, [] { ensurecommand(deleteelemcmd); }},
      {"node definition command", kEditing, [] { ensurecommand(defnodecmd); }},
      {"coordinate-system command", kEditing, [] { ensurecommand(defcoorcmd); }},
      {"beam-node command", kEditing, [] { ensurecommand(defbeamcmd); }},
      {"surface-shift command", kEditing, [] { ensurecommand(smoothcmd); }},
      {"translation command", kEditing, [] { ensurecommand(tranlatecmd); }},
      {"mirroring command", kEditing, [] { ensurecommand(mirroingcmd); }},
      {"material", kLoads, [] { materialtab[99] = std::make_unique<MaterialRecord>(); }},
      {"element load list", kLoads, [] { elemloadtab.idlists.emplace_back(); }},
      {"node-load command", kLoads, [] { ensurecommand(nodeloadscmd); }},
      {"restriction command", kLoads, [] { ensurecommand(restrictionscmd); }},
      {"material command", kLoads, [] { ensurecommand(defmaterialcmd); }},
      {"cross-section command", kLoads, [] { ensurecommand(propertiescmd); }},
      {"element-load command", kLoads, [] { ensurecommand(elemloadscmd); }},
      {"load listing command", kLoads, [] { ensurecommand(loadinformcmd); }},
      {"resultant command", kLoads, [] { ensurecommand(ksumcmd); }},
      {"surface pressure command", kLoads, [] { ensurecommand(fdruckcmd); }},
      {"distributed load command", kLoads, [] { ensurecommand(flastcmd); }},
      {"load plot command", kLoads, [] { ensurecommand(plotloadscmd); }},
      {"NASTRAN clock", kExchange, [] { nastranclock = [] { return std::time_t{0}; }; }},
      {"geometry only", kExchange, [] { geometryonly = 1; }},
      {"ASCII read command", kExchange, [] { ensurecommand(loadasciicmd); }},
      {"user library folder", kExchange, [] { userlibdir = "/elsewhere/"; }},
      {"result-buffer pool", kExchange, [] { initresbufpool(10); }},
      {"getautocad command", kExchange, [] { ensurecommand(getautocadcmd); }},
      {"VDAFS box", kVdafs, [] { vdastore.box[5] = 1.0f; }},
      {"VDAFS command", kVdafs, [] { ensurecommand(vdafscmd); }},
      {"VDAFS neighbour", kVdafs, [] { vdaneighbours[4] = 1; }},
      {"VDAFS release hook", kVdafs, [] { standin(vdafshooks.freeall) = [](int32_t) {}; }},
      {"VDAFS largest deviation", kVdafs, [] { maxdeviation = 0.5f; }},
      {"result set", kPost, [] { poststore.sets.emplace_back(); }},
      {"class bound", kPost, [] { classbounds[1] = 1.0f; }},
      {"scalar-field hook", kPost, [] { standin(scalarfieldhooks.arraydataheld) = [] { return true; }; }},
      {"postdata command", kPost, [] { ensurecommand(postdatacmd); }},
      {"scalarfield command", kPost, [] { ensurecommand(scalarfieldcmd); }},
      {"vectorfield command", kPost, [] { ensurecommand(vectorfieldcmd); }},
      {"vector multiplier", kPost, [] { vectorstate.multiplier = 2.0f; }},
      {"deformation refusal", kPost, [] { deformationrefused = "refused"; }},
      {"frame show hook", kPost, [] { standin(animationframes.showframe) = [](int32_t) {}; }},
      {"class limit", kPost, [] { scalarstate.classlimits.push_back(1.0f); }},
      {"colour bar", kPost, [] { colorbarsettings.colourbary = 50; }},
      {"legend text", kPost, [] { loadcaselegend.legendtext.push_back(1); }},
      {"node vectors", kPost, [] { vectorstate.nodevectors.push_back(1.0f); }},
      {"animation frame", kPost, [] { animationframes.frames.emplace_back(); }},
      {"result ID copy", kPost, [] { poststore.nodeids.push_back(1); }},
      {"value colour hook", kGraphics, [] { standin(faceplothooks.valuecolorindex) = [](float) { return 1; }; }},
      {"view block", kIntersection, [] { kvlviewblock.eyedistance = 1.0f; }},
      {"intersection command", kIntersection, [] { ensurecommand(intersectioncmd); }},
      {"testKVL command", kIntersection, [] { ensurecommand(testkvlcmd); }},
      {"KVLMat command", kIntersection, [] { ensurecommand(kvlmatcmd); }},
      {"KVLKK command", kIntersection, [] { ensurecommand(kvlkkcmd); }},
      {"Durchdr command", kIntersection, [] { ensurecommand(durchdrcmd); }},
      {"surface-check move", kIntersection, [] { durchdrdata.moves.push_back(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::resetprogramstate();
    c.change();
    for (int k = 0; k < kSubsystemCount; ++k)
      EXPECT_EQ(kSubsystems[k].fresh(), k != c.subsystem) << kSubsystems[k].name;
    app::resetprogramstate();
    EXPECT_TRUE(kSubsystems[c.subsystem].fresh());
  }
}

// A released command object is forgotten as the current dialog command, so that the
// dispatcher never closes a deleted command; another current command stays.
TEST(ProgramState, ReleasingACommandForgetsItAsTheCurrentDialogCommand) {
  CommandObject other;
  for (const bool releasedwascurrent : {true, false}) {
    SCOPED_TRACE(releasedwascurrent);
    app::resetprogramstate();
    ensurecommand(layercmd);
    currentdialogcommand = releasedwascurrent ? static_cast<CommandObject*>(layercmd.get()) : &other;
    resetselectionstate();
    EXPECT_EQ(layercmd, nullptr);
    EXPECT_EQ(currentdialogcommand, releasedwascurrent ? nullptr : &other);
  }
  app::resetprogramstate();
}

// The states live as long as the process: the command objects they own are not destroyed
// after the application object is gone. A PostScript page still open at the exit stays as
// the run left it, without the trailer that closing the output would write.
TEST_F(ProgramReset, StatesOutliveTheExit) {
  fs::copy_file(kExamples + "/block.fes", scratch + "/block.fes");
  const std::string demo = writedemo("open.dem",
                                     "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n"
                                     "#postscript _1 1 _2 2 0 _3 open.ps \n"
                                     "#plotstruct _1 1 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n");
  const std::string cmd = "cd \"" + scratch + "\" && QT_QPA_PLATFORM=offscreen " + std::string(VORNIKA_BINARY_DIR) +
                          "/app/vornika \"" + demo + "\" >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string page = readfile(scratch + "/open.ps");
  EXPECT_NE(page.find("c fill\n"), std::string::npos) << page.substr(0, 200);  // the picture
  EXPECT_EQ(page.find("showpage"), std::string::npos);
}
