// The command sicherung (code 61, dialog 289 "Save data automatically"): switches the
// automatic backups (backup.h) on and off, with their base name and interval. No journal
// line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/editing/backup.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/model/state.h"

class CmdSicherung : public CommandObject {
 public:
  CmdSicherung();
  ~CmdSicherung() override;

  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void readcontrols();
  void writecontrols();
  void choosefile();  // "Change file title" (1763)
  void close() override;
  void help();
  void createsicherungdlg();
  platform::Dialog* dialogwindow() const;  // dialog 289, null until created

  std::unique_ptr<platform::Dialog> dialog;   // dialog class DlgSKopie
  platform::Control* basestatic = nullptr;    // 1152 beside "File:"
  IntField intervaledit = nullptr;            // 1570 "Time increment (min)"
  platform::Control* laststatic = nullptr;    // 1829 beside "Last time saved"
  platform::Control* switchradios[2] = {};    // 1017 "Switch off", 1507 "Switch on"

  int32_t runmode = 0;
  std::string basename;
  std::string leavebase;  // the base whose backup files the user agreed to replace
  int32_t alternation = -1;  // -1 before the first backup, then 0 ("_1") or 1 ("_2")
  int32_t interval = 10;     // minutes
  int32_t switchon = 0;      // 0 off, 1 on
  std::string lastsaved;     // time of the last backup as the standard date text
  int32_t timerid = 0;       // the running timer, 0 when none runs
};

// The command object, sicherungcmd, lives in the model state (state.h).

// Handler of code 61.
int32_t sicherung(const char* line, int32_t show);
// "Apply": reads the dialog, starts (switch on) or stops (switch off) the backups, closes.
void setautosave();
// Runs at each expiry of the backup timer: the next backup of the pair, then the timer
// starts again (the interval counts from the end of a backup).
void autosavetimer();

// Stops the timer and releases the command object and its dialog (exit path, tests).
void resetbackupcommand();
