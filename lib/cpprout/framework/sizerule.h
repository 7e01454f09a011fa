// The size rule of every reader of outside files: memory is never taken for more than the
// input can fill. A count read from a file (values per record, vertices, points of a
// surface, lines of a packet, words of a block) asks for room, and each thing it counts
// takes some bytes of the input at least: a number with the blank or line end behind it in
// a text (2 bytes), its words in a binary file. A count that the rest of the input cannot
// hold at that rate is no count of this file: the reader refuses it, with the message of
// counttoolargetext, before it takes memory for it; or it reserves no more than
// fillablecount and grows as the things come.
#pragma once
#include <cstdint>
#include <string>

// Bytes that one number of a text takes at least: a digit and the blank or line end behind it.
inline constexpr int64_t kTextNumberBytes = 2;

// The most things of bytesper bytes each (at least 1) that bytesleft bytes can hold; 0 for
// no bytes. Every count a reader takes from its input passes here.
int64_t fillablecount(int64_t bytesleft, int64_t bytesper);
// Whether count things of bytesper bytes each fit into bytesleft bytes (a negative count
// does not).
inline bool countfits(int64_t count, int64_t bytesper, int64_t bytesleft) {
  return count >= 0 && count <= fillablecount(bytesleft, bytesper);
}
// The message of a refused count: what file, what count, and the most it could be.
std::string counttoolargetext(const std::string& file, const char* what, int64_t count, int64_t most);
