// PATRAN 2.5 neutral files out: the saved FE structure with its loads, restrictions,
// materials and cross sections, taken from the transfer record only.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "cpprout/exchange/transfer.h"

// Writes the record as packets 25 (title), 26 (summary), 1 (nodes), 2 (elements),
// 5 (coordinate frames) and, unless geometry only, 3 (materials), 4 (properties),
// 6 (element loads) and 7 (node loads). With separate files the packets 3 and 4 go into
// "<name>.pprop" and 6 and 7 into "<name>.pload" (the main name's extension replaced).
// The title is the structure file name without its extension; the summary's date line is
// the time now (UTC; the current time when null). Reals that do not fit their 16 columns
// in fixed-point form are written in exponent form, exponents with three digits.
// Returns ok after writing; cannotopen when the main file cannot be opened (nothing
// written); siblingfailed when a sibling file cannot be opened; cannotwrite when writing
// fails; toolarge when an ID or number does not fit the 8 columns of the format (above
// 99999999 or below -9999999; nothing written); refused, before that, when the record holds
// elements of a type it does not carry, which the file would leave out, or with an ID of 0
// or below (nothing written; leftout, when given, says which). It shows no message.
FileResult writepatran(const std::string& filename, const TransferRecord& rec,
                       const std::string& structname, int32_t geometryonly, int32_t separate,
                       const std::time_t* now = nullptr, ElementKinds* leftout = nullptr);

// The date and time in the 24-character form of the file headers ("Mon Dec 14 09:05:03
// 2026"), in UTC, without a line end.
std::string headerdate(std::time_t when);
