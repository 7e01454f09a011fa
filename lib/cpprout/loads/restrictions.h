// The command restrictions (code 49, dialog 169 "Define boundary constraints and additional
// node data"): the constrained degrees of freedom and further node data (node type, number
// of degrees of freedom, node class, coordinate system) of the selected nodes of the
// current structure, stored as records of the restriction table, shown again, deleted and
// drawn as one arrow per constrained axis.
//
// Journal lines (written only while recording):
//   "#restrictions $s _1 <freedoms> <colour> <index> <superimpose> <class> <system>
//      <increment> <index2> <components 4-6> <vector length> _2 <node type> _3 <flags> "
//   "#restrictions $p ..." the same fields for Plot, "$d ..." for Delete (the records
//   <index> to <index2> that were deleted).
// New Index and Show values write no line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/loads/nodeloads.h"

class JournalFields;

class CmdRestrictions : public CommandObject {
 public:
  CmdRestrictions();
  ~CmdRestrictions() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);  // a button of the dialog by control id
  void apply();              // "Apply" (1)
  void plot();               // "Plot" (1140)
  void remove();             // "Delete" (1153)
  void newindex();           // "New Index" (1368)
  void showvalues();         // "Show values" (1803)
  void close() override;
  void readcontrols();
  void writecontrols();
  // Arrows of one record (table 2) with the dialog's length, components and colour.
  void plotrecord(int32_t record, int32_t superimposed) const;
  // The fields of the journal line of action ('s' Apply, 'p' Plot).
  JournalFields journalfields(char action) const;
  void createrestrictionsdlg();
  platform::Dialog* dialogwindow() const;  // dialog 169, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgRang
  IntField indexcombo = nullptr;               // 1304 Index
  IntField index2edit = nullptr;               // 1478 Index2
  platform::Control* typecombo = nullptr;      // 1298 Node type
  IntField freedomsedit = nullptr;             // 1300 # degrees of freedom
  IntField classedit = nullptr;                // 1376 Node class
  IntField flagsedit = nullptr;                // 1301 Boundary condition flags
  LocalSystemGroup localgroup;                 // "Local coordinate system"
  platform::Control* nodecount = nullptr;      // 1172
  RealField lengthedit = nullptr;              // 1307 Vector length
  platform::Control* componentradios[2] = {};  // 1370 Components 1 - 3, 1371 Components 4 - 6
  platform::Control* superimposecheck = nullptr;  // 1012
  IntField colouredit = nullptr;               // 1372

  int32_t runmode = 0;
  int32_t freedoms = 6;
  int32_t colour = 2;
  int32_t index = 0;
  int32_t index2 = 0;
  std::string nodetype = "G";  // up to 5 characters; the record keeps the first
  float vectorlength = 1.0f;
  int32_t superimpose = 0;
  int32_t nodeclass = 0;
  LocalSystem coordinates;
  int32_t flags = 0;
  int32_t components = 0;  // 0 components 1-3, 1 components 4-6
};

// Handler of command 49.
int32_t restrictions(const char* line, int32_t show);
