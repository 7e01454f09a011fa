// The command postscript (code 73, dialog 302): while a PostScript file is open and output
// is on, the graphics window is hidden and every plot writes PostScript into the file
// through the primitives of psprimitives.h. One file is one sheet with one to six image
// rectangles; each image receives what the plot commands draw while it is the current one.
// A print command from the "Printer:" line of voka_interface.ini sends the file away.
// Opening, each further image and closing are journalled, so that a demo writes its page.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/graphics/pagegeometry.h"
#include "cpprout/graphics/psformat.h"
#include "cpprout/graphics/state.h"

enum class PictureFailure : int32_t;  // psprimitives.h

class PageFile;
// The user's leave to write a page under a name: no file has the name, the file dialog that
// asked about it gave it, a replay wrote it (its questions answer yes) or the user answered
// Yes. Made only by PageFile::leave, taken only by PageFile::open.
class PageLeave {
 public:
  const std::string& name() const { return name_; }

 private:
  friend class PageFile;
  explicit PageLeave(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

// The file a page is written into: the one way to it asks before an existing file is
// replaced. The page goes into a temporary file beside its target and is put in place when
// it ends (commit); the older file stays till then.
class PageFile {
 public:
  // The file dialog for a page file, which asks before the name chosen replaces a file: the
  // name chosen with the extension ".ps", or "" when the user cancelled. The name the dialog
  // asked about is opened once without a second question; a name it did not ask about (the
  // extension changed) is asked about when opened.
  std::string choose();
  // The leave to write a page under name (replaceask.h), or nothing when the user declines to
  // replace the file of that name: it stays as it was, and the message window says so.
  std::optional<PageLeave> leave(const std::string& name);
  // The temporary file of the page the leave is for; null when it cannot be made (error()
  // says why).
  std::FILE* open(const PageLeave& leave);
  std::FILE* stream() const { return writer_.stream(); }
  // Puts the page in place; false, the older file kept, when it cannot be written whole.
  bool commit() { return writer_.commit(); }
  // Drops the page: no file and no temporary file is left, an older file stays.
  void abandon() { writer_.abandon(); }
  const std::string& target() const { return writer_.target(); }
  int error() const { return writer_.error(); }

 private:
  SafeFileWriter writer_;
  ReplaceAsk ask_;
};

// Control ids of dialog 302 in the order of the command's control table.
inline constexpr int32_t kPostscriptControlIds[29] = {
    1287, 1002, 1288, 1890, 1193, 1889, 1638, 1005, 1246, 1017, 1883, 1891, 1894, 1, 1892,
    1443, 1898, 1291, 1228, 1897, 1289, 1343, 1000, 1534, 1586, 1240, 1152, 1884, 1900};

class CmdPostscript : public CommandObject {
 public:
  CmdPostscript();
  ~CmdPostscript() override;
  int32_t run(const char* line, int32_t show);
  // A replayed line: open (with image count, page format and file), next image, close.
  void psreplay(const char* line);
  void createpostscriptdlg();
  void psdialoginit();
  void psreadcontrols();
  void psshowsettings();
  // Idle 0, open with output on 1, open with output off 2, on again 3.
  void psenable(int32_t state);
  void psprologue();
  void pspage();
  void psclose();
  void psswitch();
  void psprint();
  void pschoosefile();
  void pschooseinsertfile();
  void psplottexts();
  void pshelp();
  void pscancel();
  // A face plot could not be put on the page (psfaceplot): its visible pieces reached a
  // limit of the hidden-surface computation (the limit given), or the memory ran out. Says
  // why, and drops the page: no file and no temporary file is left, the output is off.
  void hiddenfacesfailed(PictureFailure why, int64_t limit);
  // A picture asked of the page was refused (refusepicture says it, naming the page): the
  // page, which now lacks it, is dropped as above and an older file of its name stays.
  // Nothing while no page takes the plots.
  void picturerefused();
  // Whether a page takes the plots now.
  bool takesplots() const;
  // Says how many faces, lines and labels the image that ends left out (a point of theirs
  // outside the picture: a page holds only what lies wholly inside the window), and starts
  // the count of the next image. Nothing when none was left out.
  void sayleftout();

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* controls[29] = {};  // in the order of the control table of dialog 302
  int32_t runmode = 0;
  std::string filepath;    // at most 249 characters
  std::string insertpath;  // at most 249 characters
  std::string pagesize;    // width and height in cm
  std::string border;      // margins in cm: left, right, top, bottom
  int32_t imagecount = 0;
  int32_t pageformat = 0;  // 0 A4 upright, 1 A4 landscape, 2 from the page-size text
  int32_t frame = 0;
  int32_t projecttitle = 1;
  int32_t datetime = 1;
  int32_t imagenumber = 0;
  int32_t insert = 0;
  int32_t faceorder = 0;   // 0 list order, 1 sorted by depth, 2 hidden-surface computation
  int32_t normals = 0;     // drop faces turned away from the viewer
  int32_t normalsign = 0;  // 0 keep positive faces, 1 keep negative faces
  int32_t axes = 0;
  // The sheet of the page being written, as the page set-up laid it out (checkpage).
  std::optional<PageGeometry> sheet;
  std::FILE* output = nullptr;  // the page being written (outputfile's stream)
  PageFile outputfile;          // put in place when the page ends, the old file kept till then
  float pagescale = 0.0f;  // page points per window pixel of the current image
  // Faces, lines and labels the current image left out (psleftout), said when it ends.
  int32_t leftout[3] = {};
  bool opening = false;    // psprologue writes the sheet: its first page is part of the open line

 private:
  // Drops the page being written: no file and no temporary file is left, the output is off.
  void abandonpage();
  // Says why the page set-up is refused (nothing is written, nothing changes).
  void refusesheet(const PageCheck& check);
};

// The command object, the last colour written and the print command's interface
// directory live in the graphics state (state.h).

// Runs draw for the window: while a page is written, with the window's plot settings in
// force and into the window's lists (the window stays hidden until the page ends), so that
// nothing of it reaches the page; the page's plot settings are back afterwards. Without
// page output draw simply runs. For the pictures a command shows by itself (a structure
// loaded or made current): the page holds what is plotted into it.
void drawforwindow(const std::function<void()>& draw);

// Closes an open file with its trailer and releases the command (exit path, tests).
void resetpostscript();
// The exit of the program: a page still open is put in place as the run left it (without
// the trailer that closing the output writes).
void keepopenpostscript();
