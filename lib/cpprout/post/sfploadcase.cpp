// The Load case page of the scalar-field sheet (page 362, dialog 227): which result data
// sets make the field and with which factor. While postmode is 1 it serves the scalar
// field (casefactors, scalar data sets, "scalarfield" lines); otherwise the vector field
// (the vector factors, vector data sets, "vectorfield" lines).
//
// Only data sets of one kind and one value count can be combined: a choice that would mix
// them is refused with message 63608 and the factors stay as they were.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/services.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"
#include "cpprout/post/vectorfield.h"
#include "cpprout/post/vectorfieldcmd.h"
#include "cpprout/post/vectorpagehelpers.h"

namespace {

constexpr int32_t kPage = 362;
constexpr size_t kRangeSize = 30;
// The first and the last load-case ID of "Range"; with fewer the choice does nothing.
constexpr ListCount kRangeField{"Load case range", 0, 2};
constexpr int32_t kMixedKinds = 63608;

// The text of the smallest and largest of entries 1 .. length; "" for an absent field.
std::string fieldrangetext(const std::vector<float>& field, int32_t length, float* bounds) {
  const int32_t n = std::min(length, static_cast<int32_t>(field.size()) - 1);
  if (length == 0 || field.empty()) return "";
  float v[2] = {1e20f, -1e20f};
  for (int32_t j = 1; j <= n; ++j) {
    v[0] = std::min(v[0], field[static_cast<size_t>(j)]);
    v[1] = std::max(v[1], field[static_cast<size_t>(j)]);
  }
  char buf[kRangeSize];
  formatfloats(buf, sizeof buf, v, 2);
  if (bounds) {
    bounds[0] = v[0];
    bounds[1] = v[1];
  }
  return buf;
}

}  // namespace

ScalarPageLoadCase* CmdScalarfield::loadcasepage() const {
  return dynamic_cast<ScalarPageLoadCase*>(page(362));
}

std::vector<float>& ScalarPageLoadCase::factors() { return vectormode ? vectorstate.vectorfactors : casefactors; }

int32_t& ScalarPageLoadCase::factorcount() {
  return vectormode ? vectorstate.vectorfactorcount : casefactorcount;
}

int32_t ScalarPageLoadCase::keyword() const { return vectormode ? 37 : 36; }

void ScalarPageLoadCase::choosecontrols() {
  vectormode = postmode == 1 ? 0 : 1;
  std::copy(vectormode ? vectorcontrols : scalarcontrols, (vectormode ? vectorcontrols : scalarcontrols) + 4, current);
}

void ScalarPageLoadCase::activate() {
  freeanimation();
  fill();
  runmode = 0;
}

void ScalarPageLoadCase::fill() {
  choosecontrols();
  if (!fecurrent()) return;
  factor = 1.0f;
  std::vector<float>& f = factors();
  int32_t& count = factorcount();
  const int32_t n = poststore.setcount();
  if (count != n) {
    std::vector<float> fresh(static_cast<size_t>(n), 0.0f);
    std::copy_n(f.begin(), std::min(f.size(), fresh.size()), fresh.begin());
    f = std::move(fresh);
    count = n;
  }
  listcases();
  showranges();
  writecontrols();
}

void ScalarPageLoadCase::readcontrols() {
  choosecontrols();
  if (runmode != 0) return;
  // The vector mode has no edits of its own: its values stay.
  if (current[3]) factor = getctlfloat(RealField(current[3]));
  if (current[1]) rangetext = getctlnumbers(IntListField(current[1]), kRangeSize);
  if (current[2]) loadid = getctlint(IntField(current[2]));
}

void ScalarPageLoadCase::writecontrols() {
  choosecontrols();
  setctltext(current[1], rangetext.c_str());
  setctlint(current[2], loadid);
  setctlfloat(current[3], factor);
}

void ScalarPageLoadCase::listcases() {
  choosecontrols();
  const std::vector<float>& f = factors();
  const int32_t count = f.empty() ? 0 : std::min(factorcount(), static_cast<int32_t>(f.size()));
  std::vector<std::string> lines{"Case Type Factor"};
  for (int32_t s = 0; s < poststore.setcount(); ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    if ((postmode == 1 && set.vectorflag != 0) || (postmode == 2 && set.vectorflag == 0)) continue;
    char buf[50];
    std::snprintf(buf, sizeof buf, "%4d %3d  %f", set.loadcase, set.kind,
                  static_cast<double>(s < count ? f[static_cast<size_t>(s)] : 0.0f));
    lines.push_back(buf);
  }
  std::vector<const char*> texts;
  for (const std::string& l : lines) texts.push_back(l.c_str());
  setlistitems(current[0], texts.data(), static_cast<int32_t>(texts.size()));
}

void ScalarPageLoadCase::newcombination() {
  choosecontrols();
  std::vector<float>& f = factors();
  const int32_t n = poststore.setcount();
  if (static_cast<int32_t>(f.size()) < n) f.clear();
  if (f.empty()) {
    f.assign(static_cast<size_t>(n), 0.0f);
    factorcount() = n;
  }
  std::fill(f.begin(), f.end(), 0.0f);
  listcases();
  setctltext(noderange, "0 0");
  setctltext(elemrange, "0 0");
  freescalarfields();
  writepageline(kPage, "$n ", keyword());
}

void ScalarPageLoadCase::selectcases(int32_t how) {
  readcontrols();
  if (how == 2 && !listcount(rangetext, kRangeField)) return;
  JournalFields fields("$s ");
  (fields << how << "_1 " << loadid << factor << "_2 ").list(intlist(rangetext));
  writepageline(kPage, fields, keyword());
  std::vector<float>& f = factors();
  const int32_t n = poststore.setcount();
  if (static_cast<int32_t>(f.size()) < n) {
    f.assign(static_cast<size_t>(n), 0.0f);
    factorcount() = n;
  }
  const std::vector<float> before = f;
  auto eligible = [](const ResultSet& s) { return postmode == 1 ? s.vectorflag == 0 : s.vectorflag != 0; };
  const ResultSet* reference = nullptr;
  // Whether a set is of the reference kind (and value count) that the first found fixes.
  auto matches = [&reference](const ResultSet& s, bool count) {
    if (reference == nullptr) reference = &s;
    return s.kind == reference->kind && (!count || s.valuecount == reference->valuecount);
  };
  if (how == 1) {
    std::fill(f.begin(), f.end(), 0.0f);
    for (int32_t s = 0; s < n; ++s) {
      const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
      if (eligible(set) && matches(set, postmode == 1)) f[static_cast<size_t>(s)] = factor;
    }
  } else if (how == 2) {
    int32_t ids[2] = {};
    if (parseints(rangetext.c_str(), ids, 2) < 2) return;
    // The first eligible set of every load-case ID in the range, by ascending ID.
    std::map<int32_t, int32_t> first;
    for (int32_t s = 0; s < n; ++s) {
      const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
      if (eligible(set) && set.loadcase >= ids[0] && set.loadcase <= ids[1]) first.emplace(set.loadcase, s);
    }
    for (const auto& [id, s] : first)
      if (matches(poststore.sets[static_cast<size_t>(s)], true)) f[static_cast<size_t>(s)] = factor;
  } else if (how == 3) {
    for (int32_t s = 0; s < n; ++s) {
      const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
      if (eligible(set) && set.loadcase == loadid) {
        f[static_cast<size_t>(s)] = factor;
        break;
      }
    }
  }
  reference = nullptr;
  for (int32_t s = 0; s < n; ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    if (set.vectorflag != 0 || f[static_cast<size_t>(s)] == 0.0f || matches(set, true)) continue;
    f = before;
    msgid(kMixedKinds);
    noterunfailure(loadtext(kMixedKinds));
    return;
  }
  listcases();
  forcerecompute = 1;
  if (postmode == 1) {
    nodescalarfield();
    elemscalarfield();
  } else {
    buildvectorfield();
  }
  showranges();
  forcerecompute = 0;
}

void ScalarPageLoadCase::plot() {
  showranges();
  if (vectormode) {
    if (!plotvectorpage()) return;
  } else {
    plotscalarfield();
  }
  writepageline(kPage, "$p ", keyword());
}

void ScalarPageLoadCase::showranges() {
  setctltext(noderange, fieldrangetext(nodefield, nodefieldlength, classbounds).c_str());
  setctltext(elemrange, fieldrangetext(elemfield, elemfieldlength, nullptr).c_str());
  // The equal steps of the Scalar values page follow the new field.
  if (scalarfieldcmd)
    if (ScalarPage* values = scalarfieldcmd->page(365)) values->refresh();
}

void ScalarPageLoadCase::cancel() {
  if (runmode != 0) return;
  postmode = 0;
  if (vectormode && vectorfieldcmd) vectorfieldcmd->close();
  // The button is on the scalar-field sheet: that sheet goes in either mode.
  if (scalarfieldcmd) scalarfieldcmd->close();
}

void ScalarPageLoadCase::help() { showhelp(227); }

void ScalarPageLoadCase::erase() { deletepostlists(); }

void ScalarPageLoadCase::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: "$n" and "$p" hold the page number alone; "$s" how the
  // sets are chosen (behind its action), the load ID and factor, and the range.
  const char* line = r.line();
  const char action = r.action();
  if (action != 'n' && action != 'p' && action != 's') {
    refusepageline(line);
    return;
  }
  int32_t page = 0, how = 0, id = 0;
  float f = 0;
  std::string range;
  if (action == 's') {
    r.group(0).values(page, how).field("page, how");
    r.group(1).values(id, f).field("load ID, factor");
    r.group(2).list(range, kRangeSize - 1, true);
  } else {
    r.group(0).values(page);
  }
  if (!r.read()) return;
  if (action == 's' && (how < 1 || how > 3)) {
    refusepageline(line);
    return;
  }
  if (!begin()) return;
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Lastfall: Lasfallkombination festlegen", "LoadCase: Define load case combination", show);
  if (r.has(1)) {
    loadid = id;
    factor = f;
  }
  if (r.has(2)) rangetext = range;
  writecontrols();
  if (action == 'n') newcombination();
  else if (action == 's') selectcases(how);
  else plot();
  runmode = 0;
}
