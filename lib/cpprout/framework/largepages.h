// Large arrays written once in full, asked to come in large pages. On machines where the
// first write to a fresh 4 KiB page costs tens of microseconds (virtual machines above all),
// the page faults of a plot's arrays cost more than the drawing; a 2 MiB page is one fault.
#pragma once
#include <cstddef>

// Asks the kernel to back the whole 2 MiB pages inside [p, p + bytes) with large pages
// when they are first written. Only a hint: memory and contents stay as they are, and where
// large pages are not offered nothing changes. The hint stays with the addresses, also
// after the block is freed and its room handed out again. Below 8 MiB nothing is asked.
void adviselargepages(const void* p, size_t bytes);
