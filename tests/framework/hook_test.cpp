// Hooks of the hook tables: compared by the kind of target they hold; an empty required hook
// says so on standard error and fails the run, an empty optional one does nothing; a copy
// wrapped in a plain std::function calls the hook.
#include "cpprout/framework/hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cpprout/framework/journal.h"
#include "cpprout/graphics/state.h"

TEST(Hook, ComparesByTargetAndEmptyAnswersNothing) {
  OptionalHook<int(int)> empty, other;
  EXPECT_TRUE(empty == other);
  EXPECT_EQ(empty(3), 0);
  const auto twice = [](int v) { return 2 * v; };
  OptionalHook<int(int)> set = twice, same = twice;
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
// value-initialised result; an optional one stays silent. Installed, neither says anything.
TEST(Hook, RequiredHookCalledEmptyIsLoudOptionalIsSilent) {
  struct Case {
    const char* name;
    std::function<int()> call;
    const char* said;  // nullptr: nothing on standard error, no failure
  };
  GraphicsHooks empty;  // a table nothing installed
  empty.selectionbutton = nullptr;
  empty.setmaintitle = nullptr;
  const Case cases[] = {
      {"required, empty",
       [&] { return empty.selectionbutton(1022, nullptr, nullptr, 0); },
       "vornika: internal error: hook graphicshooks.selectionbutton called before it was installed\n"},
      {"optional, empty", [&] { empty.setmaintitle("title"); return 0; }, nullptr},
      {"required, installed", [] { return graphicshooks.selectionbutton ? 0 : -1; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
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
  EXPECT_TRUE(static_cast<bool>(fresh.selectionbutton));
  EXPECT_TRUE(static_cast<bool>(fresh.picknearestnode));
  EXPECT_TRUE(fresh == graphicshooks);
  EXPECT_FALSE(static_cast<bool>(fresh.setmaintitle));  // the user interface's, not installed here
  graphicshooks.plotelements = nullptr;  // as a test's stand-in would leave it
  resetgraphicsstate();
  EXPECT_TRUE(static_cast<bool>(graphicshooks.plotelements));
}
