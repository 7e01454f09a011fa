// PostScript output of the primitives captured without the dialog: an open stream in a
// temporary file while postscriptmode is on, and the text written since the last look.
// Counting what a picture writes this way depends on no GL implementation (feedback of a
// list that mixes lines and points loses primitives on some software renderers).
#pragma once
#include <cstdio>
#include <string>

#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/state.h"

namespace vktest {

class PostscriptCapture {
 public:
  void open() {
    postscriptcmd.reset(new CmdPostscript);
    postscriptcmd->output = std::tmpfile();
    postscriptcmd->pagescale = 1.0f;
    lastpscolour = -1;
    postscriptmode = 1;
    mark = 0;
  }
  // What the primitives wrote since the last call.
  std::string taken() {
    std::FILE* f = postscriptcmd != nullptr ? postscriptcmd->output : nullptr;
    if (f == nullptr) return std::string();
    std::fflush(f);
    const long end = std::ftell(f);
    std::string text(static_cast<std::size_t>(end - mark), '\0');
    std::fseek(f, mark, SEEK_SET);
    if (end > mark && std::fread(text.data(), 1, text.size(), f) != text.size()) text.clear();
    std::fseek(f, end, SEEK_SET);
    mark = end;
    return text;
  }
  // Closes a stream this capture opened (one the dialog opened is left alone).
  void close() {
    if (postscriptcmd != nullptr && postscriptcmd->output != nullptr && postscriptcmd->dialog == nullptr) {
      std::fclose(postscriptcmd->output);
      postscriptcmd->output = nullptr;
    }
    postscriptmode = 0;
    mark = 0;
  }

 private:
  long mark = 0;
};

}  // namespace vktest
