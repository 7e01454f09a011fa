// The one answer of every reader and writer of files. A reader that does not answer ok has
// left the data in memory as they were; the command maps the answer to its message.
#pragma once
#include <cstdint>

enum class FileResult {
  ok,             // read or written whole
  cannotopen,     // not there, not readable, or cannot be created
  notregular,     // a directory, FIFO, socket or device: refused before a byte is read
  damaged,        // short, or its counts or contents do not hold together
  toolarge,       // more than memory holds, or a value too wide for the format's field
  wrongkind,      // a file of another kind (or of the other structure type)
  wrongversion,   // a version or format this system recognises but does not read
  empty,          // nothing to write, or nothing usable in the file
  refused,        // not read or written on purpose (no data to read into, a demo's files)
  exists,        // there already, and the writer was not told to overwrite it
  cannotwrite,    // opened, but not written whole or not put in place
  siblingfailed,  // the main file is written, a separate file beside it is not
};

// A reader's answer with the number of things it read.
struct FileCount {
  FileResult result = FileResult::ok;
  int32_t count = 0;
};
