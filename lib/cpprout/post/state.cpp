#include "cpprout/post/state.h"

Lifelong<PostState> poststorage;

void freescalarfields() {
  nodefield.clear();
  nodefieldlength = 0;
  elemfield.clear();
  elemfieldlength = 0;
}

void resetpoststate() { poststate = PostState{}; }
