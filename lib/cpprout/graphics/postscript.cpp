#include "cpprout/graphics/postscript.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ctime>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotstruct.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/geometry.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/glsurface.h"
#include "platform/process.h"

namespace {

enum : int32_t {
  kFormat0 = 0, kFrame = 3, kTitle = 4, kDate = 5, kInsert = 6, kNormals = 7, kAxes = 8,
  kOutputFile = 9, kOrder0 = 17, kSign0 = 20, kPageSize = 22, kCount = 23, kNumber = 24,
  kBorder = 25, kFileName = 26, kInsertName = 27, kShownNumber = 28, kSwitch = 12,
};

// The longest page-size and border texts, in characters: far more than their numbers need.
constexpr std::size_t kListText = 200;

void showgraphicswindow(bool on) {
  if (glsurface == nullptr) return;
  if (on)
    glsurface->show();
  else
    glsurface->hide();
}

// Output to the page begins: the window is hidden and keeps its picture, and the plot
// settings of that picture are kept with it.
void topage() {
  PostScriptOutput& o = graphicsstate.postscriptoutput;
  if (postscriptmode == 0) {
    o.screenparams = plotparams;
    o.screenkept = 1;
  }
  postscriptmode = 1;
  showgraphicswindow(false);
}

// Back to the screen: the window shows its picture again and the plot settings (and the
// plot dialog) are those of that picture, not of the last plot into the page.
void toscreen() {
  PostScriptOutput& o = graphicsstate.postscriptoutput;
  postscriptmode = 0;
  if (o.screenkept) {
    plotparams = std::move(o.screenparams);
    o.screenparams = PlotParams{};
    o.screenkept = 0;
    fillplotstruct();
  }
  showgraphicswindow(true);
}

}  // namespace

void drawforwindow(const std::function<void()>& draw) {
  PostScriptOutput& o = graphicsstate.postscriptoutput;
  if (postscriptmode == 0) {
    draw();
    return;
  }
  // Output turned on without the window's settings kept (no page set up): nothing is
  // drawn for the window then.
  if (!o.screenkept) return;
  std::swap(plotparams, o.screenparams);
  postscriptmode = 0;
  o.forwindow = 1;
  draw();
  o.forwindow = 0;
  postscriptmode = 1;
  std::swap(plotparams, o.screenparams);
}

namespace {

// The current time in UTC in the 24-character form "Sun Sep 16 01:03:52 1973" (English
// names whatever the locale), followed by a line break.
std::string datetext() {
  static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[t.tm_wday % 7],
                kMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
  return buf;
}

// A path cut at its extension (a point after the last separator) with ".ps" appended.
std::string pspath(const std::string& path) {
  if (hasextension(path, ".ps")) return path;  // "PAGE.PS" stays as the user wrote it
  std::string p = path;
  const std::size_t dot = p.rfind('.');
  const std::size_t sep = p.find_last_of("/\\");
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) p.resize(dot);
  return p + ".ps";
}

// Puts the page in place (a stream that is not the command's own file is only closed); a
// page that cannot be written whole leaves the old file as it was and is reported.
void keepfile(CmdPostscript& c) {
  if (c.output == nullptr) return;
  if (c.output == c.outputfile.stream()) {
    if (!c.outputfile.commit()) reportfilefailure(c.outputfile.target(), FileResult::cannotwrite, c.outputfile.error());
  } else {
    std::fclose(c.output);
  }
  c.output = nullptr;
}

// Ends the file with its trailer and puts it in place.
void endfile(CmdPostscript& c) {
  if (c.output == nullptr) return;
  std::fputs("showpage\nrestore\n", c.output);
  keepfile(c);
}

}  // namespace

// --- The page's file ------------------------------------------------------------------------

std::string PageFile::choose() { return ask_.choose(0, pspath); }

std::optional<PageLeave> PageFile::leave(const std::string& name) {
  // A replay answers yes: the line was written only when the desktop opened the page.
  if (ask_.mayreplace(name, 66165)) return PageLeave(name);
  return std::nullopt;
}

std::FILE* PageFile::open(const PageLeave& leave) {
  return writer_.open(leave.name()) ? writer_.stream() : nullptr;
}

// --- The command ---------------------------------------------------------------------------

CmdPostscript::CmdPostscript() = default;
CmdPostscript::~CmdPostscript() {
  if (output != nullptr) endfile(*this);
}

int32_t postscript(const char* line, int32_t show) {
  ensurecommand(postscriptcmd);
  return postscriptcmd->run(line, show);
}

int32_t CmdPostscript::run(const char* line, int32_t show) {
  if (line == nullptr || show) {
    createpostscriptdlg();
    if (dialog) dialog->show();
  }
  runmode = commandrunmode(line, show);
  psdialoginit();
  if (line != nullptr) psreplay(line);
  return 0;
}

// Journal lines: "_1 1 _2 count format number _3 file _4 frame title date insert faceorder
// normals sign axes _5 border _6 pagesize _7 insertfile" opened the file with its first image
// (a line without "_4" .. "_7", as older files have it, with the run's other settings; one
// without the image number starts with image 1), "_1 2 _2 number" started an image, "_1 3
// _2 on" switched the output off (0) or on again (1), "_1 4" plotted the text groups into the
// page, "_1 5" dropped the page (a picture it was to take was refused; an older file of its
// name stays), "_1 0" closed the file. A line with no action only opens the dialog, as a line
// always did.
void CmdPostscript::psreplay(const char* line) {
  // The groups the line of each action carries (the action, the first number of "_1", peeked
  // at), read whole before anything changes.
  JournalRecord r(line);
  int32_t peeked = -1, action = -1;
  r.peek(1, 0, peeked);
  r.group(1).values(action);
  int32_t count = imagecount, format = pageformat, number = imagenumber, on = 0;
  // The settings of the session; a line without them (older files) keeps the run's own.
  int32_t v[8] = {frame, projecttitle, datetime, insert, faceorder, normals, normalsign, axes};
  // The lists whole, each one word (its blanks escaped), none when the field was empty: a list
  // cut within (or behind) one of its numbers would lay out another sheet.
  std::string path, insertfile, borderword, sizeword;
  if (peeked == 1) {
    // Lines older than the image number ("_2 1 0") start with image 1.
    r.group(2).values(count, format, number).orfirst(2);
    r.group(3).name(path);
    r.group(4).values(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    r.group(5).text(borderword, kListText + 1).field("border");
    r.group(6).text(sizeword, kListText + 1).field("page size");
    r.group(7).name(insertfile);
  } else if (peeked == 2) {
    r.group(2).values(number);
  } else if (peeked == 3) {
    r.group(2).values(on).required();
  }
  // A word that is no number, or a value no setting takes, refuses the line; a line with no
  // action only opens the dialog.
  if (!r.read() || !r.has(1) || !journalrange(line, action, 0, 5)) return;
  if (action == 1) {
    const std::string borders = r.has(5) ? borderword : border;
    const std::string size = r.has(6) ? sizeword : pagesize;
    if (!journalrange(line, format, 0, 2) || !journalrange(line, v[4], 0, 2)) return;
    // The page set-up lays out one to six images whatever count the field held, and the
    // desktop wrote the count it was given (0 and the like) before it wrote the one it
    // used: such a line replays as the desktop did.
    count = std::clamp(count, 1, 6);
    for (const std::string* list : {&borders, &size})
      if (const NumberList l = checkreallist(*list); l.status != NumberScan::ok) {
        refuselinenumber(line, l.word, l.status);
        return;
      }
    if (path.empty()) {
      // Without its file name the line would write over whatever file the run had.
      std::string text = line;
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
      reportfailure(64903, text);
      return;
    }
    imagecount = count;
    pageformat = format;
    imagenumber = number;
    filepath = path;
    if (r.has(4)) {
      frame = v[0] != 0;
      projecttitle = v[1] != 0;
      datetime = v[2] != 0;
      insert = v[3] != 0;
      faceorder = v[4];
      normals = v[5] != 0;
      normalsign = v[6] != 0;
      axes = v[7] != 0;
    }
    border = borders;
    pagesize = size;
    if (insert && r.has(7)) insertpath = insertfile;
    psprologue();  // a file that cannot be created is refused with its warning
  } else if (action == 2) {
    imagenumber = number;
    pspage();
  } else if (action == 3) {
    // Only a change of the state switches: a line that finds the state it names does nothing.
    if (output != nullptr && (on != 0) != (postscriptmode != 0)) psswitch();
  } else if (action == 4) {
    psplottexts();
  } else if (action == 5) {
    picturerefused();
  } else if (action == 0) {
    psclose();
  }
}

void CmdPostscript::createpostscriptdlg() {
  createcommanddialog(dialog, 302, *this);
}

void CmdPostscript::psdialoginit() {
  if (border.empty()) border = "1.5 0.5 1.0 1.0";
  if (filepath.empty() || filepath == ".ps") filepath = currentfile.empty() ? "" : pspath(currentfile);
  if (insertpath.empty()) insertpath = "undefined";
  frame = 1;
  imagenumber = 1;
  if (imagecount == 0) imagecount = 1;
  psshowsettings();
  psenable(0);
}

void CmdPostscript::psreadcontrols() {
  if (runmode != 0 || !dialog) return;
  pageformat = std::max(getradioindex(controls + kFormat0, 3), 0);
  faceorder = std::max(getradioindex(controls + kOrder0, 3), 0);
  normalsign = std::max(getradioindex(controls + kSign0, 2), 0);
  frame = getctlcheck(controls[kFrame]);
  projecttitle = getctlcheck(controls[kTitle]);
  datetime = getctlcheck(controls[kDate]);
  insert = getctlcheck(controls[kInsert]);
  normals = getctlcheck(controls[kNormals]);
  axes = getctlcheck(controls[kAxes]);
  pagesize = getctlnumbers(RealListField(controls[kPageSize]), kListText + 1);
  border = getctlnumbers(RealListField(controls[kBorder]), kListText + 1);
  imagecount = getctlint(IntField(controls[kCount]));
  imagenumber = getctlint(IntField(controls[kNumber]));
}

void CmdPostscript::psshowsettings() {
  for (int k = 0; k < 3; ++k) setctlcheck(controls[kFormat0 + k], pageformat == k ? 1 : 0);
  for (int k = 0; k < 3; ++k) setctlcheck(controls[kOrder0 + k], faceorder == k ? 1 : 0);
  for (int k = 0; k < 2; ++k) setctlcheck(controls[kSign0 + k], normalsign == k ? 1 : 0);
  setctlcheck(controls[kFrame], frame);
  setctlcheck(controls[kTitle], projecttitle);
  setctlcheck(controls[kDate], datetime);
  setctlcheck(controls[kInsert], insert);
  setctlcheck(controls[kNormals], normals);
  setctlcheck(controls[kAxes], axes);
  if (controls[kPageSize] != nullptr) controls[kPageSize]->settext(pagesize);
  if (controls[kBorder] != nullptr) controls[kBorder]->settext(border);
  setctlint(controls[kCount], imagecount);
  setctlint(controls[kNumber], imagenumber);
  showfilename(filepath.c_str(), controls[kFileName], 25);
  showfilename(insertpath.c_str(), controls[kInsertName], 25);
}

void CmdPostscript::psenable(int32_t state) {
  static constexpr int32_t kTable[4][8] = {{1, 1, 0, 0, 1, 0, 0, 1},
                                           {0, 0, 1, 1, 0, 1, 0, 1},
                                           {0, 0, 0, 1, 0, 0, 0, 0},
                                           {0, 0, 1, 1, 1, 1, 0, 1}};
  for (int k = 0; k < 8; ++k) enablectl(controls[kOutputFile + k], kTable[state][k]);
}

void CmdPostscript::psprologue() {
  psreadcontrols();
  // The count the page lays out is the one the field shows and the journal line carries.
  imagecount = std::clamp(imagecount, 1, 6);
  setctlint(controls[kCount], imagecount);
  // What can refuse the page comes before anything is written: its sheet, its name and the
  // question before an older file is replaced. A refusal changes nothing (a page still open
  // stays open, taking the plots as before) and writes no journal line.
  PageCheck check = checkpage({pageformat, pagesize, border, imagecount, projecttitle != 0 || datetime != 0});
  if (!check.page) {
    refusesheet(check);
    return;
  }
  if (filepath.empty() || filepath == ".ps") {
    // Which file, and why it can not be opened.
    reportfailure(66121, filepath);
    return;
  }
  // Declined: the message window says the file is kept.
  const std::optional<PageLeave> leave = outputfile.leave(filepath);
  if (!leave) return;
  // A file still open is ended properly before the next one begins.
  endfile(*this);
  lastpscolour = -1;
  sheet = std::move(check.page);
  const PageGeometry& g = *sheet;
  const std::string date = datetext();
  output = outputfile.open(*leave);
  if (output == nullptr) {
    // Which file and why, not only that it failed.
    toscreen();
    psenable(0);
    reportfilefailure(filepath, FileResult::cannotopen, outputfile.error());
    return;
  }
  opening = true;  // the sheet's title, date and frames go into the page before its first image
  std::string title = filepath;
  title.erase(std::remove_if(title.begin(), title.end(), [](char ch) { return ch == '\r' || ch == '\n'; }),
              title.end());
  std::fprintf(output, "%%!Adobe Postscript\n%%%%Creator: VORNIKA\n%%%%Title: %s\n", title.c_str());
  std::fprintf(output, "%%%%CreationDate: %s\n\n\n", date.c_str());
  if (insert && !insertpath.empty() && insertpath != "undefined") {
    // Only a regular file is copied in, and no more than it held when it was opened.
    InputFile in;
    if (in.open(insertpath) == FileResult::ok) {
      char piece[300];
      std::size_t n;
      int64_t left = in.size();
      while (left > 0 && (n = std::fread(piece, 1, static_cast<std::size_t>(std::min<int64_t>(299, left)),
                                         in.stream())) > 0) {
        std::fwrite(piece, 1, n, output);
        left -= static_cast<int64_t>(n);
      }
    }
  }
  std::fputs("clear\nsave\n\n%Definitions:\n", output);
  static constexpr const char* kDefinitions[14] = {
      "/m {moveto} def",       "/l {lineto} def",       "/f {/Times-Roman findfont} def",
      "/s {0 setgray} def",    "/sg {setgray} def",     "/lw {setlinewidth} def",
      "/sd {setdash} def",     "/rgb {setrgbcolor} def", "/n {newpath} def",
      "/c {closepath} def",    "/o {stroke} def",       "/cp {currentpoint} def",
      "/sf {scalefont setfont} def", "/sw {dup stringwidth pop } def"};
  for (const char* d : kDefinitions) std::fprintf(output, "%s\n", d);
  // The turned sheet: its lower left corner at the paper's lower right, its x upwards along
  // the paper's long side. Everything after it, every image included, is drawn on it.
  if (pageformat == 1) std::fprintf(output, "%d 0 translate 90 rotate\n", pagepoints(g.height()));
  std::fputs("gsave\n\n", output);
  if (projecttitle || datetime) {
    std::fputs("f 12 sf\n", output);
    const int32_t y = pagepoints(g.height() - g.margin(2) + 2);
    if (projecttitle) {
      // The structure file's name without its folders (none for a bare name).
      const std::size_t sep = currentfile.find_last_of("/\\");
      if (sep != std::string::npos)
        pstext(pagepoints(g.margin(0)), y, currentfile.c_str() + sep + 1, 0, 0);
    }
    if (datetime) {
      std::string d = date;
      while (!d.empty() && (d.back() == '\n' || d.back() == '\r')) d.pop_back();
      pstext(pagepoints(g.width() - 5), y, d.c_str(), 2, 0);
    }
  }
  if (frame) {
    for (int32_t k = 1; k <= g.count(); ++k) {
      const PsRect& r = g.image(k);
      const int32_t corners[12] = {pagepoints(r.x0), pagepoints(r.y0), 0, pagepoints(r.x1), pagepoints(r.y0), 0,
                                   pagepoints(r.x1), pagepoints(r.y1), 0, pagepoints(r.x0), pagepoints(r.y1), 0};
      pspolygon(corners, 4, 1, 0, 1, 1, 0);
    }
  }
  pspage();
  opening = false;
  psenable(1);
  if (runmode == 0) {
    // Every setting the page uses, so that a replay writes the same page.
    JournalFields fields("_1 1 _2 ");
    fields << imagecount << pageformat << imagenumber << "_3 ";
    fields.name(filepath) << "_4 " << frame << projecttitle << datetime << insert << faceorder << normals
                          << normalsign << axes << "_5 ";
    if (!border.empty()) fields.word(border);
    fields << "_6 ";
    if (!pagesize.empty()) fields.word(pagesize);
    fields << "_7 ";
    if (insert) fields.name(insertpath);
    writejournalline(73, fields);
  }
}

void CmdPostscript::refusesheet(const PageCheck& check) {
  char text[900] = {};
  switch (check.fault) {
    case PageFault::sizeword:
    case PageFault::borderword:
      std::snprintf(text, sizeof text, loadtext(66163).c_str(),
                    check.fault == PageFault::sizeword ? "Page size" : "Border",
                    (check.fault == PageFault::sizeword ? pagesize : border).c_str(), check.word.c_str());
      break;
    case PageFault::size:
      std::snprintf(text, sizeof text, loadtext(66160).c_str(), check.word.c_str());
      break;
    case PageFault::sizecount:
    case PageFault::bordercount:
      std::snprintf(text, sizeof text, loadtext(65993).c_str(),
                    check.fault == PageFault::sizecount ? "Page size" : "Border",
                    check.fault == PageFault::sizecount ? 2 : 4,
                    (check.fault == PageFault::sizecount ? pagesize : border).c_str(), check.need, "; no page is written");
      break;
    case PageFault::across:
    case PageFault::up: {
      const std::string room = check.room > 0 ? std::to_string(check.room) + " mm" : std::string("nothing");
      std::snprintf(text, sizeof text, loadtext(check.fault == PageFault::across ? 66161 : 66162).c_str(),
                    border.c_str(), room.c_str(), static_cast<int>(check.sheet), static_cast<int>(imagecount),
                    static_cast<int>(check.need));
      break;
    }
    case PageFault::none:
      return;
  }
  appendmessage(text);
  noterunfailure(text);
}

void CmdPostscript::pspage() {
  if (output == nullptr || !sheet) return;
  sayleftout();
  // The layout of the sheet is the page set-up's: the count field is read only when a page
  // opens.
  const int32_t laidout = imagecount;
  psreadcontrols();
  imagecount = laidout;
  topage();
  std::fputs("grestore\ngsave\n", output);
  // An image number outside the layout takes the nearest image that exists.
  imagenumber = std::clamp(imagenumber, 1, sheet->count());
  // The window's picture scaled uniformly into the image and centred in it (a landscape
  // sheet is turned as a whole in the prologue).
  const ImagePlacement place = placeimage(sheet->image(imagenumber), glwidth, glheight);
  const std::string s = place.scaletext();
  std::fprintf(output, "%d %d translate \n", place.x, place.y);
  std::fprintf(output, "%s %s scale \n", s.c_str(), s.c_str());
  pagescale = static_cast<float>(place.scale());
  lastpscolour = -1;
  pslinewidth(1);
  pscolor(1);
  setctlint(controls[kShownNumber], imagenumber);
  msgid(63676);
  if (runmode == 0 && !opening) writejournalline(73, JournalFields("_1 2 _2 ") << imagenumber);
}

void CmdPostscript::psclose() {
  if (output == nullptr) return;
  sayleftout();
  endfile(*this);
  psenable(0);
  toscreen();
  if (runmode == 0) writejournalline(73, "_1 0 ");
}

void CmdPostscript::psswitch() {
  if (output == nullptr) return;
  if (postscriptmode) {
    psenable(2);
    toscreen();
    setctltext(controls[kSwitch], languageflag ? "Reopen output" : "Einschalten");
  } else {
    psenable(3);
    topage();
    setctltext(controls[kSwitch], languageflag ? "No output" : "Ausschalten");
  }
  // What is drawn while the output is off stays out of the page: a replay must switch too.
  if (runmode == 0) writejournalline(73, JournalFields("_1 3 _2 ") << (postscriptmode ? 1 : 0));
}

void CmdPostscript::psprint() {
  if (postscriptmode == 1) psclose();
  if (filepath.empty()) pschoosefile();
  if (filepath.empty()) return;
  const std::string dir = psinterfacedir.empty() ? platform::programdirectory() : psinterfacedir;
  InputFile ini;
  if (ini.open(dir + "voka_interface.ini") != FileResult::ok) return;
  char line[256];
  std::string printer;
  while (std::fgets(line, sizeof line, ini.stream()) != nullptr)
    if (std::strstr(line, "Printer:") != nullptr) {
      printer = line;
      break;
    }
  ini.close();
  const std::string command = psprintcommand(printer);
  if (command.empty()) return;
  std::string error;
  if (platform::runconfiguredcommand(command, filepath, &error) != 0 && !error.empty())
    msgidf(64980, error.c_str());
}

// A file dialog the user cancels changes nothing: the file named before stays, as the
// dialog goes on showing it.
void CmdPostscript::pschoosefile() {
  if (const std::string chosen = outputfile.choose(); !chosen.empty()) filepath = chosen;
  showfilename(filepath.c_str(), controls[kFileName], 25);
}

void CmdPostscript::pschooseinsertfile() {
  char path[256] = {};
  if (filedialog(path, 0, 0, sizeof path) > 0) insertpath = path;
  showfilename(insertpath.c_str(), controls[kInsertName], 25);
}

void CmdPostscript::psplottexts() {
  replotalltexts();
  // The texts are drawn again, into the page while the output is on.
  if (runmode == 0) writejournalline(73, "_1 4 ");
}

void CmdPostscript::pshelp() { showhelp(302); }

void CmdPostscript::hiddenfacesfailed(PictureFailure why, int64_t limit) {
  char page[600] = {};
  std::snprintf(page, sizeof page, loadtext(65783).c_str(), outputfile.target().c_str());
  char text[800] = {};
  switch (why) {
    case PictureFailure::toomanypairs:
      std::snprintf(text, sizeof text, loadtext(65780).c_str(), static_cast<long>(limit), page);
      break;
    case PictureFailure::toomanypieces:
      std::snprintf(text, sizeof text, loadtext(65781).c_str(), static_cast<long>(limit), page);
      break;
    case PictureFailure::toomuchwork:
      std::snprintf(text, sizeof text, loadtext(65785).c_str(), static_cast<long>(limit), page);
      break;
    case PictureFailure::nomemory:
      std::snprintf(text, sizeof text, loadtext(65782).c_str(), page);
      break;
    default:
      std::snprintf(text, sizeof text, "%s: %s", loadtext(63654).c_str(), page);
      break;
  }
  appendmessage(text);
  noterunfailure(text);
  abandonpage();
}

bool CmdPostscript::takesplots() const { return output != nullptr && postscriptmode != 0; }

void CmdPostscript::picturerefused() {
  if (takesplots()) abandonpage();
}

void CmdPostscript::sayleftout() {
  const int32_t faces = leftout[0], lines = leftout[1], labels = leftout[2];
  leftout[0] = leftout[1] = leftout[2] = 0;
  if (faces == 0 && lines == 0 && labels == 0) return;
  const std::string text = messagetextf(65775, faces, lines, labels);
  msgtext(text.c_str());
  noterunhint(text);
}

void CmdPostscript::abandonpage() {
  // Nothing of the page stays: the temporary file goes, an older file of its name stays.
  leftout[0] = leftout[1] = leftout[2] = 0;
  // The page is gone for a replay too, which has not the picture (a refused picture writes
  // no line) that drops it here.
  if (output != nullptr) writejournalline(73, "_1 5 ");
  if (output != nullptr && output == outputfile.stream()) outputfile.abandon();
  else if (output != nullptr) std::fclose(output);
  output = nullptr;
  toscreen();
  psenable(0);
}

std::string refusepicture(const std::string& reason) {
  std::string text = reason;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  CmdPostscript* c = postscriptcmd.get();
  const bool page = c != nullptr && c->takesplots();
  if (page) {
    // One line says both: the refusal and the page it drops are one event, and a line of the
    // page's own after it said the same a second time.
    char dropped[600] = {};
    std::snprintf(dropped, sizeof dropped, loadtext(65783).c_str(), c->outputfile.target().c_str());
    text += std::string(": ") + dropped;
  }
  appendmessage(text.c_str());
  noterunfailure(text);
  if (page) c->picturerefused();
  return text;
}

void CmdPostscript::pscancel() {
  if (output != nullptr) psclose();
  if (runmode == 0 && dialog) dialog->hide();
}

void resetpostscript() { graphicsstate.postscriptoutput = PostScriptOutput{}; }

void keepopenpostscript() {
  if (postscriptcmd == nullptr) return;
  if (postscriptcmd->output != nullptr) postscriptcmd->sayleftout();
  keepfile(*postscriptcmd);
}
