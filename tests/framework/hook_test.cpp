// Hooks of the hook tables: compared by the kind of target they hold, and an empty hook,
// also as a copy wrapped in a plain std::function, does nothing instead of throwing.
#include "cpprout/framework/hook.h"

#include <gtest/gtest.h>

#include <functional>

TEST(Hook, ComparesByTargetAndEmptyDoesNothing) {
  Hook<int(int)> empty, other;
  EXPECT_TRUE(empty == other);
  EXPECT_EQ(empty(3), 0);
  const auto twice = [](int v) { return 2 * v; };
  Hook<int(int)> set = twice, same = twice;
  EXPECT_EQ(set(3), 6);
  EXPECT_TRUE(set == same);
  EXPECT_FALSE(set == empty);

  // A test keeps a hook in a plain function and puts it back later: the copy of an empty
  // hook is a callable that does nothing, and so is the hook it is put back into.
  std::function<int(int)> kept = empty;
  EXPECT_EQ(kept(4), 0);
  Hook<void()> shown;
  std::function<void()> keptvoid = shown;
  EXPECT_NO_THROW(keptvoid());
  shown = keptvoid;
  EXPECT_NO_THROW(shown());
  std::function<int(int)> keptset = set;
  EXPECT_EQ(keptset(5), 10);
}
