// The listings of the load tables for the text output window (command loadinform): node
// loads, element loads, materials, cross sections and restrictions, one routine per kind,
// each giving the window title, the header line and the text (lines ended by CR-LF).
//
// Node-related listings count only the FE nodes of the selected FE elements, the element
// listing only the selected FE elements: when every FE element is selected a record counts
// all its entries, otherwise the nodes of the selected elements become the node selection
// and a record counts its entries that are selected.
#pragma once
#include <cstdint>
#include <string>

// The number format of the listed values, read from a digits text "width[.precision]"
// (one or two digits each; "6" alone gives the C library's six decimals).
struct ListingFormat {
  std::string value = " %6.2f";  // format of one listed value
  int32_t elemdecimals = 2;       // decimals of the two maxima of the element-load lines
};
// false (and the format of "6.2") for any other text: its characters never reach a format.
bool listingformat(const std::string& digits, ListingFormat& format);

struct Listing {
  std::string title;
  std::string header;
  std::string text;
};
Listing listnodeloads(const ListingFormat& f);
Listing listelemloads(const ListingFormat& f);
Listing listmaterials(const ListingFormat& f);
Listing listsections(const ListingFormat& f);
Listing listrestrictions(const ListingFormat& f);
