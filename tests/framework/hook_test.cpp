// Hooks of the hook tables: compared by the kind of target they hold; an empty required hook
// says so on standard error and fails the run however it is called, an empty optional one
// does nothing; and the program starts with every required hook of every table installed.
#include "cpprout/framework/hook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/editing/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/model/state.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/state.h"
#include "cpprout/subdivision/state.h"
#include "cpprout/vdafs/state.h"
#include "support/hookwatch.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

TEST(Hook, ComparesByTargetAndEmptyAnswersNothing) {
  OptionalHook<int(int)> empty, other, set, same;
  EXPECT_TRUE(empty == other);
  EXPECT_EQ(empty(3), 0);
  const auto twice = [](int v) { return 2 * v; };
  set = twice;
  same = twice;
  EXPECT_EQ(set(3), 6);
  EXPECT_TRUE(set == same);
  EXPECT_FALSE(set == empty);

  // A test keeps a hook in a plain function and puts it back later: the copy of an empty
  // hook is a callable that does nothing, and so is the hook it is put back into.
  std::function<int(int)> kept = empty;
  EXPECT_EQ(kept(4), 0);
  OptionalHook<void()> shown;
  std::function<void()> keptvoid = shown;
  EXPECT_NO_THROW(keptvoid());
  shown = keptvoid;
  EXPECT_NO_THROW(shown());
  std::function<int(int)> keptset = set;
  EXPECT_EQ(keptset(5), 10);
}

// A required hook called before it was installed names itself (table and member) on standard
// error, counts a failure of the run (a headless run ends with exit status 1) and answers a
// value-initialised result, also when it is called through a plain std::function it was
// handed to (as a helper taking a std::function would); an optional one stays silent.
// Installed, neither says anything.
TEST(Hook, RequiredHookCalledEmptyIsLoudOptionalIsSilent) {
  struct Case {
    const char* name;
    std::function<int()> call;
    const char* said;  // nullptr: nothing on standard error, no failure
  };
  GraphicsHooks empty;  // a table nothing installed
  const char* const missing = "vornika: internal error: hook graphicshooks.selectionbutton called before it was installed\n";
  auto throughfunction = [](const std::function<int(int32_t, platform::Window*, const char*, int32_t)>& f) {
    return f(1022, nullptr, nullptr, 0);
  };
  auto throughvoid = [](const std::function<void()>& f) {
    f();
    return 0;
  };
  const Case cases[] = {
      {"required, empty", [&] { return empty.selectionbutton(1022, nullptr, nullptr, 0); }, missing},
      {"required, empty, through a plain std::function", [&] { return throughfunction(empty.selectionbutton); }, missing},
      {"required, empty, through a std::function kept", [&] {
         std::function<void()> kept = empty.plotelements;
         return throughvoid(kept);
       },
       "vornika: internal error: hook graphicshooks.plotelements called before it was installed\n"},
      {"optional, empty", [&] { empty.setmaintitle("title"); return 0; }, nullptr},
      {"required, installed", [&] { return throughvoid(graphicshooks.psaxes); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.said) ++hookwatch::expected;  // the empty calls are this test's point
    clearrunfailures();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.call(), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.said ? c.said : "");
    EXPECT_EQ(runfailures(), c.said ? 1 : 0);
  }
  clearrunfailures();
}

// installlibraryhooks (the test program's start-up, as the program's) installed every
// required hook of the upward tables, and a reset keeps them: a fresh table starts from
// the installed one.
TEST(Hook, InstalledHooksSurviveAFreshTable) {
  const GraphicsHooks fresh = installedhooks<GraphicsHooks>();
  EXPECT_TRUE(fresh == graphicshooks);
  EXPECT_FALSE(static_cast<bool>(fresh.setmaintitle));  // the user interface's, not installed here
  graphicshooks.plotelements = nullptr;  // as a test's stand-in would leave it
  resetgraphicsstate();
  EXPECT_TRUE(graphicshooks.plotelements.installed());
}

namespace {

// The required hooks met while walking the tables, and those of them that are empty.
struct Walk {
  std::set<std::string> names;
  std::vector<std::string> empty;
};

template <class S>
void note(Walk& w, const Hook<S>& hook) {
  w.names.insert(hook.name());
  if (!hook.installed()) w.empty.push_back(hook.name());
}
template <class S>
void note(Walk&, const OptionalHook<S>&) {}

template <class... H>
void walk(Walk& w, const H&... hooks) {
  (note(w, hooks), ...);
}

// The names of the required hooks declared in the headers of lib/cpprout, as their
// declarations give them: Hook<...> member{"table.member"}.
std::set<std::string> declaredhooks() {
  std::set<std::string> names;
  const std::regex declaration(R"re((^|[^\w])Hook<[^;]*?(\w+)\{"(\w+)\.(\w+)"\})re");
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(VORNIKA_SOURCE_DIR) / "lib/cpprout")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (std::sregex_iterator it(s.begin(), s.end(), declaration), end; it != end; ++it) {
      EXPECT_EQ((*it)[2], (*it)[4]) << entry.path() << ": the hook " << (*it)[2] << " is named " << (*it)[3] << "."
                                    << (*it)[4];
      names.insert((*it)[3].str() + "." + (*it)[4].str());
    }
  }
  return names;
}

}  // namespace

// Every member of every hook table, as the program starts with them (the tables that
// installlibraryhooks fills, and the folders' default tables): each required one installed.
// The bindings name every member, so a member added to a table fails to compile here until
// it is walked; the required hooks declared in the headers are exactly the walked ones, so
// a table added without its walk fails too.
TEST(Hook, EveryRequiredHookOfEveryTableIsInstalled) {
  Walk w;
  {
    const auto& [creategraphicswindow, graphicswindowrect, runcommand, unmarkednumber] = installedhooks<ShellHooks>();
    walk(w, creategraphicswindow, graphicswindowrect, runcommand, unmarkednumber);
  }
  {
    const auto& [sink, echo, hiddenwarning] = MessageHooks{};
    walk(w, sink, echo, hiddenwarning);
  }
  {
    const auto& [structurechanged, journalline] = installedhooks<ModelHooks>();
    walk(w, structurechanged, journalline);
  }
  {
    const auto& [refreshcamerapage, refreshrotationpage, filllayerlist, setmaintitle, activatewindow, quickviewbuttons,
                 picknearestnode, countvisible, plotelements, plotsurfaceedges, plothiddenline, plotsolidsurface, psaxes,
                 selectionbutton, hiddenpicturefaces, showpaletterange, showvisualizeangle] =
        installedhooks<GraphicsHooks>();
    walk(w, refreshcamerapage, refreshrotationpage, filllayerlist, setmaintitle, activatewindow, quickviewbuttons,
         picknearestnode, countvisible, plotelements, plotsurfaceedges, plothiddenline, plotsolidsurface, psaxes,
         selectionbutton, hiddenpicturefaces, showpaletterange, showvisualizeangle);
  }
  {
    const auto& [integrationpointresults] = installedhooks<SurfaceHooks>();
    walk(w, integrationpointresults);
  }
  {
    const auto& [valuecolorindex, psline3d, psface3d] = installedhooks<FacePlotHooks>();
    walk(w, valuecolorindex, psline3d, psface3d);
  }
  {
    const auto& [waitcursor, deletelist, plotflaggednodes, plotnodepairs] = installedhooks<EditingHooks>();
    walk(w, waitcursor, deletelist, plotflaggednodes, plotnodepairs);
  }
  {
    const SelectionHooks table = defaultselectionhooks();
    const auto& [pickelements, picknodes, pickmodedialog, pickwait] = table;
    walk(w, pickelements, picknodes, pickmodedialog, pickwait);
  }
  {
    const ScalarFieldHooks table = defaultscalarfieldhooks();
    const auto& [buildcolourclasses, arraydataheld, sectionline, sectionplane, sectiondiagrams, beamdiagram,
                 makescalarpage] = table;
    walk(w, buildcolourclasses, arraydataheld, sectionline, sectionplane, sectiondiagrams, beamdiagram,
         makescalarpage);
  }
  {
    const auto& [meshranges] = installedhooks<SubdivisionHooks>();
    walk(w, meshranges);
  }
  {
    const auto& [freeall] = installedhooks<VdafsHooks>();
    walk(w, freeall);
  }
  EXPECT_EQ(w.empty, std::vector<std::string>{}) << "required hooks the program starts without";
  const std::set<std::string> declared = declaredhooks();
  EXPECT_GT(declared.size(), 30u);
  EXPECT_EQ(w.names, declared) << "the required hooks walked here and those the headers declare";
}
