// The command getautocad (41, dialog 109 "Read structure from AutoCAD"): the drawing
// entities of a DXF file into the current structure (macro or FE). The user chooses the
// file, the drawing layers and the entity types to read, whether the new elements replace
// the current ones or join them, their group and mechanical type IDs and the settings of
// the polyline conversion; Undo takes the last reading back. The entities are converted
// into the scratch structure (dxfentities.h), which is appended to the current structure
// with merged nodes; then every element's ID becomes its position.
//
// Journal lines:
//   "#getautocad $f _4 <file> "                                   a file chosen
//   "#getautocad $l _1 1 <group> <mech> _2 <dmax/dmin> <corner angle> <polygon kind>
//    <delete old> _3 <m> <n> <mesh element type> <eps> _4 <file> _5 <layers> <k>
//    [_6 <positions of the k chosen layers>] _7 <selection mode> [<entity type>] "
// k is 0 when no layer or every layer is chosen (a replay then reads every layer); the
// positions are 0-based in the layer list sorted by name and may go on over continuation
// lines. A replay rebuilds the layer list from the file: when the file has fewer layers
// than the line says, the positions refer to the file's list (hint on standard error). A
// file that gives no layer list at all (missing, no regular file, empty, no drawing, no
// LAYER records) is refused, and the message says which of these it is.
// Lines without _4 read the file of the last "$f" line; lines without _7 read every entity
// type.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/exchange/dxfentities.h"
#include "cpprout/exchange/dxfreader.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class CmdGetautocad : public CommandObject {
 public:
  CmdGetautocad();
  ~CmdGetautocad() override;
  int32_t run(const char* line, int32_t show);
  void close() override;
  // A button of the dialog by control id.
  void command(int32_t id);
  platform::Dialog* dialogwindow() const { return dialog.get(); }

  // Actions.
  void read();          // "Read"
  bool undo();          // "Undo"; false when there was nothing to take back
  void choosefile();    // the "DXF-File" check box; "New file" after emptying the name
  void accept();        // the last reading stays: its highlight goes, Undo is off
  void adjustids();     // "Append new elements": IDs above those of the structure
  int32_t updatelayerlist();  // the layer list from the file; its number of layers
  void defaults();
  void fillcontrols();
  void filllayerlist();  // the layer list box from the layer list
  void readcontrols();

  std::unique_ptr<platform::Dialog> dialog;  // dialog class getacad
  platform::Control* selradios[3] = {};      // "All", "Select graphically", "Only following type"
  platform::Control* appendradio = nullptr;  // "Append new elements"
  platform::Control* deleteradio = nullptr;  // "Delete old elements"
  platform::Control* kindradios[3] = {};     // "T45", "T105", "T400"
  platform::Control* filecheck = nullptr;    // "DXF-File"
  platform::Control* layerlist = nullptr;
  IntField groupedit = nullptr;
  IntField mechedit = nullptr;
  IntField angleedit = nullptr;              // "Corner angle"
  IntField ratioedit = nullptr;              // "dmax/dmin"
  RealField epsedit = nullptr;
  IntField meshtypeedit = nullptr;           // "Elementtype"
  IntListField countsedit = nullptr;         // "Number (m,n)"
  platform::Control* undobutton = nullptr;
  platform::Control* typecombo = nullptr;    // entity type
  platform::Control* filetext = nullptr;

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t elemsbefore = 0, nodesbefore = 0;  // counts when the last reading started
  std::vector<DxfLayerEntry> layers;         // the drawing's layers, sorted by name
  int32_t selectionmode = 0;                 // 0 all, 1 graphically (never), 2 one type
  std::string entitytype;                    // the entity-type box
  int32_t groupid = 1, mechid = 1;
  int32_t cornerangle = 160, lengthratio = 50;
  int32_t polygonkind = 0;                   // 0 T45, 1 T105, 2 T400
  int32_t deleteold = 1;                     // 1 "Delete old elements", 0 "Append new elements"
  std::string filename;
  DxfNameList reported;                      // entity names reported during a reading
  int32_t meshm = 0, meshn = 0;              // "Number (m,n)"
  int32_t meshtype = 40;
  float eps = 0;
  DxfReader reader;
  // What Undo puts back besides the counts: the IDs the reading renumbered.
  std::vector<int32_t> oldelemids, oldnodeids;
  int32_t oldtype = 0;

 private:
  // False when it refused the reading itself (a broken drawing, said as a failure).
  bool readdxffile();
  void reportfault(const DxfFault& fault);  // a failure of the run
  void writereadline();
  void reportnolayers();  // why the file gives no layer list: a failure of the run
  int32_t layerpositions(std::vector<int32_t>& out) const;
};

// Command 41.
int32_t getautocad(const char* line, int32_t show);
