/*
 * Connects the result store to the user: files are read into it and written from it, a node vector
 * set is turned into a scalar set, and the stored sets are listed. A button handler and a replayed
 * journal line meet in the same private do... functions; the handler takes its input from the
 * controls, run() from the line. After an action that may change the store, the fields computed
 * from it are released and the proposed IDs and the count are shown anew. runmode separates the
 * two paths: the handlers return at once unless it is 0, and run() sets it back to 0 when a line
 * is finished.
 */
#include "cpprout/post/postdata.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/textwindow.h"
#include "cpprout/framework/waitcursor.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/state.h"
#include "cpprout/post/nodenormals.h"
#include "cpprout/post/posfile.h"
#include "cpprout/post/postmessages.h"
#include "cpprout/post/postrelease.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/resultfile.h"
#include "cpprout/post/state.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kPostdataCode = 43;
// Names the dialog and also the help page, so both have to keep the same number.
constexpr int32_t kTemplate = 225;
// Used when opening and when saving, so both file dialogs offer the same kind of file.
constexpr int32_t kPosFilter = 7;

// The first vector data set of a load-case ID; -1 when none.
int32_t vectorset(int32_t caseid) {
  // Searches in store order and returns an index, which holds only until the store is changed;
  // callers look it up again after a call that may delete a set.
  for (int32_t s = 0; s < poststore.setcount(); ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    if (set.vectorflag != 0 && set.loadcase == caseid) return s;
  }
  return -1;
}
}  // namespace

// The component, the source and the new ID are checked in this order before anything is changed.
// The first step that may remove a set is checkcaseid with overwrite, so a refusal before it
// leaves the store as it was. An ID already taken is returned as exists without a message here,
// because the caller has to ask the user first.
ConvertResult vectortoscalar(int32_t source, int32_t newid, int32_t component, bool overwrite, int32_t* index) {
  if (component < 0 || component > 4) {
    msgid(63651);
    return ConvertResult::badcomponent;
  }
  if (vectorset(source) < 0) {
    msgid(63476);
    return ConvertResult::notstored;
  }
  // A vector set may also be element-based or carry several vectors per entry; the loops below
  // read exactly three values per node, which kind 1 provides.
  if (poststore.sets[static_cast<size_t>(vectorset(source))].kind != 1) {
    msgid(63477);
    return ConvertResult::notnodevector;
  }
  // nextcaseid gives 0 when no ID is left, so 0 cannot be taken as an ID and ends the conversion
  // here.
  if (newid == 0) {
    newid = nextcaseid();
    if (newid == 0) {
      msgid(65054);
      return ConvertResult::noid;
    }
  } else if (newid == source) {
    // Replacing the source by its own conversion would delete what is to be read.
    msgid(64992);
    return ConvertResult::sameid;
  } else if (checkcaseid(newid, overwrite) != 0) {
    return ConvertResult::exists;
  }
  // The overwrite may have moved the source: it is looked up again.
  const int32_t from = vectorset(source);
  // The title is copied because adding a set can make the vector of sets grow and move its
  // elements, which would leave a reference to the old name dangling.
  const std::string title = poststore.sets[static_cast<size_t>(from)].name;
  const int32_t to = post_add_case(0, 1, newid, title, 0);
  if (to < 0) return ConvertResult::notstored;
  // Both references are taken after post_add_case for the same reason: one taken earlier could
  // point into storage the vector has given up. Only the index from is carried across the call.
  const ResultSet& src = poststore.sets[static_cast<size_t>(from)];
  ResultSet& dst = poststore.sets[static_cast<size_t>(to)];
  const int32_t nodes = poststore.nodecount;
  std::vector<float> normal;
  if (component == 4) {
    normal.assign(static_cast<size_t>(nodes) + 1, 0.0f);
    // Packs the vectors as normalcomponent expects them: three floats per node with node 0 unused,
    // so component c of node j is at 3 * j + c. The y value of node 2, for example, is at index 7.
    std::vector<float> vectors(3 * (static_cast<size_t>(nodes) + 1), 0.0f);
    for (int32_t j = 1; j <= nodes; ++j)
      for (int32_t c = 0; c < 3; ++c) vectors[3 * static_cast<size_t>(j) + c] = src.value(j, c);
    normalcomponent(vectors.data(), normal.data());
  }
  // The first node sets both limits, since starting from 0 would give a wrong minimum for values
  // that are all positive. Values 5, 3, 8 give lo 5, 3, 3 and hi 5, 5, 8. With no nodes both stay
  // 0.
  float lo = 0, hi = 0;
  for (int32_t j = 1; j <= nodes; ++j) {
    const float x = src.value(j, 0), y = src.value(j, 1), z = src.value(j, 2);
    float v = 0;
    switch (component) {
      case 0: v = std::sqrt(x * x + y * y + z * z); break;
      case 1: v = x; break;
      case 2: v = y; break;
      case 3: v = z; break;
      case 4: v = normal[static_cast<size_t>(j)]; break;
      default: break;
    }
    dst.values[static_cast<size_t>(j)] = v;
    if (j == 1 || v < lo) lo = v;
    if (j == 1 || v > hi) hi = v;
  }
  // The scalar exists at the same nodes as the vector, so the flags are taken over; the resize
  // keeps one flag for each node plus the unused entry 0.
  dst.present = src.present;
  dst.present.resize(static_cast<size_t>(nodes) + 1, 0);
  dst.range[0] = lo;
  dst.range[1] = hi;
  if (index) *index = to;
  return ConvertResult::ok;
}

// vectors must hold 3 * (store node count + 1) floats and scalars store node count + 1. The result
// is zeroed first, so the early return without element rows still leaves defined values.
void normalcomponent(const float* vectors, float* scalars) {
  StructureContainer& fe = festruct;
  const int32_t nodes = poststore.nodecount;
  for (int32_t j = 0; j <= nodes; ++j) scalars[j] = 0;
  if (!fe.hasrows() || fe.elemcount < 1) return;
  // surfacenodenormals is told to obey the element flags, so all elements are selected first;
  // otherwise hidden elements would be missing from the normals. The earlier selection is not
  // kept, and a caller that needs it must save it.
  fe.elemselect.resize(static_cast<size_t>(fe.elemcount) + 1, 0);
  for (int32_t e = 1; e <= fe.elemcount; ++e) fe.elemselect[static_cast<size_t>(e)] = 1;
  // The store keeps its own node count, which may differ from that of the FE structure. With 100
  // nodes in the store and 80 in the structure, nodes 81 to 100 keep the 0 set above and the
  // normals are not read past their end.
  const int32_t count = std::min(nodes, fe.nodecount);
  // Sized by the FE node count, not the store's, because that is the count passed on in args.
  std::vector<float> normals(3 * (static_cast<size_t>(fe.nodecount) + 1), 0.0f);
  std::vector<int32_t> marks(static_cast<size_t>(fe.nodecount) + 1, 0);
  SurfaceNodeNormals args;
  args.coords = fe.coords.data();
  args.nodecount = fe.nodecount;
  args.rows = fe.rowblock.data();
  args.rowwidth = fe.rowwidth;
  args.elemcount = fe.elemcount;
  args.elemflags = fe.elemselect.data();
  args.useelemflags = 1;
  args.normals = normals.data();
  args.marks = marks.data();
  surfacenodenormals(args);
  for (int32_t j = 1; j <= count; ++j) {
    const float* nv = normals.data() + 3 * static_cast<size_t>(j);
    const float* v = vectors + 3 * static_cast<size_t>(j);
    // A signed projection: normal (0, 0, 1) and vector (3, 4, -5) give -5, so a vector against the
    // normal comes out negative.
    scalars[j] = nv[0] * v[0] + nv[1] * v[1] + nv[2] * v[2];
  }
}

std::string resultinfotext() {
  std::string text;
  char buf[300];
  for (const ResultSet& s : poststore.sets) {
    std::snprintf(buf, sizeof buf, loadtext(63515).c_str(), s.loadcase, s.kind);
    text += buf;
    int32_t kindtext = 0;
    switch (s.kind) {
      case 0: kindtext = 63446; break;
      case 1: kindtext = 63447; break;
      case 2: kindtext = 63448; break;
      case 3: kindtext = 63449; break;
      case 4: kindtext = 63450; break;
      case 5: kindtext = 63451; break;
      case 7: kindtext = 63453; break;
      case 20: kindtext = 63616; break;
      case 21: kindtext = 63617; break;
      case 22: kindtext = 63618; break;
      default: break;
    }
    if (kindtext != 0) {
      const std::string t = loadtext(kindtext);
      if (!t.empty() && t[0] == '%') {
        // A text that begins with a percent sign is a format taking one number. For kinds above 20
        // that is the number of vectors, so 12 values per entry are listed as 4; the other kinds
        // pass the value count itself.
        std::snprintf(buf, sizeof buf, t.c_str(), s.kind > 20 ? s.valuecount / 3 : s.valuecount);
        text += buf;
      } else {
        text += t;
      }
    }
    if (s.kind < 20) {
      float lo = 0, hi = 0;
      // The index is worked out from the address of s, so the loop variable has to stay a
      // reference into poststore.sets; a copy would give a meaningless index.
      resultminmax(static_cast<int32_t>(&s - poststore.sets.data()), lo, hi);
      std::snprintf(buf, sizeof buf, "\r\ns-min = %12.4f  s-max = %12.4f\r\n\r\n", static_cast<double>(lo),
                    static_cast<double>(hi));
      text += buf;
    } else if (s.kind <= 22) {
      text += "\r\n\r\n";
    } else {
      text += "\r\n";
    }
  }
  return text;
}

void showresultinfo() {
  char header[120];
  std::snprintf(header, sizeof header, loadtext(63514).c_str(), poststore.setcount());
  // An empty store is listed as a single blank, so the window is not handed an empty text.
  const std::string text = poststore.setcount() == 0 ? std::string(" ") : resultinfotext();
  showtextwindow(loadtext(63490).c_str(), header, text.c_str());
}

// --- The command object ---------------------------------------------------------------------

CmdPostdata::~CmdPostdata() = default;

// Does nothing during a replay, where the fields hold the line's values and must not be
// overwritten from the dialog.
void CmdPostdata::readcontrols() {
  if (runmode != 0) return;
  // The -1 keeps the loop running until the first checked button is found; with none checked the
  // length (0) is used.
  component = -1;
  for (int32_t k = 0; k < 5 && component < 0; ++k)
    if (getctlcheck(componentradios[k])) component = k;
  if (component < 0) component = 0;
  readid = getctlint(readidedit);
  sourceid = getctlint(sourceidedit);
  newid = getctlint(newidedit);
}

void CmdPostdata::writecontrols() {
  setchecks(componentradios, 5, 0);
  // A component of -1, as setdefaults leaves it, shows no button checked.
  if (component >= 0 && component < 5) setctlcheck(componentradios[component], 1);
  setctlint(readidedit, readid);
  setctlint(sourceidedit, sourceid);
  setctlint(newidedit, newid);
}

void CmdPostdata::setdefaults() {
  readid = nextcaseid();
  component = -1;
  sourceid = newid = 0;
  showcount();
}

// Changes the edit fields but not readid and newid; those take the proposed IDs when readcontrols
// runs for the next button.
void CmdPostdata::setcaseids() {
  const int32_t next = nextcaseid();
  setctlint(readidedit, next);
  setctlint(newidedit, next);
}

void CmdPostdata::showcount() { setctlint(counttext, poststore.setcount()); }

// Fields computed from the previous sets must not outlast them, so this follows a change of the
// store. The handlers call it after a failed action too.
void CmdPostdata::releasevalues() {
  freescalarvalues();
  freevectorvalues();
}

bool CmdPostdata::doreadascii(const std::string& path) {
  // The first attempt does not overwrite, so an ID already stored comes back as exists and the
  // user can be asked. The second attempt replaces r, so the hints noted below are those of the
  // last reading alone.
  ResultFileRead r = readresultfile(path, readid, false);
  if (r.result == FileResult::exists) {
    if (confirmed(63445)) {
      r = readresultfile(path, readid, true);
    } else {
      msgid(63468);
      return false;
    }
  }
  // What the reading left out or did not reach (a file refused may say so before why).
  for (const std::string& h : r.hints) noterunhint(h);
  if (r.result != FileResult::ok) {
    // No FE elements: nothing happens, as the store cannot be made.
    if (!r.message.empty()) noterunfailure(r.message);
    return false;
  }
  return true;
}

bool CmdPostdata::doreadpos(const std::string& path) {
  std::string shown;
  // The reading releases the data before it knows the file whole: a file it does not read
  // gets them back, so that it changes nothing.
  KeptPostData kept = keeppostdata();
  const FileCount r = post_read_pos(path, &shown);
  // Any result but ok brings the old data back, including those after post_read_pos has already
  // made a new, empty store, as when the node IDs differ.
  if (r.result != FileResult::ok) restorepostdata(std::move(kept));
  if (r.result != FileResult::ok && !shown.empty()) noterunfailure(shown);
  return r.result == FileResult::ok;
}

bool CmdPostdata::dosavepos(std::string& path) {
  std::string shown;
  const FileResult r = post_write_pos(path, &shown);
  // post_write_pos returns empty before it sets any text, so the message has to be fetched here.
  if (r == FileResult::empty) {
    shown = shownmessage(63438);
    noterunfailure(shown);
    return false;
  }
  if (r != FileResult::ok) noterunfailure(shown);
  return r == FileResult::ok;
}

bool CmdPostdata::doconvert() {
  // newid is passed by value, so a 0 stays 0 in the field even though the new set received a real
  // ID.
  ConvertResult r = vectortoscalar(sourceid, newid, component, false);
  if (r == ConvertResult::exists) {
    if (confirmed(63445)) {
      r = vectortoscalar(sourceid, newid, component, true);
    } else {
      msgid(63468);
      return false;
    }
  }
  // vectortoscalar has given its own message for most refusals; here the text is also noted as the
  // failure of the run. exists has no text of its own and just returns false.
  switch (r) {
    case ConvertResult::ok: return true;
    case ConvertResult::notstored: noterunfailure(loadtext(63476)); break;
    case ConvertResult::notnodevector: noterunfailure(loadtext(63477)); break;
    case ConvertResult::sameid: noterunfailure(loadtext(64992)); break;
    case ConvertResult::badcomponent: noterunfailure(loadtext(63651)); break;
    case ConvertResult::noid: noterunfailure(loadtext(65054)); break;
    case ConvertResult::exists: break;
  }
  return false;
}

void CmdPostdata::readascii() {
  if (runmode != 0) return;
  readcontrols();
  char path[1024] = {};
  if (filedialog(path, 0, 0, sizeof path) == 0) return;
  waitcursor(1);
  const bool done = doreadascii(path);
  waitcursor(0);
  // A line is written only after a successful reading, so a cancelled or refused one is not
  // repeated on replay.
  if (done && journalstate == JournalState::recording)
    writejournalline(kPostdataCode, (JournalFields("$l _1 ") << readid << "_2 ").name(path));
  showcount();
  setcaseids();
  releasevalues();
}

void CmdPostdata::newcaseid() {
  if (runmode != 0) return;
  const int32_t next = nextcaseid();
  if (next == 0) msgid(65054);
  setctlint(readidedit, next);
}

void CmdPostdata::readpos() {
  if (runmode != 0) return;
  char path[1024] = {};
  if (filedialog(path, 0, kPosFilter, sizeof path) == 0) return;
  const bool done = doreadpos(path);
  if (done && journalstate == JournalState::recording) writejournalline(kPostdataCode, JournalFields("$b _2 ").name(path));
  setcaseids();
  showcount();
  releasevalues();
}

void CmdPostdata::savepos() {
  if (runmode != 0) return;
  // The file gets the extension ".pos": an older file of that name is replaced only with the
  // user's leave (the dialog asked about another name).
  std::string path = saveask.choose(kPosFilter, [](const std::string& p) { return withextension(p, ".pos"); });
  // The question about replacing is put for the name already ending in ".pos", which is the file
  // that will be written.
  if (path.empty() || !saveask.mayreplace(path)) return;
  // dosavepos changes path to its ".pos" form, so the journal names the file actually written.
  if (dosavepos(path) && journalstate == JournalState::recording) writejournalline(kPostdataCode, JournalFields("$s _2 ").name(path));
}

void CmdPostdata::deleteall() {
  if (runmode != 0) return;
  freepoststore();
  if (journalstate == JournalState::recording) writejournalline(kPostdataCode, "$f ");
  showcount();
  setcaseids();
  releasevalues();
}

void CmdPostdata::convert() {
  if (runmode != 0) return;
  readcontrols();
  const bool done = doconvert();
  if (done && journalstate == JournalState::recording) {
    // The new ID is recorded as entered. With 0 entered and 7 the largest stored ID, the set gets
    // 8 but the line keeps 0, and a replay takes the next ID of the store it meets.
    writejournalline(kPostdataCode, JournalFields("$v _1 ") << sourceid << newid << component);
  }
  setcaseids();
  showcount();
  releasevalues();
}

void CmdPostdata::information() {
  if (runmode != 0) return;
  showresultinfo();
}

void CmdPostdata::command(int32_t id) {
  switch (id) {
    case 1539: readascii(); break;
    case 1540: newcaseid(); break;
    case 1541: readpos(); break;
    case 1536: savepos(); break;
    case 1057: deleteall(); break;
    case 1604: convert(); break;
    case 1017: information(); break;
    case 1797: showhelp(kTemplate); break;
    case 2: close(); break;
    default: break;
  }
}

// Without a line, the dialog is opened with its defaults and the work is left to the buttons. With
// a line, the action is carried out here, and the dialog appears only if show is set.
int32_t CmdPostdata::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  runmode = commandrunmode(line, show);
  // Resets both IDs, the source and the component, so nothing from an earlier call carries over
  // into this one.
  setdefaults();
  if (line == nullptr) return 1;
  beginreplay("Postdaten: Postprozessingdaten laden bzw sichern", "PostData: Load/save postprocessing data", show,
              dialog.get());
  // The line is read whole before anything changes: each action's line holds the groups
  // its writer gives it ("$l": the read ID and the file, "$b" and "$s": the file, "$v":
  // source, new ID and component, "$f": none), and one that does not read, or holds a
  // group or a value more or less, leaves the store as it was.
  JournalRecord r(line);
  const char action = r.action();
  // The line is read into locals that start from the defaults; the members take them over only
  // once r.read() has accepted the whole line.
  int32_t read = readid, source = sourceid, target = newid, which = component;
  std::string path;
  if (action == 'l') r.group(1).values(read).field("load case ID");
  if (action == 'v') r.group(1).values(source, target, which).field("source ID, new ID, component").required();
  if (action == 'l' || action == 'b' || action == 's') r.group(2).name(path);
  if (!r.read()) {
    close();
    runmode = 0;
    return 1;
  }
  readid = read;
  sourceid = source;
  newid = target;
  component = which;
  switch (action) {
    case 'l':
      if (path.empty()) reportfailure(64903, line);
      else doreadascii(path);
      break;
    case 'b':
      if (path.empty()) reportfailure(64903, line);
      else doreadpos(path);
      break;
    case 'f': freepoststore(); break;
    case 'v': doconvert(); break;
    case 's':
      if (path.empty()) reportfailure(64903, line);
      else dosavepos(path);
      break;
    default: break;
  }
  // The computed fields follow the store, as after the buttons.
  releasevalues();
  setcaseids();
  showcount();
  // Comes after setcaseids, which has just put the next free ID into two of the edit fields; the
  // dialog thus ends up showing the values of the line.
  if (show) writecontrols();
  close();
  // Must be reset on each way out after a replay, or the buttons would go on returning without
  // doing anything.
  runmode = 0;
  return 1;
}

void CmdPostdata::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), runmode, 1);
}

int32_t postdata(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(postdatacmd);
  return postdatacmd->run(line, show);
}
