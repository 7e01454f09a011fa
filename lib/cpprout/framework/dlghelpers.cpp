#include "cpprout/framework/dlghelpers.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "platform/boxes.h"
#include "platform/loops.h"

using platform::Control;

namespace {

// Number fields are read from their first characters only, as they always were.
constexpr int32_t kNumberText = 30;   // 29 characters
constexpr int32_t kListText = 300;    // 299 characters

std::string textof(Control* ctl, int32_t size) {
  std::string t = ctl->text();
  if (static_cast<int32_t>(t.size()) > size - 1) t.resize(static_cast<size_t>(size - 1));
  return t;
}

struct Row {
  const char* german;
  const char* english;
  const char* pattern;
};
// The first pair of each row; rows 1 and 2 have a second pair; rows 0 to 13 end with
// the all-files pair of the same language.
const Row rows[18] = {
    {.german = "Alle Dateien (*.*)", .english = "All Files (*.*)", .pattern = "*.*"},
    {.german = "Elemente (*.mes)", .english = "Elements (*.mes)", .pattern = "*.mes"},
    {.german = "Elemente (*.fes)", .english = "Elements (*.fes)", .pattern = "*.fes"},
    {.german = "Elemente (*.efe)", .english = "Elements (*.efe)", .pattern = "*.efe"},
    {.german = "Unterteilungen (*.mut)", .english = "Subdivisions (*.mut)", .pattern = "*.mut"},
    {.german = "Unterteilungen (*.efu)", .english = "Subdivisions (*.efu)", .pattern = "*.efu"},
    {.german = "Bildtext (*.btx)", .english = "Plottext (*.btx)", .pattern = "*.btx"},
    {.german = "Postdaten (*.pos)", .english = "Postdata (*.pos)", .pattern = "*.pos"},
    {.german = "DemoFile (*.dem)", .english = "DemoFile (*.dem)", .pattern = "*.dem"},
    {.german = "Makro-EwahlSet (*.ewm)", .english = "Macro selection set (*.ewm)", .pattern = "*.ewm"},
    {.german = "DXF-File (*.dxf)", .english = "DXF-File (*.dxf)", .pattern = "*.dxf"},
    {.german = "Lasten (*.lqd)", .english = "Loaddata (*.lqd)", .pattern = "*.lqd"},
    {.german = "Reduktion (*.red)", .english = "Reduction (*.red)", .pattern = "*.red"},
    {.german = "FE-EwahlSet (*.ewf)", .english = "FE selection set (*.ewf)", .pattern = "*.ewf"},
    {.german = "Hilfedatei (*.chm)", .english = "Helpfile (*.chm)", .pattern = "*.chm"},
    // User libraries are shared objects here.
    {.german = "DLL-Datei (*.so)", .english = "DLL file (*.so)", .pattern = "*.so"},
    {.german = "VDAFS-Datei (*.vda)", .english = "VDAFS file (*.vda)", .pattern = "*.vda"},
    {.german = "VD-Datei (*.vd)", .english = "VD file (*.vd)", .pattern = "*.vd"},
};

}  // namespace

int32_t setctltext(Control* ctl, const char* text) {
  if (!ctl) return 0;
  ctl->settext(text ? text : " ");
  return 1;
}

int32_t setctltextifgiven(Control* ctl, const char* text) {
  if (!ctl || !text) return 0;
  ctl->settext(text);
  return 1;
}

int32_t setcaptiontext(platform::Window* wnd, const char* text) {
  if (!wnd || !text) return 0;
  wnd->settext(text);
  return 1;
}

namespace {
const char* markname(platform::NumberField mark);

// The control, when its template marks it as no number: a marked field's text is read by
// the readers of its mark alone; here it is the fault of getctltext.
Control* textfield(Control* ctl) {
  if (!ctl || ctl->numberfield() == platform::NumberField::none) return ctl;
  std::fprintf(stderr, "vornika: dialog template %d marks field %d (\"%s\") as %s, but the program reads it as a text\n",
               ctl->templateid(), ctl->id(), ctl->fieldname().c_str(), markname(ctl->numberfield()));
  std::fflush(stderr);
  std::abort();
}
}  // namespace

std::string getctlstring(Control* ctl, int32_t size) {
  if (!textfield(ctl) || size <= 0) return std::string();
  return textof(ctl, size);
}

int32_t getctltext(Control* ctl, char* buf, int32_t size) {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  if (!textfield(ctl)) return 0;
  const std::string t = textof(ctl, size);
  std::memcpy(buf, t.data(), t.size());
  buf[t.size()] = '\0';
  return static_cast<int32_t>(t.size());
}

namespace {
const char* markname(platform::NumberField mark) {
  switch (mark) {
    case platform::NumberField::integer: return "int";
    case platform::NumberField::integers: return "ints";
    case platform::NumberField::real: return "real";
    case platform::NumberField::reals: return "reals";
    default: return "no number";
  }
}
}  // namespace

Control* checkedfield(Control* ctl, platform::NumberField mark) {
  if (!ctl) return nullptr;
  const platform::NumberField marked = ctl->numberfield();
  if (marked == mark || (marked == platform::NumberField::none && !ctl->typable())) return ctl;
  std::fprintf(stderr,
               "vornika: dialog template %d marks field %d (\"%s\") as %s, but the program reads it as %s\n",
               ctl->templateid(), ctl->id(), ctl->fieldname().c_str(), markname(marked), markname(mark));
  std::fflush(stderr);
  std::abort();
}

std::string getctlnumbers(NumberText field, int32_t size) {
  Control* const ctl = field.control();
  if (!ctl || size <= 0) return std::string();
  std::string text = textof(ctl, size);
  // A list longer than its field is cut behind its last whole number, never within one:
  // what the command reads is what its journal line carries and a replay reads again.
  const std::string& whole = ctl->text();
  const auto separator = [](char c) { return c == ' ' || c == ',' || c == '\t' || c == ';'; };
  if (text.size() < whole.size() && whole.compare(0, text.size(), text) == 0 && !separator(whole[text.size()])) {
    size_t keep = text.size();
    while (keep > 0 && !separator(text[keep - 1])) --keep;
    text.resize(keep);
  }
  return text;
}

int32_t getctlint(IntField field) {
  if (!field) return 0;
  int32_t value = 0;
  return scanint(static_cast<Control*>(field)->text(), value) == NumberScan::ok ? value : 0;
}

float getctlfloat(RealField field) {
  float value = 0;
  return readctlfloat(field, value) ? value : 0;
}

bool readctlfloat(RealField field, float& value) {
  Control* const ctl = field;
  float v = 0;
  if (!ctl || scanfloat(ctl->text(), v) != NumberScan::ok) return false;
  value = v;
  return true;
}

bool finitenumberfields(std::initializer_list<NumberText> fields) {
  for (const NumberText& f : fields)
    if (f.control() != nullptr && !finitefields({}, {f.control()->text()})) return false;
  return true;
}

int32_t setctlint(Control* ctl, int32_t value) {
  if (!ctl) return 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", value);
  ctl->settext(buf);
  return 1;
}

int32_t writectlint(Control* ctl, int32_t value) { return setctlint(ctl, value); }

int32_t setctlfloat(Control* ctl, float value) {
  if (!ctl) return 0;
  char buf[kNumberText] = {};
  formatfloats(buf, kNumberText, &value, 1);
  size_t n = std::strlen(buf);
  while (n > 0 && buf[n - 1] == ' ') buf[--n] = '\0';
  ctl->settext(buf);
  return 1;
}

int32_t getctlints(IntListField field, int32_t* values, int32_t n) {
  if (!field || !values || n <= 0) return 0;
  return parseints(static_cast<Control*>(field)->text().c_str(), values, n);
}

int32_t getctlfloats(RealListField field, float* values, int32_t n) {
  if (!field || !values || n <= 0) return 0;
  for (int32_t i = 0; i < n; ++i) values[i] = 0;
  // parsefloats reports an unreadable token itself (63709, not during playback).
  return parsefloats(static_cast<Control*>(field)->text().c_str(), values, n);
}

namespace {
// A button whose press acts: not Cancel, Close or Help (nor Escape, id 2).
bool actionbutton(const platform::Dialog& dialog, int32_t id) {
  if (id == 2) return false;
  const Control* c = dialog.control(id);
  if (c == nullptr) return id == platform::sheetok || id == platform::sheetapply;
  if (c->kind() != platform::ControlKind::button) return false;
  const std::string label = c->text();
  return label != "Cancel" && label != "Close" && label != "Help";
}
}  // namespace

bool numberfieldsread(const platform::Dialog& dialog) {
  for (const Control* c : dialog.controls()) {
    const platform::NumberField kind = c->numberfield();
    if (kind == platform::NumberField::none || !c->isvisible() || !c->isenabled()) continue;
    const std::string text = c->text();
    NumberList l;
    if (kind == platform::NumberField::integers) {
      l = checkintlist(text);
    } else if (kind == platform::NumberField::reals) {
      l = checkreallist(text);
    } else {
      int32_t i = 0;
      float f = 0;
      const NumberScan s = kind == platform::NumberField::integer ? scanint(text, i) : scanfloat(text, f);
      if (s != NumberScan::blank) l.status = s;
      l.word = trimmednumber(text);
    }
    if (l.status == NumberScan::ok) continue;
    refusefieldnumber(c->fieldname(), l.word, l.status);
    return false;
  }
  return true;
}

void guardnumberfields(platform::Dialog& dialog) {
  platform::DialogCallbacks& cb = dialog.callbacks();
  if (!cb.command) return;
  platform::Dialog* d = &dialog;
  cb.command = [d, forward = std::move(cb.command)](int32_t id) {
    if (actionbutton(*d, id) && !numberfieldsread(*d)) return;
    forward(id);
  };
}

int32_t setctlints(Control* ctl, const int32_t* values, int32_t n) {
  if (!ctl) return 0;
  char buf[kListText] = {};
  if (values && n > 0) formatints(buf, kListText, values, n);
  ctl->settext(buf);
  return 1;
}

int32_t setctlfloats(Control* ctl, const float* values, int32_t n) {
  if (!ctl) return 0;
  char buf[kListText] = {};
  if (values && n > 0) formatfloats(buf, kListText, values, n);
  ctl->settext(buf);
  return 1;
}

int32_t setbuttoncheck(Control* button, int32_t state) {
  if (!button) return 0;
  button->setcheck(state);
  return 1;
}

int32_t setctlcheck(Control* button, int32_t state) { return setbuttoncheck(button, state); }

int32_t getbuttoncheck(Control* button) { return button ? button->check() : 0; }
int32_t getctlcheck(Control* button) { return getbuttoncheck(button); }

int32_t setchecks(Control* const* group, int32_t count, int32_t state) {
  if (!group) return 0;
  for (int32_t i = 0; i < count; ++i)
    if (group[i]) group[i]->setcheck(state);
  return 1;
}

int32_t getradioindex(Control* const* group, int32_t count) {
  if (!group) return -1;
  for (int32_t i = 0; i < count; ++i)
    if (group[i] && group[i]->check()) return i;
  return 0;
}

int32_t enablectl(platform::Window* ctl, int32_t flag) {
  if (!ctl) return 0;
  ctl->enable(flag != 0);
  return 1;
}

int32_t enablectls(Control* const* group, int32_t count, int32_t flag) {
  if (!group) return 0;
  for (int32_t i = 0; i < count; ++i)
    if (group[i]) group[i]->enable(flag != 0);
  return 1;
}

int32_t showwnd(platform::Window* wnd) {
  if (!wnd) return 0;
  wnd->show();
  return 1;
}

int32_t hidewnd(platform::Window* wnd) {
  if (!wnd) return 0;
  wnd->hide();
  return 1;
}

int32_t fillcombo(Control* combo, const char* const* texts, int32_t count) {
  if (!combo) return 0;
  combo->clearitems();
  if (!texts) return 1;
  for (int32_t i = 0; i < count; ++i)
    if (texts[i] && texts[i][0]) combo->additem(texts[i]);
  return 1;
}

void fillcombonumbers(Control* combo, const int32_t* values, int32_t count) {
  if (!combo) return;
  std::vector<std::string> texts;
  std::vector<const char*> pointers;
  if (values)
    for (int32_t i = 0; i < count; ++i) {
      char buf[15];  // 14 characters at most
      std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(values[i]));
      texts.emplace_back(buf);
    }
  for (const std::string& t : texts) pointers.push_back(t.c_str());
  fillcombo(combo, pointers.data(), static_cast<int32_t>(pointers.size()));
}

int32_t filllist(Control* list, const char* const* texts, int32_t count) {
  if (!list) return 0;
  list->clearitems();
  if (!texts || count <= 0) return 1;
  for (int32_t i = 0; i < count; ++i)
    if (texts[i] && texts[i][0]) list->additem(texts[i]);
  return 1;
}

int32_t setlistitems(Control* list, const char* const* texts, int32_t count) {
  return filllist(list, texts, count);
}

int32_t selectallitems(Control* list, int32_t flag) {
  if (!list) return 0;
  for (int32_t i = 0; i < list->itemcount(); ++i) list->setselected(i, flag != 0);
  return 1;
}

int32_t getlistsel(Control* list, int32_t* states, int32_t size) {
  if (!list || !states || size <= 0) return 0;
  for (int32_t i = 0; i < size; ++i) states[i] = 0;
  const int32_t n = std::min(size, list->itemcount());
  for (int32_t i = 0; i < n; ++i) states[i] = list->isselected(i) ? 1 : 0;
  return n;
}

int32_t setlistsel(Control* list, const int32_t* states, int32_t n) {
  if (!list || !states) return 0;
  const int32_t m = std::min(n, list->itemcount());
  for (int32_t i = 0; i < m; ++i) list->setselected(i, states[i] != 0);
  return 1;
}

int32_t setupslider(Control* slider, int32_t low, int32_t high, int32_t ticcount,
                    const int32_t* tics, int32_t page, int32_t position) {
  if (!slider) return 0;
  slider->setrange(low, high);
  slider->clearticks();
  if (tics)
    for (int32_t i = 0; i < ticcount; ++i) slider->addtick(tics[i]);
  slider->setposition(position);
  slider->setpagesize(page);
  return 1;
}

int32_t getsliderpos(Control* slider) { return slider ? slider->position() : 0; }

int32_t setsliderpos(Control* slider, int32_t position) {
  if (!slider) return 0;
  slider->setposition(position);
  return 1;
}

void desktopsize(int32_t size[2]) {
  if (!size) return;
  int32_t w = 0, h = 0;
  platform::desktopsize(w, h);
  size[0] = w;
  size[1] = h - 30;
  screensizememo[0] = size[0];
  screensizememo[1] = size[1];
}

void readwindowrect(platform::Window* wnd, int32_t rect[4]) {
  if (!wnd || !rect) return;
  wnd->getrect(rect);
}

void movewindowto(platform::Window* wnd, const int32_t rect[4]) {
  if (!wnd || !rect) return;
  wnd->moveto(rect[0], rect[1]);
}

int32_t waitcursor(int32_t flag) {
  const int32_t previous = platform::waitcursorshown() ? 1 : 0;
  if (flag) {
    waitcursorremembered = 1;
    platform::setwaitcursor(true);
  } else if (waitcursorremembered) {
    platform::setwaitcursor(false);
  }
  return previous;
}

int32_t modalloop(int32_t* flag) { return platform::modalloop(flag); }
int32_t waitwhilenegative(int32_t* flag) { return platform::waitwhilenegative(flag); }

int32_t drainmessages() {
  platform::drainmessages();
  return 1;
}

std::vector<std::pair<std::string, std::string>> filedialogfilters(int32_t filter, int32_t language) {
  if (filter < 0 || filter > 17) filter = 0;
  const bool english = language != 0;
  std::vector<std::pair<std::string, std::string>> list;
  const Row& r = rows[filter];
  list.emplace_back(english ? r.english : r.german, r.pattern);
  if (filter == 1) list.emplace_back(english ? "Elements (*.me)" : "Elemente (*.me)", "*.me");
  if (filter == 2) list.emplace_back(english ? "Elements (*.fe)" : "Elemente (*.fe)", "*.fe");
  if (filter >= 1 && filter <= 13) {
    list.emplace_back(english ? rows[0].english : rows[0].german, "*.*");
  }
  return list;
}

int32_t filedialog(char* path, int32_t mode, int32_t filter, int32_t size) {
  if (!path || size <= 0) return 0;
  path[0] = '\0';
  const platform::FileDialogMode m = mode == 0   ? platform::FileDialogMode::open
                                     : mode == 1 ? platform::FileDialogMode::saveprompt
                                                 : platform::FileDialogMode::save;
  std::string chosen;
  if (!platform::filedialog(m, filedialogfilters(filter, languageflag), chosen)) return 0;
  // A path that does not fit is refused rather than cut into another file's name.
  if (chosen.empty() || static_cast<int32_t>(chosen.size()) > size - 1) return 0;
  std::memcpy(path, chosen.data(), chosen.size());
  path[chosen.size()] = '\0';
  return static_cast<int32_t>(chosen.size());
}

int32_t shortfilename(const char* name, int32_t width, char* out, int32_t size) {
  if (out == nullptr || size < 1) return 0;
  out[0] = '\0';
  if (name == nullptr || name[0] == '\0') return 0;
  // Names are handled up to 199 characters, as the fields that show them are short.
  std::string text(name, strnlen(name, 199));
  auto isseparator = [](char ch) { return ch == '\\' || ch == '/'; };
  if (width > 0) {
    // Only a point after the last separator starts an extension.
    const std::size_t dot = text.find_last_of('.');
    const std::size_t sep = text.find_last_of("\\/");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep) &&
        text.size() - dot <= 4) {
      text.erase(dot);
    }
  }
  const std::size_t limit = static_cast<std::size_t>(std::abs(static_cast<int64_t>(width)));
  if (text.size() > limit) {
    for (std::size_t k = text.size() - limit; k < text.size(); ++k) {
      if (isseparator(text[k])) {
        text = ".." + text.substr(k);
        break;
      }
    }
  }
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int32_t>(n);
}

int32_t showfilename(const char* name, platform::Control* control, int32_t width) {
  char shown[204];
  const int32_t len = shortfilename(name, width, shown, sizeof shown);
  if (len == 0) return 0;
  setctltextifgiven(control, shown);
  return len;
}

int32_t getcoorsysfield(IntField field) { return getctlint(field); }
