// The postdata command (code 43, dialog 225 "Read file with postprocessig data"): reads
// ASCII result files and ".pos" files into the result store, saves the store as a ".pos"
// file, deletes it, lists it, and makes a scalar data set of a node vector data set. Its
// lines (file names as journal words, relative to the demo folder):
//   "#postdata $l _1 <load-case ID or 0> _2 <file> "   read an ASCII result file
//   "#postdata $b _2 <file> "                          read a ".pos" file
//   "#postdata $f "                                    delete all data sets
//   "#postdata $v _1 <source ID> <new ID or 0> <component> "
//                                  component 0 length, 1 x, 2 y, 3 z, 4 normal component
//   "#postdata $s _2 <file> "                          save the store as a ".pos" file
// A replayed line replaces a data set of the same load-case ID without asking.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/framework/replaceask.h"

// How a conversion ended.
enum class ConvertResult {
  ok,
  notstored,    // 63476: no vector data set of the source ID
  notnodevector,  // 63477: the source is no kind-1 data set
  exists,       // a data set holds the new ID (overwrite not given)
  sameid,       // 64992: the new ID is the source's own
  badcomponent, // 63651: a component outside 0..4
  noid,         // 65054: newid 0, and no load-case ID is left above the largest stored
};
// Makes a kind-0 data set of the kind-1 data set with load-case ID source: the vector
// length (component 0), its x, y or z component (1, 2, 3) or its component along the
// surface normal at the node (4). newid 0 takes the largest stored ID + 1 (refused when
// none is left above it); a data set of newid is replaced only with overwrite. index
// receives the new data set.
ConvertResult vectortoscalar(int32_t source, int32_t newid, int32_t component, bool overwrite,
                             int32_t* index = nullptr);
// The normal component of every node vector (3 floats per node, 1-based, store node count):
// the dot product with the unit surface normal at the node from the FE triangles and
// quadrilaterals, 0 for a node on none. Every FE element ends up selected.
void normalcomponent(const float* vectors, float* scalars);
// The listing of the data sets (the text of the text output window).
std::string resultinfotext();
// Shows the listing in the text output window.
void showresultinfo();

class CmdPostdata : public CommandObject {
 public:
  ~CmdPostdata() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  // A button by control id.
  void command(int32_t id);
  void readcontrols();
  void writecontrols();
  void setdefaults();
  void setcaseids();
  void showcount();
  // The button actions.
  void readascii();
  void newcaseid();
  void readpos();
  void savepos();
  void deleteall();
  void convert();
  void information();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgPostDatei
  platform::Control* componentradios[5] = {};  // "Length", "x", "y", "z", "Direction of surface normals"
  IntField readidedit = nullptr;               // 1496
  IntField sourceidedit = nullptr;             // 1602 "Load case ID"
  IntField newidedit = nullptr;                // 1603 "New load case ID"
  platform::Control* counttext = nullptr;      // 1409
  platform::Control* asciibutton = nullptr;    // 1539
  platform::Control* binarybutton = nullptr;   // 1541
  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  ReplaceAsk saveask;   // the leave to replace the file "Save" writes
  int32_t readid = 0;   // load-case ID of the next ASCII read (0: the file's)
  int32_t newid = 0;    // ID of the converted data set (0: largest + 1)
  int32_t sourceid = 0;
  int32_t component = -1;  // -1 none, 0 length, 1 x, 2 y, 3 z, 4 normal component

 private:
  // The actions as a line runs them; true when something was done.
  bool doreadascii(const std::string& path);
  bool doreadpos(const std::string& path);
  bool dosavepos(std::string& path);
  bool doconvert();
  void releasevalues();
};

// Command 43.
int32_t postdata(const char* line, int32_t show);
