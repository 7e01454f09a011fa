// PATRAN 2.5 neutral files in: nodes, elements and coordinate frames become the FE
// structure. The packets are collected into a transfer record first; materials and
// properties are read into it but not used.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/exchange/transfer.h"
#include "cpprout/model/settle.h"

// Collects the packets 1 to 5 of the file into rec (node references of the elements as
// 1-based node indices, as in every transfer record). The reals of the data lines stand in
// fields of 16 columns, five to a line, in Fortran's forms: the columns alone divide them
// (a field may fill all 16). The counts of the summary packet 26 only announce: they
// reserve room through the size rule (a count the file cannot hold reserves none, said as a
// hint), the arrays hold what the file holds, and a difference is reported.
// The load packets 6 and 7 are passed over by their line count and counted (message 65834
// at the end); packets of other types are reported once per type (message 63584) and passed
// over as well. Elements naming a node that the file lacks are left out and counted in
// settled (said with the rest of the settling by patrantostructure); packets with an invalid
// ID or value, and elements of more nodes than an element has, are refused and said here,
// also as hints on standard error of a headless run. Node IDs defined twice keep their first
// definition. Packet 99 ends the file.
// Returns ok; cannotopen (message 63239); damaged (a header that is no header, a packet
// shorter than it needs or cut by the file's end: message 64925; an integer column or a real
// field that is no number, or a number with anything in its columns besides it, a zero byte
// too: 65904, or 65971 naming the field and its columns; rec empty).
FileResult readpatranrecord(const std::string& filename, TransferRecord& rec, SettleReport& settled);

// Builds the FE structure (type 2) from the record: nodes in record order, the elements
// whose shape and node count make an element type (mechanical type and group 1; others are
// dropped and reported), node references resolved, and the settling of every reading
// (model/settle.h: an element with a blank corner, node 0 of the file, or a flat or
// self-crossing one left out, repeated element IDs renumbered; said with what settled holds
// already, naming source); when the node IDs are not 1..N in order the nodes that no element
// uses are dropped. The coordinate-system table is cleared and receives the record's frames
// (a degenerate frame leaves its slot empty). Returns the number of elements built, -1 when
// no element is left (the record holds none, or none that can be read): nothing changed.
int32_t patrantostructure(const TransferRecord& rec, SettleReport& settled, const std::string& source);

// Reads the file and makes it the FE structure. Returns ok when the structure was rebuilt;
// cannotopen (63239); damaged; empty when it holds no node (message 64938) or no element
// that can be read (65929, noted as a failure): structure and coordinate systems unchanged.
FileResult readpatran(const std::string& filename);
