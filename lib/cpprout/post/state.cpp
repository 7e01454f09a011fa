#include "cpprout/post/state.h"

#include "cpprout/post/beamdiagram.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/postdata.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sections.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/vectorfieldcmd.h"

Lifelong<PostState> poststorage;

PostState::PostState() = default;
PostState::~PostState() = default;
PostState& PostState::operator=(PostState&&) = default;

ScalarFieldHooks defaultscalarfieldhooks() {
  ScalarFieldHooks h;
  h.buildcolourclasses = [] { buildcolourclasses(); };
  h.makescalarpage = makescalarpage;
  h.sectionline = sectionline;
  h.sectionplane = sectionplane;
  h.sectiondiagrams = sectionaxisplanes;
  h.beamdiagram = beamdiagram;
  h.arraydataheld = [] {
    const ScalarPage* array = scalarfieldcmd ? scalarfieldcmd->page(369) : nullptr;
    return array != nullptr && array->arrayvaluesheld();
  };
  return h;
}

void freescalarfields() {
  nodefield.clear();
  nodefieldlength = 0;
  elemfield.clear();
  elemfieldlength = 0;
}

void resetpoststate() { poststate = PostState{}; }
