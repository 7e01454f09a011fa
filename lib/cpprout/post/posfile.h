// The binary result file (".pos"): the whole result store with the node and element IDs of
// the FE structure it was made for, as little-endian 32-bit words and floats:
//
//   version 3, count of data sets, capacity K, node count N, element count E, five zeros;
//   N + 1 node IDs and E + 1 element IDs (index 0 first); per slot 0 .. K - 1: kind, values
//   per entry, points per direction (versions above 1 only), load-case ID, range (two
//   floats), value bytes, flag bytes, title bytes; then per data set its title (title bytes,
//   NUL included), its has-value flags (entries + 1 ints) and its values ((entries + 1) x
//   values per entry floats). Entries are E for element-based kinds, N otherwise; the
//   slots from count on carry no data set.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/fileresult.h"

// Writes the store (from its own counts) into the ".pos" form of path, which is changed in
// place: a tail of at most four characters after the last point is cut, then ".pos"
// appended. The file is written beside the target and put in place whole. Without a store
// nothing is written (empty). A file that cannot be written: message 64985 with the reason,
// cannotwrite or cannotopen.
FileResult post_write_pos(std::string& path, std::string* shown = nullptr);
// Reads a ".pos" file into a new store. Counts that differ from the FE structure (66270)
// leave the store as it was; IDs that differ (63473, 63474) leave it empty, and so does a
// damaged file (63470), which is refused whole. A file that cannot be opened: 66317 with the
// reason (resultreport.h). Read: 63565 with the count.
FileCount post_read_pos(const std::string& path, std::string* shown = nullptr);
// (shown receives the text of a refusal or failure.)
