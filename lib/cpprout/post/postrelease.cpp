#include "cpprout/post/postrelease.h"

#include "cpprout/framework/state.h"
#include "cpprout/graphics/framelists.h"
#include "cpprout/model/state.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/services.h"
#include "cpprout/post/state.h"

void freepoststore() {
  if (!poststore.exists()) return;
  poststore = PostStore();
  clearscalarfield();
  clearvectorfield();
}

void clearscalarfield() {
  freescalarfields();
  casefactors.clear();
  casefactorcount = 0;
  scalarselection.clear();
  scalarselectioncount = 0;
  fieldkind = 0;
  fieldpoints = 0;
  fieldrange = FieldRange();
  classbounds[0] = classbounds[1] = 0;
  lastselectedcount = 0;
  scalarstate = ScalarFieldState();
}

void clearvectorfield() { vectorstate = VectorFieldState(); }

void freescalarvalues() { freescalarfields(); }

void freevectorvalues() {
  vectorstate.nodevectors.clear();
  vectorstate.elemvectors.clear();
  vectorstate.nodevectorcount = 0;
  vectorstate.elemvectorcount = 0;
}

void freeanimation() {
  // Step playback keeps the frames across the page switches between two replayed lines.
  if (animationframes.framecount == 0 || journalstate == JournalState::stepping) return;
  deleteframelists(animationframes.framecount);
  animationframes.frames.clear();
  animationframes.framecount = 0;
}

bool hasresults() { return poststore.exists(); }

void clearpostdata() {
  freepoststore();
  clearscalarfield();
  clearvectorfield();
  freesurfacedata();
  freeanimation();
}

void cancelarrayviewifopen() {
  if (scalarfieldcmd) scalarfieldcmd->cancelarrayviewifopen();
}

void notestructgenerations(uint64_t* generations) {
  generations[0] = macrostruct.generation;
  generations[1] = festruct.generation;
}

namespace {
bool samegenerations(const uint64_t* generations) {
  uint64_t now[2];
  notestructgenerations(now);
  return generations[0] == now[0] && generations[1] == now[1];
}
}  // namespace

void dropstalevectors() {
  const VectorFieldState& v = vectorstate;
  if ((!v.nodevectors.empty() || !v.elemvectors.empty()) && !samegenerations(v.structgenerations))
    freevectorvalues();
}

void dropstaleanimation() {
  if (animationframes.framecount > 0 && !samegenerations(animationframes.structgenerations)) freeanimation();
}

KeptPostData keeppostdata() {
  KeptPostData k;
  k.store = poststore;
  k.casefactors = casefactors;
  k.casefactorcount = casefactorcount;
  k.scalarselection = scalarselection;
  k.scalarselectioncount = scalarselectioncount;
  k.nodefield = nodefield;
  k.elemfield = elemfield;
  k.nodefieldlength = nodefieldlength;
  k.elemfieldlength = elemfieldlength;
  k.fieldkind = fieldkind;
  k.fieldpoints = fieldpoints;
  k.fieldrange = fieldrange;
  k.classbounds[0] = classbounds[0];
  k.classbounds[1] = classbounds[1];
  k.lastselectedcount = lastselectedcount;
  k.scalarstate = scalarstate;
  k.vectorstate = vectorstate;
  return k;
}

void restorepostdata(KeptPostData&& k) {
  poststore = std::move(k.store);
  casefactors = std::move(k.casefactors);
  casefactorcount = k.casefactorcount;
  scalarselection = std::move(k.scalarselection);
  scalarselectioncount = k.scalarselectioncount;
  nodefield = std::move(k.nodefield);
  elemfield = std::move(k.elemfield);
  nodefieldlength = k.nodefieldlength;
  elemfieldlength = k.elemfieldlength;
  fieldkind = k.fieldkind;
  fieldpoints = k.fieldpoints;
  fieldrange = k.fieldrange;
  classbounds[0] = k.classbounds[0];
  classbounds[1] = k.classbounds[1];
  lastselectedcount = k.lastselectedcount;
  scalarstate = std::move(k.scalarstate);
  vectorstate = std::move(k.vectorstate);
}
