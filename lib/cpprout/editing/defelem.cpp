/*
 * Adds elements to a structure from a node list that is typed, picked in the picture or read from
 * a journal line; all three end in apply. startcount, the element count noted by init, divides
 * older elements from new ones: undo goes back no further than this, and drawnewelements draws
 * only the rows above it. While the loop in selectnodes runs, picking is set and stillpicking
 * turns the other actions away. putaway ends the work by removing the temporary drawing and, where
 * needed, plotting the structure again.
 */
#include "cpprout/editing/defelem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/defineelement.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/idassignment.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/state.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kDefelemCode = 1;
constexpr int32_t kTemplate = 204;
constexpr int32_t kHelpId = 204;
constexpr int32_t kMaxPicks = 50;  // most nodes one pick takes
}  // namespace

CmdDefelem::CmdDefelem() = default;
CmdDefelem::~CmdDefelem() = default;

int32_t defelem(const char* line, int32_t show) { return ensurecommand(defelemcmd)->run(line, show); }

int32_t CmdDefelem::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    // Has to be noted before the next call creates the dialog, so that the list is filled once and
    // not at each showing.
    const bool fresh = !dialog;
    showcommanddialog(dialog, kTemplate, *this);
    if (fresh && typecombo != nullptr) {
      // The list of the template gives way to the definable types in table order.
      int32_t codes[kDefinableSlots];
      // Table slots with type 0 are empty and skipped, which leaves the codes without gaps.
      int32_t n = 0;
      for (const DefinableType& d : definabletypes)
        if (d.type != 0) codes[n++] = d.type;
      fillcombonumbers(typecombo, codes, n);
    }
    if (line == nullptr && dialog) dialogrunning = 1;
  }
  runmode = commandrunmode(line, show);
  init();
  if (line == nullptr) return 1;
  beginreplay("Element definieren: Grafische Elementdefinition",
              "ElementDefinition: define new elements graphically", show, dialogwindow());
  JournalRecord r(line);
  if (r.action() == 'u') {
    replayundo(r);
    runmode = 0;
    return 1;
  }
  int32_t values[4] = {};
  std::string text;
  // The order is ID, type, mechtype and group, the same as apply writes.
  r.group(1).values(values[0], values[1], values[2], values[3]).required();
  r.group(2).list(text, kNodeTextSize - 1, true).field("Nodes").required();
  if (!r.read()) {
    // refused as it was read
  } else if (r.action() != 0 || text.empty()) {
    refuseunreadable(line);
  } else {
    elementid = values[0];
    type = values[1];
    mechtype = values[2];
    group = values[3];
    nodetext = text;
    if (show) writecontrols();
    // Pick mode passes the picking lock. As runmode is not 0, neither branch after the definition
    // moves the fields on to a next element.
    apply(true);
  }
  runmode = 0;
  return 1;
}

// Also called by deleteelements, after which the elements made so far count as old and Undo no
// longer reaches them. structtype has to be set first, since newelement looks up the structure by
// it.
void CmdDefelem::init() {
  structtype = currenttype();
  StructureContainer& s = structbytype(structtype);
  startcount = s.hasrows() ? s.elemcount : 0;
  newelement();
  group = nextattributeid(s, 1);
  mechtype = nextattributeid(s, 2);
  writectlint(nodecountlabel, selectallnodes(structtype));
  writecontrols();
  enablectl(undobutton, s.hasrows() && s.elemcount > startcount ? 1 : 0);
}

void CmdDefelem::writecontrols() {
  setctlint(idedit, elementid);
  setctlint(groupedit, group);
  setctlint(mechedit, mechtype);
  setctlint(typecombo, type);
  setctltext(nodeedit, nodetext.c_str());
}

void CmdDefelem::readcontrols() {
  nodetext = getctlnumbers(nodeedit, kNodeTextSize);
  type = getctlint(typecombo);
  // Type 40 stands in when the list gives no type.
  if (type < 1) type = 40;
  elementid = getctlint(idedit);
  group = getctlint(groupedit);
  mechtype = getctlint(mechedit);
}

// Besides answering, it shows the warning, so a caller simply returns on true.
bool CmdDefelem::stillpicking() {
  if (picking == 0) return false;
  warnid(63561);
  return true;
}

void CmdDefelem::newelement() {
  elementid = firstnewelementid(structbytype(structtype), 1);
  nodetext.assign(1, ' ');
  setctlint(idedit, elementid);
  setctltext(nodeedit, nodetext.c_str());
}

// The field is set along with the member because an interactive apply reads the fields back and
// would otherwise lose the new value.
void CmdDefelem::nextid(int32_t id) {
  const StructureContainer& s = structbytype(structtype);
  switch (id) {
    case 1638:
      elementid = firstnewelementid(s, 1);
      setctlint(idedit, elementid);
      break;
    case 1683:
      group = nextattributeid(s, 1);
      setctlint(groupedit, group);
      break;
    case 1685:
      mechtype = nextattributeid(s, 2);
      setctlint(mechedit, mechtype);
      break;
    default: break;
  }
}

// pickmode is true for the pick loop and for a replayed line, and lets them past the picking lock.
// After a typed Apply the node field is emptied for the next element; after a pick only the ID
// moves on, since the loop writes the next nodes itself.
void CmdDefelem::apply(bool pickmode) {
  if (!pickmode && stillpicking()) return;
  // The fields are the source here, so selectnodes must put the picked nodes into the node field
  // before it calls.
  if (runmode == 0) readcontrols();
  if (elementid < 1) {
    refuse(65012, elementid);
    return;
  }
  StructureContainer& s = structbytype(structtype);
  DefineElement a;
  a.structtype = structtype;
  // Points into nodetext, which must not change until defineelement has returned.
  a.text = nodetext.c_str();
  a.type = type;
  a.id = elementid;
  a.group = group;
  a.mechtype = mechtype;
  // A replayed line overwrites without asking.
  a.replace = findelementid(structtype, elementid) > 0 && (runmode != 0 || confirmed(63429));
  // If the question was answered with no, the existing ID arrives here with replace false, and
  // defineelement decides. Both failure results return before the journal line, so only completed
  // definitions are recorded.
  const int32_t result = defineelement(a);
  if (result == kDefineRefused) return;
  if (result == kDefineError) {
    if (a.message != 0) noterunfailure(messagetextf(a.message, a.messagevalue));
    return;
  }
  if (journalstate == JournalState::recording) {
    JournalFields fields("_1 ");
    fields << elementid << type << mechtype << group << "_2 ";
    writejournalline(kDefelemCode, fields.list(intlist(nodetext)));
  }
  // Goes by the count, not by success: a definition that leaves the count at startcount gives Undo
  // nothing to take back.
  enablectl(undobutton, s.elemcount > startcount ? 1 : 0);
  drawnewelements();
  if (runmode == 0 && !pickmode) {
    newelement();
  } else if (pickmode && runmode == 0) {
    elementid = firstnewelementid(s, 1);
    setctlint(idedit, elementid);
  }
  msgid(63423);
}

// Defines one element per turn of its loop until a pick returns no nodes. It starts only when the
// current structure is the plotted one, since the nodes are picked in that picture.
void CmdDefelem::selectnodes() {
  if (runmode != 0 || stillpicking()) return;
  if (currentstructtype != plotparams.structtype) {
    msgid(63524);
    return;
  }
  structtype = currenttype();
  setctltext(nodeedit, " ");
  type = getctlint(typecombo);
  if (type < 1) type = 40;
  const DefinableType* d = finddefinable(type);
  if (d == nullptr) {
    msgidf(63422, static_cast<int>(type));
    return;
  }
  // Stays off while nodes are picked; the end of the loop or nodelistchanged switches it on again.
  enablectl(applybutton, 0);
  StructureContainer& s = structbytype(structtype);
  if (!s.hasrows()) return;
  // The nodes of point elements are always offered.
  int32_t* flags = nodeflags(s);
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t* r = s.row(i);
    // Word 4 is the first node of a row. It is tested against the node count before it serves as
    // an index into the flags.
    if (r[1] == 1 && r[4] >= 1 && r[4] <= s.nodecount) flags[r[4]] = 1;
  }
  const bool polygon = type == 105 || type == 400;
  msgidf(63421, static_cast<int>(d->entries));
  for (;;) {
    picking = 1;
    // Set only for the duration of picknodes and cleared right after it, so that no later pick
    // sees it.
    pickextrapoint = polygon ? 1 : 0;
    enablectl(undobutton, 0);
    int32_t picked[kMaxPicks] = {};
    // Takes at most the number of entries of the type and never more than picked can hold: 60
    // entries would be cut to 50.
    const int32_t got = pickedcount(picknodes(structtype, picked, std::min(d->entries, kMaxPicks), nodeflags(s)));
    pickextrapoint = 0;
    enablectl(undobutton, s.elemcount > startcount ? 1 : 0);
    if (got <= 0) {
      picking = 0;
      nodetext.clear();
      setctltext(nodeedit, "");
      enablectl(applybutton, 1);
      return;
    }
    std::string text;
    for (int32_t k = 0; k < got; ++k) text += std::to_string(picked[k]) + " ";
    setctltext(nodeedit, text.c_str());
    // Types whose last digit is above 2 are applied with any number of nodes, the others need at
    // least d->corners. Type 105 ends in 5 and passes; type 40 ends in 0, so too few nodes bring
    // only the message and the next pick.
    if (type % 10 > 2 || got >= d->corners) apply(true);
    else msgid(63427);
  }
}

// With startcount 10 and 12 elements it works twice and then returns without effect.
void CmdDefelem::undo() {
  if (runmode != 0) return;
  StructureContainer& s = structbytype(structtype);
  if (!s.hasrows() || s.elemcount <= startcount) return;
  // The ID is read before the count drops, because afterwards the last row is a different one.
  const int32_t dropped = s.row(s.elemcount)[0];
  s.elemcount -= 1;
  if (journalstate == JournalState::recording) {
    writejournalline(kDefelemCode, JournalFields("$u _1 ") << dropped);
  }
  newelement();
  enablectl(undobutton, s.elemcount > startcount ? 1 : 0);
  // The temporary drawing still shows the dropped element, so it is removed and the remaining new
  // elements are drawn afresh.
  deletelistsprefix("eltemp", 1, 1);
  if (s.elemcount > startcount) drawnewelements();
}

// startcount cannot serve as the limit here: run has just called init, which set it to the present
// count. The recorded ID is compared with that of the last row instead.
void CmdDefelem::replayundo(JournalRecord& r) {
  const char* line = r.line();
  StructureContainer& s = structbytype(structtype);
  int32_t id = 0;
  r.group(1).values(id).field("element ID").required();
  if (!r.read()) return;
  // The element to take back is the last one, as the recorded Undo found it.
  if (!s.hasrows() || s.elemcount <= 0 || s.row(s.elemcount)[0] != id) {
    refusenothingtoundo(line);
    return;
  }
  s.elemcount -= 1;
  deletelistsprefix("eltemp", 1, 1);
}

void CmdDefelem::showexisting() {
  if (runmode != 0 || stillpicking()) return;
  StructureContainer& s = structbytype(structtype);
  if (!s.hasrows() || s.elemcount <= 0) return;
  std::vector<int32_t> flags(static_cast<size_t>(s.elemcount) + 1, 0);
  if (pickedcount(pickelements(s, flags.data(), 3)) <= 0) return;
  // Flags are indexed by row from 1. If several elements were picked, the one in the lowest row is
  // shown.
  const auto it = std::find_if(flags.begin() + 1, flags.end(), [](int32_t f) { return f > 0; });
  if (it == flags.end()) return;
  const int32_t* r = s.row(static_cast<int32_t>(it - flags.begin()));
  elementid = r[0];
  type = r[1];
  mechtype = r[2];
  group = r[3];
  // Only zeros at the end are dropped: node words 5 7 0 9 0 0 give "5 7 0 9 ", so a gap keeps its
  // position.
  int32_t last = s.rowwidth - 1;
  while (last >= 4 && r[last] == 0) --last;
  nodetext.clear();
  for (int32_t w = 4; w <= last; ++w) nodetext += std::to_string(r[w]) + " ";
  writecontrols();
}

void CmdDefelem::deleteelements() {
  if (runmode != 0 || stillpicking()) return;
  putaway();
  deleteelemnested(dialog.get());
  // Has to follow the deletion, so that startcount and the proposed ID fit the elements that
  // remain.
  init();
}

void CmdDefelem::nodeselection(int32_t id) {
  if (runmode != 0 || stillpicking()) return;
  int32_t n = 0;
  if (id == 1022) n = selectallnodes(structtype);
  else if (id >= 1381 && id <= 1383) n = recallnodeselection(structtype, id - 1380);
  else if (id == 1174) n = asknodeselection(dialog.get(), structtype);
  else return;
  writectlint(nodecountlabel, n);
}

void CmdDefelem::nodelistchanged() { enablectl(applybutton, 1); }

void CmdDefelem::help() { showhelp(kHelpId); }

void CmdDefelem::close() {
  if (runmode != 0 || stillpicking()) return;
  putaway();
}

void CmdDefelem::putaway() {
  deletelistsprefix("eltemp", 1, 0);
  deletelists("m_temp", 1, 0);
  if (dialog) dialog->hide();
  dialogrunning = 0;
  // The new elements join the plotted structure.
  StructureContainer& s = structbytype(structtype);
  if (!s.hasrows()) return;
  // Plots again only if this structure is the one in the picture and now has more elements than
  // were plotted.
  if (s.elemcount > plotparams.elemcount && !plotparams.plotted.empty() && plotparams.structtype == structtype)
    reselectandplot(structtype, 0);
}

void CmdDefelem::drawnewelements() {
  // The highlight colour is the picture's only: the elements keep their own colour, so that
  // a saved file does not depend on whether the dialog was still open.
  StructureContainer& s = structbytype(structtype);
  // Elements deleted meanwhile by another command leave fewer than at the start.
  if (s.elemcount <= startcount) return;
  std::vector<int32_t> colours(s.elemcolor.begin(), s.elemcolor.begin() + s.elemcount + 1);
  // Index 0 is unused, so with startcount 10 and 12 elements the entries 11 and 12 get colour 3
  // and the earlier ones keep theirs.
  std::fill(colours.begin() + startcount + 1, colours.end(), 3);
  plotelementrange(structtype, "eltemp", startcount + 1, s.elemcount, 1, colours.data());
}
