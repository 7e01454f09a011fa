// The judge of a replayed journal line: refused once, one message saying what it must, and
// nothing the line may change changed; or sound, read without a failure, and (as a rule)
// changing what the refused lines leave. The test says how its lines are replayed and what
// they may change:
//
//   const LineJudge judge{.replay = [this](const std::string& lines) { replay("case.dem", lines); },
//                         .unchanged = watching([this] { return state(); })};
//   judge.refused("#plotnum _1 5 2 ", {"group _1 holds 2 values, but takes 3"});
//   for (const SpoiledLine& l : spoiledlines({line, 1, "3"})) judge(l);
//   judge.sound(line);
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/journal.h"
#include "support/messagecapture.h"
#include "support/modelsnapshot.h"
#include "support/spoiledlines.h"

// What a replayed line may change, looked at before the line runs: the function it returns
// says afterwards what differs ("" when nothing does).
using Watch = std::function<std::function<std::string()>()>;

// A value the test takes of the program (a text, numbers, a struct that compares).
template <typename State>
Watch watching(State state) {
  return [state] {
    auto before = std::make_shared<const decltype(state())>(state());
    return [state, before]() -> std::string {
      const auto now = state();
      if (now == *before) return "";
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(now)>, std::string>)
        return "was\n" + *before + "\nis\n" + now;
      else
        return "was " + ::testing::PrintToString(*before) + "\nis  " + ::testing::PrintToString(now);
    };
  };
}

// The model as a snapshot keeps it, its selections only with selected.
inline Watch watchingmodel(bool selected = true) {
  return [selected] {
    auto before = std::make_shared<const ModelSnapshot>();
    return [before, selected] { return before->differences(selected); };
  };
}

// What a load file keeps.
inline Watch watchingloads() {
  return [] {
    auto before = std::make_shared<const LoadSnapshot>();
    return [before] { return std::string(before->equalsnow() ? "" : "the loads"); };
  };
}

// What either of two watches sees.
inline Watch watchingboth(Watch a, Watch b) {
  return [a = std::move(a), b = std::move(b)] {
    return [da = a(), db = b()] {
      const std::string x = da(), y = db();
      return x + (x.empty() || y.empty() ? "" : "\n") + y;
    };
  };
}

struct LineJudge {
  // Plays lines as a demo's (behind its version line); each ends in a line feed.
  std::function<void(const std::string& lines)> replay;
  // What a refused line leaves as it was.
  Watch unchanged;
  // What a sound line changes; unchanged's when unset.
  Watch changed = nullptr;
  // Run before each line, before the watch looks.
  std::function<void()> prepare = nullptr;

  // The line is refused once, one message (or box, or kept warning) says every part of
  // said, and nothing watched changed. What the user was told. (A failure names the line
  // of the test that asked.)
  std::vector<std::string> refused(const std::string& line, const std::vector<std::string>& said,
                                   const std::string& what = "",
                                   std::source_location where = std::source_location::current()) const {
    const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()),
                                       what.empty() ? line : what + ": " + line);
    if (!begin()) return {};
    const auto differences = unchanged();
    const int32_t failures = runfailures();
    MessageCapture capture;
    replay(ended(line));
    EXPECT_EQ(runfailures(), failures + 1) << capture.text();
    std::string parts;
    for (const std::string& p : said) parts += (parts.empty() ? "" : " ... ") + p;
    EXPECT_EQ(countsaying(capture.lines(), said), 1) << "said once: " << parts << "\n" << capture.text();
    EXPECT_EQ(differences(), "");
    return capture.lines();
  }
  // The line is read without a failure; with changes, what is watched changes.
  void sound(const std::string& line, bool changes = true,
             std::source_location where = std::source_location::current()) const {
    const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "sound: " + line);
    if (!begin()) return;
    const auto differences = (changed ? changed : unchanged)();
    const int32_t failures = runfailures();
    MessageCapture capture;
    replay(ended(line));
    EXPECT_EQ(runfailures(), failures) << capture.text();
    if (changes) {
      EXPECT_NE(differences(), "") << "the sound line changed nothing";
    }
  }
  // A spoiled line: refused as it says.
  void operator()(const SpoiledLine& l, std::source_location where = std::source_location::current()) const {
    refused(l.line, l.said, l.what, where);
  }
  // A line of a table: refused saying said, or sound when said is null.
  void operator()(const std::string& line, const char* said,
                  std::source_location where = std::source_location::current()) const {
    if (said == nullptr) sound(line, true, where);
    else refused(line, {said}, "", where);
  }

 private:
  bool begin() const {
    if (prepare) prepare();
    return !::testing::Test::HasFatalFailure();
  }
  // The lines as the program writes them: a blank and a line feed at the end of each.
  static std::string ended(const std::string& line) {
    if (line.ends_with('\n')) return line;
    return line + (line.ends_with(' ') ? "\n" : " \n");
  }
};
