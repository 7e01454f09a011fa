// Hooks of the hook tables: compared by the kind of target they hold; an empty required hook
// says so on standard error and fails the run however it is called, an empty optional one
// does nothing; a hook is filled once; what the compiler refuses of a declaration and of a
// caller; and the program starts with every required hook of every table installed, the walk
// of the tables seeing every hook the headers declare.
#include "cpprout/framework/hook.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/state.h"
#include "cpprout/exchange/state.h"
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
#include "support/hookprobe.h"
#include "support/cmakescript.h"
#include "support/hookprobe.h"
#include "support/hookwatch.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

TEST(Hook, ComparesByTargetAndEmptyAnswersNothing) {
  OptionalHook<int(int)> empty{"t.empty", "a test's"}, other{"t.other", "a test's"}, set{"t.set", "a test's"},
      same{"t.same", "a test's"};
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
  OptionalHook<void()> shown{"t.shown", "a test's"};
  std::function<void()> keptvoid = shown;
  EXPECT_NO_THROW(keptvoid());
  shown = keptvoid;
  EXPECT_NO_THROW(shown());
  std::function<int(int)> keptset = set;
  EXPECT_EQ(keptset(5), 10);
}

namespace {
// Runs call, which answers answer and makes the hook fault said on standard error (empty:
// none), a failure of the run (a headless run ends with exit status 1).
void expectfault(const std::function<int()>& call, int answer, const std::string& said) {
  if (!said.empty()) ++hookwatch::expected;  // the fault is the case's point
  clearrunfailures();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(call(), answer);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), said);
  EXPECT_EQ(runfailures(), said.empty() ? 0 : 1);
}
}  // namespace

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
    expectfault(c.call, 0, c.said ? c.said : "");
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
  EXPECT_TRUE(installed(graphicshooks.plotelements));
}

// A hook is filled once: another installer's callable over the first is a fault of the
// program (said on standard error, a failure of the run, the first fill kept), unless the hook
// is declared refilled. The same installer run again fills the same, an emptied hook takes a
// new fill, and a test's stand-in goes in over anything.
namespace {
int one() { return 1; }
int two() { return 2; }
}  // namespace

TEST(Hook, ASecondFillIsAFaultUnlessTheHookIsRefilled) {
  struct Case {
    const char* name;
    std::function<int()> fills;  // fills a hook and answers its call
    bool fault;
  };
  const auto first = [] { return 1; };
  const auto second = [] { return 2; };
  const Case cases[] = {
      {"required, two installers", [&] { Hook<int()> h{"t.h"}; h = first; h = second; return h(); }, true},
      {"optional, two installers",
       [&] { OptionalHook<int()> h{"t.h", "a test's"}; h = first; h = second; return h(); }, true},
      {"two function pointers", [] { Hook<int()> h{"t.h"}; h = &one; h = &two; return h(); }, true},
      {"the same installer again", [&] { Hook<int()> h{"t.h"}; h = first; h = first; return h(); }, false},
      {"the same function pointer again", [] { Hook<int()> h{"t.h"}; h = &one; h = &one; return h(); }, false},
      {"emptied, then filled", [&] { Hook<int()> h{"t.h"}; h = second; h = nullptr; h = first; return h(); }, false},
      {"declared refilled", [&] { Hook<int()> h{"t.h", HookFill::refilled}; h = second; h = first; return h(); }, false},
      {"optional, declared refilled",
       [&] { OptionalHook<int()> h{"t.h", "a test's", HookFill::refilled}; h = second; h = first; return h(); }, false},
      {"a test's stand-in", [&] { Hook<int()> h{"t.h"}; h = second; standin(h) = first; return h(); }, false},
      {"every installer of the program run again", [] { installlibraryhooks(); return 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectfault(c.fills, 1, c.fault ? "vornika: internal error: hook t.h filled twice\n" : "");
  }
  clearrunfailures();
}

// What the compiler refuses: an optional hook declared without its name and its reason (the
// walk of the tables and docs/layers.md rely on them), a required hook without its name, and
// a caller asking a required hook whether it is there (only the tests' probe may).
template <class H>
concept AsksWhetherInstalled = requires(const H& h) { h.installed(); };
template <class H>
concept AsksAsBool = requires(const H& h) { static_cast<bool>(h); };

TEST(Hook, DeclarationsAndQuestionsTheCompilerRefuses) {
  using Required = Hook<void()>;
  using Optional = OptionalHook<void()>;
  struct Case {
    const char* name;
    bool compiles, expected;
  };
  const Case cases[] = {
      {"optional hook with its name and reason", std::is_constructible_v<Optional, const char*, const char (&)[9]>, true},
      {"optional hook refilled", std::is_constructible_v<Optional, const char*, const char (&)[9], HookFill>, true},
      {"optional hook without name and reason", std::is_default_constructible_v<Optional>, false},
      {"optional hook without its reason", std::is_constructible_v<Optional, const char*>, false},
      {"optional hook with an empty reason", std::is_constructible_v<Optional, const char*, const char (&)[1]>, false},
      {"optional hook with a reason that is no literal", std::is_constructible_v<Optional, const char*, const char*>,
       false},
      {"required hook without its name", std::is_default_constructible_v<Required>, false},
      {"required hook asked whether it is installed", AsksWhetherInstalled<Required>, false},
      {"required hook asked as a bool", AsksAsBool<Required>, false},
      {"optional hook asked as a bool", AsksAsBool<Optional>, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.compiles, c.expected) << c.name;

  // A reason without a word is refused where the literal is checked, while compiling.
  const fs::path file = fs::temp_directory_path() / ("vornika_hookreason_" + std::to_string(::getpid()) + ".cpp");
  std::ofstream(file) << "#include \"cpprout/framework/hook.h\"\nOptionalHook<void()> h{\"t.h\", \" - \"};\n";
  const auto [status, out] = runcaptured(std::string(VORNIKA_CXX) + " -std=c++20 -fsyntax-only -I'" + VORNIKA_SOURCE_DIR +
                                         "/lib' '" + file.string() + "'");
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("an optional hook says in words why it may stay empty"), std::string::npos) << out;
  fs::remove(file);
}

namespace {

// The hooks met while walking the tables ("<kind> <name>"), and the required ones that are
// empty.
struct Walk {
  std::set<std::string> names;
  std::vector<std::string> empty;
};

template <class S>
void note(Walk& w, const Hook<S>& hook) {
  w.names.insert(std::string("Hook ") + hook.name());
  if (!installed(hook)) w.empty.push_back(hook.name());
}
template <class S>
void note(Walk& w, const OptionalHook<S>& hook) {
  w.names.insert(std::string("OptionalHook ") + hook.name());
}

template <class... H>
void walk(Walk& w, const H&... hooks) {
  (note(w, hooks), ...);
}

// The hooks declared in the headers of lib/cpprout under root, "<kind> <name>", as the
// layering check reads them: every member whose type is a hook, however it is initialised.
std::set<std::string> declaredhooks(const fs::path& root) {
  const auto [status, out] = runcaptured(std::string(VORNIKA_PYTHON) + " '" + VORNIKA_SOURCE_DIR +
                                         "/cmake/checklayers.py' --hooks --source '" + root.string() + "'");
  EXPECT_EQ(status, 0) << out;
  std::set<std::string> names;
  std::istringstream lines(out);
  for (std::string kind, name, rest; std::getline(lines, kind, '\t') && std::getline(lines, name, '\t') &&
                                     std::getline(lines, rest);)
    names.insert(kind + " " + name);
  return names;
}

}  // namespace

// The walk's list of declared hooks sees a hook however its table declares it: braced, by
// assignment, over several lines, optional, several in one declaration.
TEST(Hook, EveryDeclaredHookIsListedForTheWalk) {
  const fs::path root = fs::temp_directory_path() / ("vornika_hookwalk_" + std::to_string(::getpid()));
  fs::create_directories(root / "lib/cpprout/ping");
  std::ofstream(root / "lib/cpprout/ping/state.h")
      << "#pragma once\n#include \"cpprout/framework/hook.h\"\nstruct PingHooks {\n"
         "  Hook<void()> ping = Hook<void()>(\"pinghooks.ping\");\n"
         "  Hook<void()> braced{\"pinghooks.braced\"};\n"
         "  // A comment with Hook<void()> commented{\"pinghooks.commented\"};\n"
         "  Hook<int(int first,\n           int second)>\n      split{\"pinghooks.split\"};\n"
         "  OptionalHook<void()> quiet = {\"pinghooks.quiet\", \"a test's stand-in\"};\n"
         "  Hook<void()> one{\"pinghooks.one\"}, two{\"pinghooks.two\"};\n"
         "};\ninline PingHooks pinghooks;\n";
  const std::set<std::string> expected = {"Hook pinghooks.ping",  "Hook pinghooks.braced",     "Hook pinghooks.split",
                                          "Hook pinghooks.one",   "OptionalHook pinghooks.quiet", "Hook pinghooks.two"};
  EXPECT_EQ(declaredhooks(root), expected);
  fs::remove_all(root);
}

// Every member of every hook table, as the program starts with them (the tables that
// installlibraryhooks fills, and the folders' default tables): each required one installed.
// The bindings name every member, so a member added to a table fails to compile here until
// it is walked; the hooks declared in the headers (every member typed as a hook, with the
// name its declaration gives) are exactly the walked ones, so a table added without its walk
// fails too.
TEST(Hook, EveryRequiredHookOfEveryTableIsInstalled) {
  Walk w;
  {
    const auto& [creategraphicswindow, graphicswindowrect, runcommand] = installedhooks<ShellHooks>();
    walk(w, creategraphicswindow, graphicswindowrect, runcommand);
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
  // Optional hooks that are members of a folder's state (a test's stand-ins).
  walk(w, frameworkstate.standinhandler, animationframes.showframe, exchangestate.nastranclock);
  EXPECT_EQ(w.empty, std::vector<std::string>{}) << "required hooks the program starts without";
  const std::set<std::string> declared = declaredhooks(VORNIKA_SOURCE_DIR);
  EXPECT_GT(declared.size(), 40u);
  std::vector<std::string> unwalked, undeclared;
  std::set_difference(declared.begin(), declared.end(), w.names.begin(), w.names.end(), std::back_inserter(unwalked));
  std::set_difference(w.names.begin(), w.names.end(), declared.begin(), declared.end(), std::back_inserter(undeclared));
  EXPECT_EQ(unwalked, std::vector<std::string>{}) << "hooks the headers declare and the walk here does not see";
  EXPECT_EQ(undeclared, std::vector<std::string>{}) << "hooks walked here that no header declares so";
}
