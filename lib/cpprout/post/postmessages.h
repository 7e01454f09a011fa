// Messages of the postprocessing readers and commands that the caller also needs as text
// (a refused file is reported on standard error by the command that read it).
#pragma once
#include <cstdint>
#include <string>

// Shows the string-table text of id formatted with the arguments, as msgidf does, and
// returns the text shown ("" for a missing id).
std::string shownmessage(int32_t id, ...);
