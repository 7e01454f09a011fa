#include "cpprout/vdafs/namepick.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kNameDialog = 334;
// The groups of the name list in their order.
constexpr int32_t kGroups[7] = {kVdaSurf, kVdaFace, kVdaCons, kVdaCurve, kVdaCircle, kVdaPoint, kVdaPset};

bool separator(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

VdaNamePick& picker() { return ensurecommand(vdafscmd)->namepicker(); }

}  // namespace

std::string vdanamelisttext(int32_t kind) {
  if (vdastore.count == 0) return {};
  std::string text;
  for (int32_t group : kGroups) {
    if (kind > 0 && kind != group) continue;
    std::vector<std::string> names;
    for (int32_t i = 1; i <= vdastore.count; ++i)
      if (vdastore.table[i].kind == group) names.push_back(vdastore.table[i].name);
    std::sort(names.begin(), names.end());
    text += std::to_string(names.size()) + " " + vdakeyword(group) + " elements\r\n";
    const char* gap = group == kVdaFace ? " " : "  ";
    std::string line;
    for (const std::string& name : names) {
      line += name + gap;
      if (line.size() > 60) {
        text += line + " \r\n";
        line.clear();
      }
    }
    text += line + " \r\n\r\n";
  }
  return text;
}

int32_t vdanamesinrange(const std::string& text, int32_t start, int32_t end, int32_t kind,
                        std::vector<int32_t>& flags) {
  flags.assign(static_cast<size_t>(vdastore.count) + 1, 0);
  const size_t a = static_cast<size_t>(std::clamp<int32_t>(start, 0, static_cast<int32_t>(text.size())));
  const size_t b = static_cast<size_t>(std::clamp<int32_t>(end, static_cast<int32_t>(a), static_cast<int32_t>(text.size())));
  std::set<std::string> seen;
  int32_t picked = 0;
  for (size_t p = a; p < b;) {
    while (p < b && separator(text[p])) ++p;
    size_t q = p;
    while (q < b && !separator(text[q])) ++q;
    if (q > p) {
      const std::string word = text.substr(p, q - p);
      if (seen.insert(word).second) {
        for (int32_t i = 1; i <= vdastore.count; ++i) {
          const VdaEntity& e = vdastore.table[i];
          if (kind > 0 && e.kind != kind) continue;
          if (e.name != word) continue;
          if (flags[i] == 0) ++picked;
          flags[i] = 1;
          break;
        }
      }
    }
    p = q;
  }
  return picked;
}

VdaNamePick& CmdVDAFS::namepicker() {
  if (!namepick) namepick = std::make_unique<VdaNamePick>();
  return *namepick;
}

VdaNamePick::VdaNamePick() = default;
VdaNamePick::~VdaNamePick() = default;

void VdaNamePick::close() { cancel(); }

void VdaNamePick::show(int32_t kind) {
  if (!dialog) createcommanddialog(dialog, kNameDialog, *this, 1);
  showwnd(dialog.get());
  kindfilter = kind;
  if (vdastore.count == 0) return;
  setctltext(edit, vdanamelisttext(kind).c_str());
}

void VdaNamePick::endwait() {
  hidewnd(dialog.get());
  // Only a pick that waits is woken: a list shown without one leaves other waits alone.
  if (waiting != 0) {
    waiting = 0;
    endsubcommandwait();
  }
}

void VdaNamePick::ok() {
  results.assign(static_cast<size_t>(vdastore.count) + 1, 0);
  hasresults = true;
  int32_t start = 0, end = 0;
  if (edit != nullptr) edit->selection(start, end);
  if (end - start >= 2 && edit != nullptr) vdanamesinrange(edit->text(), start, end, kindfilter, results);
  endwait();
}

void VdaNamePick::cancel() {
  results.clear();
  hasresults = false;
  kindfilter = 0;
  endwait();
}

int32_t pickvdabyname(int32_t* flags, int32_t kind) {
  if (vdastore.count == 0) return 0;
  const int32_t n = vdastore.count;
  std::fill(flags, flags + n + 1, 0);
  // A refused or replayed pick picks nothing: no earlier result is handed on.
  if (playing()) return 0;
  VdaNamePick& p = picker();
  p.results.clear();
  p.hasresults = false;
  p.show(kind);
  p.waiting = 1;
  if (waitsubcommand(languageflag == 1 ? "VDA names" : "VDANamen") == 0) {
    p.waiting = 0;
    return 0;
  }
  p.waiting = 0;
  if (!p.hasresults) return 0;
  int32_t picked = 0;
  for (int32_t i = 1; i <= n && i < static_cast<int32_t>(p.results.size()); ++i) {
    flags[i] = p.results[i];
    if (flags[i] != 0) ++picked;
  }
  p.results.clear();
  p.hasresults = false;
  return picked;
}

void showvdanamelist(int32_t kind) { picker().show(kind); }
