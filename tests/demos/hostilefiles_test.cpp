// Files that fight back. Every writer, on a disk that fills up (a file-size limit), leaves
// the old target byte for byte, leaves no temporary file and reports what failed; every
// reader given a FIFO, a directory or a device returns at once with a message; a save
// through a symbolic link writes where the link points; a name at the length limit saves.
// Bad input once taken in silence (IDs past the last, self-crossing outlines, values beyond
// the float range or no numbers at all, rows naming nodes that are not there) is refused
// with its reason or left out with a hint, as a headless run shows on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cpprout/exchange/nastranread.h"
#include "cpprout/exchange/patranread.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/commandids.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/edgenodelists.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/posfile.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdareader.h"
#include "cpprout/vdafs/vdawriter.h"
#include "cpprout/vdafs/vdfile.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/dialoghelpers.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// A disk that takes no more than limit bytes in any one file, for the life of the object.
class DiskLimit {
 public:
  explicit DiskLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldsignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = saved_;
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~DiskLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldsignal_);
  }

 private:
  rlimit saved_{};
  void (*oldsignal_)(int) = nullptr;
};

class HostileFiles : public AppFixture {
 protected:
  void copyexample(const std::string& name) {
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + name, scratch + "/" + name,
                  fs::copy_options::overwrite_existing);
  }
  // The files of the scratch folder whose names end in ".part~" (temporary files left).
  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(scratch))
      if (e.path().filename().string().find(".part~") != std::string::npos) found.push_back(e.path().string());
    return found;
  }
};

const std::string kOld(1000, 'o');  // the old target: 1000 bytes

// A link of the name with the extension a reader asks for, to the planted file.
std::string withext(const std::string& path, const char* ext) {
  const std::string name = path + ext;
  fs::remove(name);
  fs::create_symlink(path, name);
  return name;
}

}  // namespace

// Each writer in turn, with room for less than it writes: the old file stays, nothing is
// left beside it, and the run knows (message with the reason, failure noted).
TEST_F(HostileFiles, EveryWriterKeepsTheOldFileOnAFullDisk) {
  copyexample("block.fes");
  const std::string load = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n";
  copyexample("nastranplate.fes");
  copyexample("nastranplate.lqd");
  copyexample("plate.fes");
  copyexample("plate_stress.txt");
  copyexample("vdafs.vda");
  fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/shell.fes", scratch + "/shell.mes");
  struct Case {
    const char* name;
    std::vector<const char*> targets;
    rlim_t room;  // less than the writer writes
    std::function<void()> write;
  };
  const Case cases[] = {
      {"PostScript page", {"page.ps"}, 1200,
       [&] {
         play(writedemo("ps.dem", load + "#postscript _1 1 _2 1 0 _3 ./page.ps \n"
                                             "#plotstruct _1 1 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"
                                             "#postscript _1 0 \n"));
       }},
      {"NASTRAN deck", {"deck.dat"}, 1200,
       [&] { play(writedemo("n.dem", load + "#nastran _1 0 0 0 _2 ./deck.dat \n")); }},
      {"PATRAN file", {"model.pat"}, 1200,
       [&] { play(writedemo("p.dem", load + "#patran _1 0 0 0 _2 ./model.pat \n")); }},
      {"structure file", {"copy.fes"}, 1200,
       [&] { play(writedemo("s.dem", load + "#savestruct _1 2 _2 1 _3 ./copy \n")); }},
      {"graphic texts", {"texts.btx"}, 1200,
       [&] {
         const float p[3] = {0.5f, 0.5f, 0.0f};
         for (int32_t i = 1; i <= 40; ++i) addtext(i, 0, p, 2, "a text of a few words", 1);
         play(writedemo("t.dem", "#demovers 60\n#displaytext $s ./texts.btx \n"));
       }},
      {"ASCII pair", {"pair.efe", "pair.efp"}, 1200,
       [&] { play(writedemo("a.dem", load + "#saveascii _1 ./pair.efp \n")); }},
      {"load file", {"loads.lqd"}, 600,
       [&] {
         play(writedemo("q.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./nastranplate \n"
                                 "#loadstruct _1 4 _2 0 0 _3 ./nastranplate \n#savestruct _1 4 _2 1 _3 ./loads \n"));
       }},
      {"result store", {"results.pos"}, 300,
       [&] {
         play(writedemo("r.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                                 "#postdata $l _1 0 _2 ./plate_stress.txt \n#postdata $s _2 ./results.pos \n"));
       }},
      {"YUK surface script", {"surface.yuk"}, 1200,
       [&] {
         play(writedemo("y.dem", "#demovers 60\n#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./shell \n"));
         queuepath(scratch + "/surface.yuk");
         play(writedemo("y2.dem", "#demovers 60\n#yuk \n"));
       }},
      {"VDAFS text and binary", {"surfaces.vda", "surfaces.vd"}, 1200,
       [&] {
         resetvdafsstate();
         ASSERT_EQ(readvdafile(scratch + "/vdafs.vda").result, FileResult::ok);
         closevdafile();
         writevdafile(scratch + "/surfaces.vda");
         savevda(scratch + "/surfaces.vd");
       }},
      {"selection sets", {"sets.ewf"}, 16,
       [&] {
         play(writedemo("l.dem", load));
         std::string name = scratch + "/sets.ewf";
         for (int32_t i = 1; i <= festruct.elemcount; ++i) festruct.elemselect[i] = 1;
         saveselectionset(festruct, 0, 1);
         if (selectionsetfile(2, 1, name) != FileResult::ok)
           reportfilefailure(name, FileResult::cannotwrite, lastfileerror);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* t : c.targets) writebytes(scratch + "/" + t, std::vector<char>(kOld.begin(), kOld.end()));
    clearrunfailures();
    messages.clear();
    {
      DiskLimit full(c.room);
      c.write();
    }
    for (const char* t : c.targets) EXPECT_EQ(readfile(scratch + "/" + t), kOld) << t;
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_GE(countmessages("can not be written (the disk is full): the old file is kept"), 1);
    EXPECT_GE(runfailures(), 1);
    // With room the same writer puts the new file in place.
    c.write();
    for (const char* t : c.targets) EXPECT_NE(readfile(scratch + "/" + t), kOld) << t;
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
}

// A recording on a disk that fills up stops at the first line it cannot write: the old
// demo file stays, the run is told at once, and nothing more is recorded.
TEST_F(HostileFiles, RecordingStopsAtOnceOnAFullDisk) {
  const std::string target = scratch + "/take.dem";
  writebytes(target, std::vector<char>(kOld.begin(), kOld.end()));
  std::string name = target;
  {
    DiskLimit full(64);
    ASSERT_EQ(opendemofile(name, 1), 1);
    journalstate = JournalState::recording;
    writeversionline();
    for (int i = 0; i < 10; ++i) writejournalline(kChangestructCode, JournalFields("_1 ") << 2);
  }
  EXPECT_EQ(journalstate, JournalState::idle);
  EXPECT_EQ(countmessages("take.dem can not be written (the disk is full)"), 1);
  endrecording();
  EXPECT_EQ(readfile(target), kOld);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// Readers handed a FIFO, a directory or a device (also through a link) return at once with
// the message; nothing they hold changes.
TEST_F(HostileFiles, ReadersRefuseWhatIsNoRegularFile) {
  ASSERT_EQ(::mkfifo((scratch + "/pipe").c_str(), 0600), 0);
  fs::create_directories(scratch + "/folder");
  fs::create_symlink("/dev/zero", scratch + "/zero");
  struct Reader {
    const char* name;
    std::function<FileResult(const std::string&)> read;
  };
  const Reader readers[] = {
      {"NASTRAN deck", [](const std::string& p) { return readnastran(p); }},
      {"PATRAN file",
       [](const std::string& p) {
         TransferRecord rec;
         SettleReport settled;
         return readpatranrecord(p, rec, settled);
       }},
      {"structure file",
       [](const std::string& p) { return readstructfile(2, withext(p, ".fes").c_str(), 0, 0, 0, 0); }},
      {"graphic texts", [](const std::string& p) { return texts_read(p.c_str()); }},
      {"VDAFS text", [](const std::string& p) { return openvdafile(p); }},
      {"selection sets",
       [](const std::string& p) {
         std::string name = withext(p, ".ewf");
         return selectionsetfile(2, 0, name);
       }},
      {"demo file",
       [](const std::string& p) {
         std::string name = withext(p, ".dem");
         return opendemofile(name, 0) == -2 ? FileResult::notregular : FileResult::ok;
       }},
  };
  for (const char* leaf : {"pipe", "folder", "zero"}) {
    for (const Reader& r : readers) {
      SCOPED_TRACE(std::string(r.name) + " from " + leaf);
      EXPECT_EQ(r.read(scratch + "/" + leaf), FileResult::notregular);
    }
  }
  // Through the commands the user is told, and a playing demo fails.
  clearrunfailures();
  messages.clear();
  play(writedemo("r.dem", "#demovers 60\n#nastran $r _2 ./pipe \n#displaytext $l ./zero \n"));
  EXPECT_EQ(countmessages("is no file that can be read"), 2);
  EXPECT_GE(runfailures(), 2);
}

// A save through a symbolic link writes the file the link points to; the link stays. A
// name as long as a directory entry may be saves, though its temporary name would not fit.
TEST_F(HostileFiles, LinksAndLongNames) {
  fs::create_directories(scratch + "/real");
  writebytes(scratch + "/real/data.txt", std::vector<char>(kOld.begin(), kOld.end()));
  ::chmod((scratch + "/real/data.txt").c_str(), 0640);
  fs::create_symlink("real/data.txt", scratch + "/link.txt");
  SafeFileWriter w;
  ASSERT_TRUE(w.open(scratch + "/link.txt"));
  w.bytes("new", 3);
  ASSERT_TRUE(w.commit());
  EXPECT_TRUE(fs::is_symlink(scratch + "/link.txt"));
  EXPECT_EQ(readfile(scratch + "/real/data.txt"), "new");
  EXPECT_EQ(fs::status(scratch + "/real/data.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const std::string longname = scratch + "/" + std::string(251, 'n') + ".x";  // 253 characters
  SafeFileWriter l;
  ASSERT_TRUE(l.open(longname));
  l.bytes("long", 4);
  ASSERT_TRUE(l.commit());
  EXPECT_EQ(readfile(longname), "long");
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// Blocks large enough to go to the file past the stream's buffer keep their place between
// small writes and the stream's own text, and a full disk in the middle of one fails the
// save as a small write does.
TEST_F(HostileFiles, LargeBlocksKeepTheirPlaceAndFailAlike) {
  std::vector<char> big(3u << 20);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  auto save = [&](const std::string& name) {
    SafeFileWriter w;
    if (!w.open(name)) return false;
    w.bytes("head", 4);
    std::fprintf(w.stream(), "<%d>", 42);
    w.bytes(big.data(), big.size());
    w.bytes("|", 1);
    w.bytes(big.data(), 100000);
    std::fprintf(w.stream(), "tail");
    return w.commit();
  };
  const std::string target = scratch + "/big.bin";
  ASSERT_TRUE(save(target));
  const std::string expected =
      "head<42>" + std::string(big.begin(), big.end()) + "|" + std::string(big.data(), 100000) + "tail";
  EXPECT_TRUE(readfile(target) == expected);
  writebytes(target, std::vector<char>(kOld.begin(), kOld.end()));
  {
    DiskLimit full(1u << 20);  // full within the first large block
    EXPECT_FALSE(save(target));
  }
  EXPECT_EQ(readfile(target), kOld);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A structure file whose header asks for far more than the file holds on the disk (a
// sparse file) is refused before memory is taken.
TEST_F(HostileFiles, SparseStructureFileIsRefused) {
  createstruct(1, 8, 2, 2);
  StructureContainer& s = festruct;
  s.nodeids[1] = 1;
  s.nodecount = 1;
  ASSERT_EQ(writestructfile(2, (scratch + "/small.fes").c_str(), 0, true), FileResult::ok);
  std::vector<char> bytes = readbytes(scratch + "/small.fes");
  // 20 million nodes claimed (word 0 of the header), the rest a hole.
  const int32_t claim = 20000000;
  std::memcpy(bytes.data(), &claim, 4);
  writebytes(scratch + "/sparse.fes", bytes);
  fs::resize_file(scratch + "/sparse.fes", 400u << 20);
  resetmodelstate();
  EXPECT_EQ(readstructfile(2, (scratch + "/sparse.fes").c_str(), 0, 0, 0, 0), FileResult::toolarge);
  EXPECT_EQ(festruct.nodecount, 0);
}

namespace {

struct LimitedRun {
  int status = -1;  // exit status; -1 when the program ended by a signal
  std::string err;
};

// Runs the program headless on a demo file, as a shell does after "ulimit -f": every file
// it writes may hold at most limit bytes, and SIGXFSZ has its default action (ending the
// program) unless the program itself ignores it.
LimitedRun runlimited(const std::string& demofile, const std::string& folder, rlim_t limit) {
  LimitedRun r;
  const std::string runtime = folder + "/xdg";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const std::string program = std::string(VORNIKA_BINARY_DIR) + "/app/vornika";
  const std::string runtimevar = "XDG_RUNTIME_DIR=" + runtime;
  int pipefd[2];
  if (::pipe(pipefd) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipefd[0]);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(pipefd[1], 2);
    rlimit l{};
    ::getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &l);
    std::signal(SIGXFSZ, SIG_DFL);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), demofile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipefd[1]);
  if (pid < 0) {
    ::close(pipefd[0]);
    return r;
  }
  char buf[512];
  for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) r.err.append(buf, static_cast<size_t>(n));
  ::close(pipefd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

// The program under a file-size limit (ulimit -f): every save fails as on a full disk, the
// run exits with 1 and says which file and why, the old files stay byte for byte and no
// temporary file is left. Without a limit the same demos write every file.
TEST_F(HostileFiles, TheProgramUnderAFileSizeLimitKeepsEveryOldFile) {
  for (const char* name : {"block.fes", "nastranplate.fes", "nastranplate.lqd", "plate.fes", "plate_stress.txt", "vdafs.vda"})
    copyexample(name);
  const std::string head = "#demovers 60\n#changestruct _1 2 \n";
  const std::string block = head + "#loadstruct _1 2 _2 0 0 _3 ./block \n";
  const struct {
    const char* name;
    std::string demo;
    std::vector<const char*> targets;
    rlim_t limit;
  } cases[] = {
      {"structure file", block + "#savestruct _1 2 _2 1 _3 ./copy \n", {"copy.fes"}, 1024},
      {"ASCII pair", block + "#saveascii _1 ./pair.efp \n", {"pair.efe", "pair.efp"}, 1024},
      {"NASTRAN deck", block + "#nastran _1 0 0 0 _2 ./deck.dat \n", {"deck.dat"}, 1400},
      {"PATRAN file", block + "#patran _1 0 0 0 _2 ./model.pat \n", {"model.pat"}, 1400},
      {"PostScript page",
       block + "#postscript _1 1 _2 1 0 _3 ./page.ps \n#plotstruct _1 1 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"
               "#postscript _1 0 \n",
       {"page.ps"}, 1400},
      {"load file",
       head + "#loadstruct _1 2 _2 0 0 _3 ./nastranplate \n#loadstruct _1 4 _2 0 0 _3 ./nastranplate \n"
              "#savestruct _1 4 _2 1 _3 ./loads \n",
       {"loads.lqd"}, 600},
      {"result store",
       head + "#loadstruct _1 2 _2 0 0 _3 ./plate \n#postdata $l _1 0 _2 ./plate_stress.txt \n"
              "#postdata $s _2 ./results.pos \n",
       {"results.pos"}, 300},
      {"VDAFS text file", head + "#VDAFS 760 _1 1 _2 ./vdafs.vda \n#VDAFS 760 _1 4 _2 ./surfaces.vda \n#VDAFS -1 \n",
       {"surfaces.vda"}, 1200},
      {"VDAFS binary file", head + "#VDAFS 760 _1 1 _2 ./vdafs.vda \n#VDAFS 760 _1 3 _3 ./surfaces.vd \n#VDAFS -1 \n",
       {"surfaces.vd"}, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* t : c.targets) writebytes(scratch + "/" + t, std::vector<char>(kOld.begin(), kOld.end()));
    const std::string demo = writedemo("limited.dem", c.demo);
    const LimitedRun run = runlimited(demo, scratch, c.limit);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("can not be written (the disk is full): the old file is kept"), std::string::npos)
        << run.err;
    for (const char* t : c.targets) EXPECT_EQ(readfile(scratch + "/" + t), kOld) << t;
    EXPECT_NE(run.err.find(c.targets[0]), std::string::npos) << "the message names the file";
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    const LimitedRun free = runlimited(demo, scratch, RLIM_INFINITY);
    EXPECT_EQ(free.status, 0) << free.err;
    for (const char* t : c.targets) EXPECT_NE(readfile(scratch + "/" + t), kOld) << t;
  }
}

// The ASCII pair goes in place whole or not at all: with room for the new element file but
// not for the node file, or with a folder where the node file goes, the old element file
// stays beside the old node file, and the message names the node file and why.
TEST_F(HostileFiles, TheAsciiPairIsWrittenWholeOrNotAtAll) {
  copyexample("block.fes");
  const std::string save = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n"
                           "#saveascii _1 ./pair.efp \n";
  const std::string efe = scratch + "/pair.efe", efp = scratch + "/pair.efp";
  play(writedemo("a.dem", save));
  const size_t elems = fs::file_size(efe), nodes = fs::file_size(efp);
  ASSERT_LT(elems + 64, nodes);
  const std::vector<char> old(kOld.begin(), kOld.end());
  writebytes(efe, old);
  writebytes(efp, old);
  clearrunfailures();
  messages.clear();
  {
    DiskLimit full((elems + nodes) / 2);
    play(writedemo("a.dem", save));
  }
  EXPECT_EQ(readfile(efe), kOld);
  EXPECT_EQ(readfile(efp), kOld);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  EXPECT_EQ(countmessages("pair.efp can not be written (the disk is full)"), 1);
  EXPECT_EQ(runfailures(), 1);

  fs::remove(efp);
  fs::create_directory(efp);
  messages.clear();
  play(writedemo("a.dem", save));
  EXPECT_EQ(readfile(efe), kOld);
  EXPECT_TRUE(fs::is_directory(efp));
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  EXPECT_EQ(countmessages("pair.efp can not be written (Is a directory)"), 1);
}

// A save target that is a link leading in a circle, or to a file that does not exist, is
// refused with the reason: neither the link nor the place it names changes.
TEST_F(HostileFiles, LinksInACircleOrToNothingAreRefused) {
  copyexample("block.fes");
  fs::create_symlink("circle2.fes", scratch + "/circle1.fes");
  fs::create_symlink("circle1.fes", scratch + "/circle2.fes");
  fs::create_symlink("nothing.fes", scratch + "/dangling.fes");
  clearrunfailures();
  play(writedemo("l.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n"
                          "#savestruct _1 2 _2 1 _3 ./circle1 \n#savestruct _1 2 _2 1 _3 ./dangling \n"));
  EXPECT_EQ(countmessages("circle1.fes can not be written (it is a symbolic link that leads in a circle)"), 1);
  EXPECT_EQ(countmessages("dangling.fes can not be written (it is a symbolic link to a file that does not exist)"), 1);
  EXPECT_GE(runfailures(), 2);
  EXPECT_TRUE(fs::is_symlink(scratch + "/circle1.fes"));
  EXPECT_TRUE(fs::is_symlink(scratch + "/dangling.fes"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(scratch + "/nothing.fes")));
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// Readers of whole texts refuse a file beyond their limit, and every text reader refuses a
// sparse file (1.9 GB of holes), before reading it, with a message that says why.
TEST_F(HostileFiles, LargeAndSparseTextFilesAreRefusedAtOnce) {
  const std::string small = scratch + "/small.txt";
  writebytes(small, std::vector<char>(100, 'x'));
  std::string text;
  EXPECT_EQ(readwholefile(small, text, 99), FileResult::toolarge);
  EXPECT_EQ(text, "");
  ASSERT_EQ(readwholefile(small, text, 100), FileResult::ok);
  EXPECT_EQ(text, std::string(100, 'x'));

  copyexample("block.fes");
  auto sparse = [&](const std::string& name, const std::string& head) {
    const std::string path = scratch + "/" + name;
    writebytes(path, std::vector<char>(head.begin(), head.end()));
    fs::resize_file(path, int64_t{1900} << 20);
  };
  sparse("holes.vda", "P1 = POINT / 1 2 3\n");
  sparse("holes.txt", "0 1 1\nt\n\n");
  sparse("holes.efe", "1 40 1 1 1 2 3 4\n");
  sparse("holes.efp", "1 0 0 0\n");
  clearrunfailures();
  messages.clear();
  play(writedemo("s.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n"
                          "#postdata $l _1 0 _2 ./holes.txt \n#VDAFS 760 _1 1 _2 ./holes.vda \n"
                          "#loadascii _1 0 0 0 0 0 0 0 0 _2 ./holes.efp \n"));
  EXPECT_EQ(countmessages("is not read: it is a file of 1900 MB that the disk holds almost nothing of"), 3);
  EXPECT_GE(runfailures(), 3);
  EXPECT_EQ(vdastore.count, 0);
}

// A writer that cannot create its file names it and says why (here: its folder is missing).
TEST_F(HostileFiles, WritersThatCannotCreateTheirFileSayWhich) {
  copyexample("plate.fes");
  copyexample("plate_stress.txt");
  clearrunfailures();
  play(writedemo("w.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                          "#postscript _1 1 _2 1 0 _3 ./no/such/page.ps \n#saveascii _1 ./no/such/pair.efp \n"
                          "#postdata $l _1 0 _2 ./plate_stress.txt \n#postdata $s _2 ./no/such/results.pos \n"));
  EXPECT_EQ(countmessages("no/such/page.ps can not be written (No such file or directory)"), 1);
  EXPECT_EQ(countmessages("no/such/pair.efe can not be written (No such file or directory)"), 1);
  EXPECT_EQ(countmessages("no/such/results.pos can not be written (No such file or directory)"), 1);
  EXPECT_EQ(runfailures(), 3);
}

namespace {

// Reads a structure file the run saved into the container of its type; false when it does
// not read.
bool readsaved(int32_t type, const std::string& file) {
  freestruct(type);
  return readstructfile(type, file.c_str(), 0, 0, 0, 0) == FileResult::ok;
}

// Whether every node entry of every row names a node of the container, and every node ID
// and element ID is positive.
bool rowsnameexistingnodes(const StructureContainer& s) {
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    if (r[0] <= 0) return false;
    for (int32_t w = 4; w < s.rowwidth; ++w)
      if (std::abs(r[w]) > s.nodecount) return false;
  }
  for (int32_t v = 1; v <= s.nodecount; ++v)
    if (s.nodeids[v] <= 0) return false;
  return true;
}

// A demo run on bad input: the files it reads, what it must end with, and a look at what
// it saved (in this process, after the run).
struct BadInput {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // written into the scratch folder
  std::string demo;
  int status;
  std::vector<std::string> said;  // on standard error (nothing there when empty)
  std::function<void()> check;
};

// Bad input that was once taken in silence: what cannot be used is refused with its reason
// (exit status 1), or, where the rest of the input is used, left out with a hint on standard
// error (exit status 0); what the run saved afterwards holds nothing unusable.
class BadInputs : public HostileFiles {
 protected:
  void expectruns(const std::vector<BadInput>& cases) {
    for (const BadInput& c : cases) {
      SCOPED_TRACE(c.name);
      for (const char* ext : {".mes", ".fes"}) fs::remove(scratch + "/after" + ext);
      for (const auto& [name, text] : c.files) writebytes(scratch + "/" + name, std::vector<char>(text.begin(), text.end()));
      const LimitedRun run = runlimited(writedemo("bad.dem", c.demo), scratch, RLIM_INFINITY);
      EXPECT_EQ(run.status, c.status) << run.err;
      for (const std::string& text : c.said) EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
      if (c.said.empty()) {
        EXPECT_EQ(run.err, "");
      }
      resetmodelstate();
      resetpoststate();
      c.check();
    }
  }
  std::string after() const { return scratch + "/after"; }
};

// A macro structure of an L-shaped polygon (ID 1, type 105) and a quadrilateral beside it
// (ID quadid) on the nodes 1 to 8, the last of them with the ID nodeid, saved as file.
void polygonbeside(const std::string& file, int32_t quadid, int32_t nodeid) {
  createstruct(4, 48, 20, 1);
  StructureContainer& m = macrostruct;
  const float points[8][2] = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}, {6, 0}, {6, 2}};
  for (int32_t v = 1; v <= 8; ++v) {
    m.nodeids[v] = v == 8 ? nodeid : v;
    m.editcoord(v)[0] = points[v - 1][0];
    m.editcoord(v)[1] = points[v - 1][1];
  }
  m.nodecount = 8;
  const std::vector<std::vector<int32_t>> rows = {{1, 105, 1, 1, 1, 2, 3, 4, 5, 6, 1}, {quadid, 40, 1, 1, 2, 7, 8, 3}};
  for (const std::vector<int32_t>& r : rows) {
    const int32_t e = ++m.elemcount;
    std::copy(r.begin(), r.end(), m.editrow(e));
    m.elemselect[e] = 1;
  }
  ASSERT_EQ(writestructfile(1, file.c_str(), 0, true), FileResult::ok);
}

}  // namespace

// The first macro element, a polygon, is not meshed when its mesh would take IDs past the
// last element or node ID: the polygon stays. A polygon whose outline crosses itself (a
// pentagram, as the bow tie) is not even defined.
TEST_F(BadInputs, MeshmacroRefusesWhatItCannotMesh) {
  polygonbeside(scratch + "/topelement.mes", kMaxElementId - 6, 8);
  polygonbeside(scratch + "/topnode.mes", 2, kMaxNodeId - 6);
  resetmodelstate();
  const std::string mesh = "#ewahldlg $a \n#division 321 _1 2 1 2 0.700000 \n#meshmacro \n#savestruct _1 1 _2 1 _3 ./after \n";
  std::string pentagram = "#demovers 60\n#loescheall \n#changestruct _1 1 \n";
  for (int k = 0; k < 5; ++k) {
    char line[100];
    std::snprintf(line, sizeof line, "#defnode $e _1 1 %d 0 _2 %f,%f,0 \n", k, 3 * std::cos(M_PI / 2 + k * 2 * M_PI / 5),
                  3 * std::sin(M_PI / 2 + k * 2 * M_PI / 5));
    pentagram += line;
  }
  pentagram += "#defelem _1 1 105 1 1 _2 1,3,5,2,4,1 \n#ewahldlg $t 1 \n#deleteelem _1 0 0 \n" + mesh;
  // The polygon stays as it was, the first of the macro elements.
  const auto polygonstays = [this](int32_t elements) {
    return [this, elements] {
      ASSERT_TRUE(readsaved(1, after() + ".mes"));
      EXPECT_EQ(macrostruct.elemcount, elements);
      EXPECT_EQ(macrostruct.row(1)[1], 105);
      EXPECT_TRUE(rowsnameexistingnodes(macrostruct));
    };
  };
  const std::string noids = "Polygon element 1 can not be meshed: no IDs are left for its";
  expectruns({
      {"element IDs at their top", {}, "#demovers 60\n#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./topelement \n" + mesh,
       1, {noids}, polygonstays(2)},
      {"node IDs at their top", {}, "#demovers 60\n#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./topnode \n" + mesh, 1,
       {noids}, polygonstays(2)},
      // The rule of every reading: the definition refuses it, nothing is meshed or saved.
      {"a pentagram", {}, pentagram, 1, {"*** Element 1 refused: its outline crosses or touches itself"},
       [this] { EXPECT_FALSE(fs::exists(after() + ".mes")); }},
  });
}

namespace {

// A drawing of the entities (group pairs as text) on layer 0.
std::string drawingof(const std::string& entities) {
  return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n0\n62\n7\n0\nENDTAB\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The getautocad lines that read the drawing into the macro structure (polygon kind T45,
// mesh type 42, m = n = 1), which is then saved as after.mes.
std::string readdrawing(const std::string& file) {
  return "#demovers 60\n#changestruct _1 1 \n#getautocad $f _4 ./" + file + " \n#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 1 1 42 0 _4 ./" +
         file + " _5 1 0 _7 0 \n#savestruct _1 1 _2 1 _3 ./after \n";
}

}  // namespace

// A bulge too small to bow a side out of the floats' resolution is a straight side (the
// element stays what the square without it is), one just above it an arc; a closed polyline
// that doubles back leaves no row naming a node that is not there.
TEST_F(BadInputs, DxfPolylinesKeepTheirShapeAndTheirNodes) {
  // The square from (0, 0) to (10, 10) whose first side has the bulge.
  const auto square = [](const char* bulge) {
    return drawingof(std::string("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n42\n") + bulge +
                     "\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n");
  };
  // The element's type, and every node a corner or the middle of the first side.
  const auto side = [this](int32_t type, float middle) {
    return [this, type, middle] {
      ASSERT_TRUE(readsaved(1, after() + ".mes"));
      ASSERT_EQ(macrostruct.elemcount, 1);
      EXPECT_EQ(macrostruct.row(1)[1], type);
      for (int32_t v = 1; v <= macrostruct.nodecount; ++v) {
        const float* p = macrostruct.coord(v);
        const bool corner = (p[0] == 0 || p[0] == 10) && (p[1] == 0 || p[1] == 10);
        EXPECT_TRUE(corner || (std::fabs(p[0] - 5) < 1e-5f && std::fabs(p[1] - middle) < 1e-7f)) << p[0] << " " << p[1];
      }
    };
  };
  const std::string doublingback =
      drawingof("0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n0\nVERTEX\n8\n0\n10\n0\n20\n0\n30\n0\n"
                "0\nVERTEX\n8\n0\n10\n2\n20\n0\n30\n0\n42\n.5\n0\nVERTEX\n8\n0\n10\n1\n20\n0\n30\n0\n"
                "0\nVERTEX\n8\n0\n10\n2\n20\n0\n30\n0\n42\n1\n0\nSEQEND\n8\n0\n");
  expectruns({
      {"bulge 1e-16", {{"b.dxf", square("1e-16")}}, readdrawing("b.dxf"), 0, {}, side(40, 0)},
      {"bulge 1e-17", {{"b.dxf", square("1e-17")}}, readdrawing("b.dxf"), 0, {}, side(40, 0)},
      {"bulge 1e-18", {{"b.dxf", square("1e-18")}}, readdrawing("b.dxf"), 0, {}, side(40, 0)},
      {"bulge 1e-6, an arc still", {{"b.dxf", square("1e-6")}}, readdrawing("b.dxf"), 0, {}, side(42, -5e-6f)},
      // Its outline runs along one line and back: no face, left out and said; the drawing
      // then gives nothing, which fails the run and leaves nothing to save.
      {"a closed polyline that doubles back", {{"d.dxf", doublingback}}, readdrawing("d.dxf"), 1,
       {"d.dxf: 1 elements were left out: 1 have an outline that crosses or touches itself", "No entities from AutoCAD read"},
       [this] { EXPECT_FALSE(fs::exists(after() + ".mes")); }},
  });
}

// A NASTRAN deck: GRID coordinates that are no numbers are refused as those beyond the
// float range are, so is the element ID past the last, and elements whose corners lie on
// one or two points are left out: said on standard error, the rest read. A structure larger
// than a picture can take is refused by the plot.
TEST_F(BadInputs, NastranDecksAndPicturesSayWhatTheyLeaveOut) {
  const std::string deck = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
                           "GRID,5,,nan,0.,0.\nGRID,6,,1.,NaN,0.\nGRID,7,,0.,0.,inf\nGRID,8,,1.+39,0.,0.\n"
                           "CQUAD4,1,1,1,2,3,4\nCQUAD4,2147483647,1,1,2,3,4\nCQUAD4,10,1,1,1,2,2\nCTRIA3,11,1,3,3,3\n"
                           "CHEXA,12,1,1,1,1,1,2,2\n,2,2\nENDDATA\n";
  const std::string large = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.e19,0.,0.\nGRID,3,,1.e19,1.e19,0.\nGRID,4,,0.,1.e19,0.\n"
                            "CQUAD4,1,1,1,2,3,4\nENDDATA\n";
  const std::string read = "#demovers 60\n#changestruct _1 2 \n#nastran $r _2 ./deck.dat \n";
  expectruns({
      {"a deck with bad values, the ID past the last and collapsed elements",
       {{"deck.dat", deck}},
       read + "#savestruct _1 2 _2 1 _3 ./after \n",
       0,
       {"5 cards refused: an ID or a value is invalid or the points do not fit the card (first: GRID 5)",
        "deck.dat: 3 elements were left out: 3 have no length, area or volume (first: CQUAD4 10)"},
       [this] {
         ASSERT_TRUE(readsaved(2, after() + ".fes"));
         EXPECT_EQ(festruct.elemcount, 1);
         EXPECT_EQ(festruct.nodecount, 4);
         EXPECT_EQ(festruct.row(1)[0], 1);
       }},
      {"a structure larger than a picture",
       {{"deck.dat", large}},
       read + "#postscript _1 1 _2 1 0 _3 ./page.ps \n#plotstruct _1 1 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"
              "#postscript _1 0 \n",
       1,
       {"The structure is not drawn: it extends over 1e+19, more than a picture can take"},
       [] {}},
  });
}

namespace {

// The packets of a PATRAN file by type: the type in columns 1-2 of each header, the data
// lines it announces in columns 19-26.
std::map<int, int> patranpackets(const std::string& text) {
  std::map<int, int> packets;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 26) break;
    ++packets[std::stoi(line.substr(0, 2))];
    for (int k = std::stoi(line.substr(18, 8)); k > 0; --k) std::getline(in, line);
  }
  return packets;
}

}  // namespace

// The exchange readers on their own files and on decks that were once read in silence:
// what they pass over is said on standard error and the rest read (exit status 0); a read
// that reads nothing fails (exit status 1); a read file never takes the project's name.
TEST_F(BadInputs, ExchangeReadsSayWhatTheyPassOver) {
  for (const char* name : {"nastranplate.fes", "nastranplate.lqd", "block.fes"}) copyexample(name);
  const std::string block = readfile(scratch + "/block.fes");
  const std::string head = "#demovers 60\n#changestruct _1 2 \n";
  const std::string plate = head + "#loadstruct _1 2 _2 0 0 _3 ./nastranplate \n";
  const std::string save = "#savestruct _1 2 _2 1 _3 ./after \n";
  const std::string grids = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
                            "GRID,5,,0.,0.,1.\nGRID,6,,1.,0.,1.\nGRID,7,,1.,1.,1.\nGRID,8,,0.,1.,1.\n";
  const std::string flat = grids + "GRID,9,,5.,5.,5.\nGRID,10,,5.,5.,5.\nGRID,11,,5.,5.,5.\nGRID,12,,5.,5.,5.\n"
                           "CHEXA,1,1,1,2,3,4,1,2\n,3,4\nCTETRA,2,1,1,2,3,3\nCQUAD4,3,1,9,10,11,12\n"
                           "CHEXA,4,1,1,2,3,4,5,6\n,7,8\nCQUAD4,4,1,5,6,7,8\nENDDATA\n";
  // A fixed-field line: the name in 8 columns, then the fields right-aligned in width columns.
  const auto columns = [](const char* name, std::vector<const char*> fields, int width) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%-8s", name);
    std::string line = buf;
    for (const char* f : fields) {
      std::snprintf(buf, sizeof buf, "%*s", width, f);
      line += buf;
    }
    return line + "\n";
  };
  const std::string junk = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n" +
                           columns("GRID", {"5", "", "1.5abc", "0.", "0."}, 8) +
                           columns("GRID*", {"6", "", "1-2-3", "0."}, 16) + columns("*", {"0."}, 16) +
                           "GRID,7,,0x1p200,0.,0.\nCQUAD4,1,1,1,2,3,4\nENDDATA\n";
  const std::string quad = "BEGIN BULK\nGRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\n"
                           "CQUAD4,1,1,1,2,3,4\nENDDATA\n";
  // The coordinates of a node in PATRAN's fields of 16 columns.
  const auto patranxyz = [](double x, double y, double z) {
    char line[80];
    std::snprintf(line, sizeof line, "%16.1f%16.1f%16.1f\n", x, y, z);
    return std::string(line);
  };
  // Nodes 10, 20, 30 on one line and the triangle on them.
  std::string patranflat = "25       0       0       1\nflat\n";
  for (int id = 10; id <= 30; id += 10)
    patranflat += " 1" + std::string(6, ' ') + std::to_string(id) + "       0       2\n" + patranxyz(id, 0, 0) +
                  "0G       6       0       0  000000\n";
  patranflat += " 2       1       3       2       0       0\n       3       0       0\n      10      20      30\n";
  // A square of nodes 10..40, the quadrilateral on it and triangle 6 whose node list holds 0.
  std::string patranzero = "25       0       0       1\nzero\n";
  for (int id = 10; id <= 40; id += 10)
    patranzero += " 1" + std::string(6, ' ') + std::to_string(id) + "       0       2\n" +
                  patranxyz(id == 20 || id == 30 ? 1 : 0, id >= 30 ? 1 : 0, 0) + "0G       6       0       0  000000\n";
  patranzero += " 2       1       4       2       0       0\n       4       0       0\n      10      20      30      40\n"
                " 2       6       3       2       0       0\n       3       0       0\n      10      20       0\n";
  expectruns({
      {"the program's own PATRAN file with a force",
       {},
       plate + "#patran _1 0 0 0 _2 ./plate.pat \n#patran $r _2 ./plate.pat \n" + save,
       0,
       {"1 packets of type 7 (node loads) are not read: the reading takes the nodes, elements and coordinate frames"},
       [this] {
         const std::map<int, int> packets = patranpackets(readfile(scratch + "/plate.pat"));
         ASSERT_EQ(packets.at(7), 1);
         ASSERT_TRUE(readsaved(2, after() + ".fes"));
         EXPECT_EQ(festruct.elemcount, packets.at(2));
         EXPECT_EQ(festruct.nodecount, packets.at(1));
       }},
      {"the PATRAN load file alone: nothing read",
       {},
       plate + "#patran _1 0 1 0 _2 ./apart.pat \n#patran $r _2 ./apart.pload \n",
       1,
       {"packets of type 7 (node loads) are not read", "Not read: "},
       [] {}},
      {"a PATRAN file whose only element is flat: nothing read, the structure kept",
       {{"flat.pat", patranflat}},
       plate + "#patran $r _2 ./flat.pat \n" + save,
       1,
       {"flat.pat: 1 elements were left out: 1 have no length, area or volume", "flat.pat holds no element that can be read",
        "Not read: "},
       [this] {
         ASSERT_TRUE(readsaved(2, after() + ".fes"));
         EXPECT_EQ(festruct.elemcount, 4);
       }},
      {"a PATRAN element whose node list holds 0: left out, and no deck written from the model holds it",
       {{"zero.pat", patranzero}},
       head + "#patran $r _2 ./zero.pat \n" + save + "#nastran _1 0 0 0 _2 ./zero.dat \n",
       0,
       {"zero.pat: 1 elements were left out: 1 have a blank corner or name a node that is not there (first: element 6, node 0)"},
       [this] {
         ASSERT_TRUE(readsaved(2, after() + ".fes"));
         ASSERT_EQ(festruct.elemcount, 1);
         EXPECT_EQ(festruct.row(1)[1], 40);
         // Every element card of the deck names its grid points: no field of 0 among them.
         const std::string deck = readfile(scratch + "/zero.dat");
         std::istringstream in(deck);
         int32_t cards = 0;
         for (std::string line; std::getline(in, line);) {
           if (line.rfind("CQUAD4", 0) != 0 && line.rfind("CTRIA3", 0) != 0) continue;
           ++cards;
           std::vector<std::string> fields;
           std::istringstream f(line);
           for (std::string field; std::getline(f, field, ',');) fields.push_back(field);
           for (size_t k = 3; k < fields.size(); ++k) {
             if (fields[k].find_first_not_of(' ') != std::string::npos) {
               EXPECT_NE(std::stoi(fields[k]), 0) << line;
             }
           }
         }
         EXPECT_EQ(cards, 1) << deck;
         EXPECT_EQ(deck.find("CTRIA3"), std::string::npos) << deck;
       }},
      {"a deck with flat elements and a repeated ID",
       {{"deck.dat", flat}},
       head + "#nastran $r _2 ./deck.dat \n" + save,
       0,
       {"deck.dat: 3 elements were left out: 3 have no length, area or volume (first: CHEXA 1)",
        "1 elements repeat the ID of an earlier element (4): they were given new IDs from 5 on"},
       [this] {
         ASSERT_TRUE(readsaved(2, after() + ".fes"));
         ASSERT_EQ(festruct.elemcount, 2);
         EXPECT_EQ(festruct.row(1)[0], 4);
         EXPECT_EQ(festruct.row(2)[0], 5);
       }},
      {"real fields with text behind the number, in free, small and large field",
       {{"deck.dat", junk}},
       head + "#nastran $r _2 ./deck.dat \n" + save,
       0,
       {"3 cards refused: an ID or a value is invalid or the points do not fit the card (first: GRID 5)"},
       [this] {
         ASSERT_TRUE(readsaved(2, after() + ".fes"));
         EXPECT_EQ(festruct.nodecount, 4);
       }},
      {"a deck read after a project, then a deck written: the project stays",
       {{"quad.dat", quad}},
       head + "#loadstruct _1 2 _2 0 0 _3 ./block \n#nastran $r _2 ./quad.dat \n#nastran _1 0 0 0 _2 ./out.dat \n",
       0,
       {},
       [this, &block] {
         EXPECT_EQ(readfile(scratch + "/block.fes"), block);
         ASSERT_TRUE(readsaved(2, scratch + "/quad.fes"));
         EXPECT_EQ(festruct.elemcount, 1);
         const std::string deck = readfile(scratch + "/out.dat");
         EXPECT_NE(deck.find("$ Project file: " + scratch + "/quad\n"), std::string::npos) << deck;
         EXPECT_EQ(countof(deck, "\nGRID, "), 4) << deck;
       }},
  });
}

// Result vectors whose squares pass the float range go into a ".pos" file and come back;
// records of vectors longer than the largest float, and of values that are no numbers, are
// skipped with a hint. A VDAFS number beyond the float range is a statement that cannot be
// read: the reading ends there, refused.
TEST_F(BadInputs, ResultsAndSurfacesBeyondTheFloatRange) {
  const std::string plate = readfile(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes");
  const std::string results = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                              "#postdata $l _1 0 _2 ./values.txt \n#postdata $s _2 ./values.pos \n#postdata $b _2 ./values.pos \n";
  // Displacements of the plate's nine nodes, node 2's as given.
  const auto displacements = [&plate](const char* second) {
    std::string t = "1 1 3\nDisplacement\n\n";
    for (int32_t n = 1; n <= 9; ++n) t += std::to_string(n) + " " + (n == 2 ? second : "0.0 0.0 0.1") + "\n";
    return std::vector<std::pair<std::string, std::string>>{{"plate.fes", plate}, {"values.txt", t}};
  };
  // The ".pos" file the run wrote reads again, with the vectors of all nodes but those left out.
  const auto stored = [this](int32_t nodes) {
    return [this, nodes] {
      ASSERT_TRUE(readsaved(2, scratch + "/plate.fes"));
      ASSERT_EQ(post_read_pos(scratch + "/values.pos").result, FileResult::ok);
      ASSERT_EQ(poststore.setcount(), 1);
      int32_t given = 0;
      for (int32_t n = 1; n <= poststore.nodecount; ++n) given += poststore.sets[0].given(n) ? 1 : 0;
      EXPECT_EQ(given, nodes);
    };
  };
  expectruns({
      {"a vector of length 2e19", displacements("2e19 0.0 0.1"), results, 0, {}, stored(9)},
      {"a vector longer than the largest float", displacements("3e38 3e38 0.0"), results, 0,
       {"1 records skipped: a vector is longer than the largest number a result can hold (first: ID 2)"}, stored(8)},
      {"a value that is no number", displacements("nan 0.0 0.1"), results, 0,
       {"1 records skipped: a value is not a number (first in line 5: \"nan\")"}, stored(8)},
      {"a VDAFS point beyond the float range",
       {{"points.vda", "P1 = POINT / 1., 2., 3.\nP2 = POINT / 1.E300, 0., 0.\nP3 = POINT / 4., 5., 6.\n"}},
       "#demovers 60\n#changestruct _1 2 \n#VDAFS 760 _1 1 _2 ./points.vda \n#VDAFS 760 _1 4 _2 ./after.vda \n#VDAFS -1 \n",
       1,
       {"statement P2 in line 2 can not be read", "The 1 statements before it have been read"},
       [this] {
         const std::string saved = readfile(scratch + "/after.vda");
         EXPECT_NE(saved.find("P1"), std::string::npos) << saved;
         EXPECT_EQ(saved.find("P2"), std::string::npos) << saved;
       }},
  });
}

// A deformed picture whose coordinates would leave what a picture can take (a displacement
// of 1.9e19 at scale 1, or the scale 1e30) is refused naming the first node that leaves, in
// every deformed style, in the vibration's frames and in the deformed contour plot: nothing
// is drawn, the page that was to take it is not written and an older one stays as it was.
TEST_F(BadInputs, DeformedPicturesBeyondWhatAPictureCanTake) {
  const std::string plate = readfile(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes");
  ASSERT_TRUE(readsaved(2, std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes"));
  ASSERT_GE(festruct.nodecount, 2);
  // Where node n goes: its coordinate c moved by factor times v, as the message gives it.
  const auto reach = [](int32_t n, int32_t c, float factor, float v) {
    char text[80];
    std::snprintf(text, sizeof text, "node %d moves to %g", n,
                  static_cast<double>(festruct.coord(n)[c]) + static_cast<double>(factor) * v);
    return std::string(text);
  };
  const std::string far2 = reach(2, 0, 1.0f, 1.9e19f), scaled1 = reach(1, 2, 1e30f, 0.1f);
  const std::string scaled1back = reach(1, 2, -1e30f, 0.1f);
  resetmodelstate();
  const std::string values = "1 1 3\nDisplacement\n\n";
  std::string far = values, near = values;
  for (int32_t n = 1; n <= 9; ++n) {
    far += std::to_string(n) + (n == 2 ? " 1.9e19 0.0 0.1\n" : " 0.0 0.0 0.1\n");
    near += std::to_string(n) + " 0.0 0.0 0.1\n";
  }
  const std::string load = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n"
                           "#postdata $l _1 0 _2 ./values.txt \n";
  const std::string page = "#postscript _1 1 _2 1 0 _3 ./page.ps \n";
  const auto deform = [](int32_t style, int32_t superimpose, const char* scale) {
    return "#vectorfield 372 _1 " + std::to_string(style) + " 2 1 " + std::to_string(superimpose) + " 30 " + scale +
           " _2 1,2 _3 0,1 \n";
  };
  const auto vibrate = [](int32_t style, const char* amplitude) {
    return "#vectorfield 373 $p _1 1 " + std::to_string(style) + " 12 2 0 " + amplitude + " 20 _2 0,0 \n";
  };
  const std::string older = "%!PS an older page\n";
  const auto olderstays = [this, &older] { EXPECT_EQ(readfile(scratch + "/page.ps"), older); };
  const std::vector<std::pair<std::string, std::string>> farfiles = {
      {"plate.fes", plate}, {"values.txt", far}, {"page.ps", older}};
  const std::vector<std::pair<std::string, std::string>> nearfiles = {
      {"plate.fes", plate}, {"values.txt", near}, {"page.ps", older}};
  std::vector<std::pair<std::string, std::string>> contourfiles = nearfiles;
  contourfiles.emplace_back("temperature.txt", readfile(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate_temperature.txt"));
  const std::string refused = "The deformed structure is not drawn: ";
  expectruns({
      {"edges, 1.9e19", farfiles, load + page + deform(0, 0, "1") + "#postscript _1 0 \n", 1, {refused + far2},
       olderstays},
      {"edges over the undeformed ones, scale 1e30", nearfiles, load + page + deform(0, 1, "1e30") + "#postscript _1 0 \n",
       1, {refused + scaled1}, olderstays},
      {"faces, 1.9e19", farfiles, load + page + deform(1, 0, "1") + "#postscript _1 0 \n", 1, {refused + far2},
       olderstays},
      {"hidden lines, scale 1e30", nearfiles, load + page + deform(3, 0, "1e30") + "#postscript _1 0 \n", 1,
       {refused + scaled1}, olderstays},
      {"vibration of the edges, 1.9e19", farfiles, load + vibrate(0, "1"), 1, {refused + far2}, olderstays},
      {"vibration of the faces, amplitude 1e30", nearfiles, load + vibrate(1, "1e30"), 1, {refused + scaled1},
       olderstays},
      {"vibration, amplitude -1e30", nearfiles, load + vibrate(0, "-1e30"), 1, {refused + scaled1back}, olderstays},
      {"temperatures on the plate deformed 1e30 times", contourfiles,
       load + "#postdata $l _1 0 _2 ./temperature.txt \n" + deform(0, 0, "1") +
           "#scalarfield 362 $n \n#scalarfield 362 $s 2 _1 0 1.000000 _2  \n" + page +
           "#scalarfield 364 _1 2 0 2 2 1 1 0 _2 30 1e30 _3  _4  _5  _6  _7 0 0 1 \n#postscript _1 0 \n",
       1, {refused + scaled1}, olderstays},
  });
}


namespace {

// A LINE on layer 0 from (x1, y1, 0) to (x2, y2, 0), one of its values replaced when code
// names it.
std::string dxfline(double x1, double y1, double x2, double y2, int code = 0, const std::string& value = "") {
  std::string out = "0\nLINE\n8\n0\n";
  const std::pair<int, double> groups[] = {{10, x1}, {20, y1}, {30, 0}, {11, x2}, {21, y2}, {31, 0}};
  for (const auto& [c, v] : groups) out += std::to_string(c) + "\n" + (c == code ? value : std::to_string(v)) + "\n";
  return out;
}

// The outline of points as an LWPOLYLINE (closed), with extra groups after its flags.
std::string lwpolyline(const std::vector<std::array<double, 2>>& points, const std::string& extra = "") {
  std::string out = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(points.size()) + "\n70\n1\n" + extra;
  for (const auto& p : points) out += "10\n" + std::to_string(p[0]) + "\n20\n" + std::to_string(p[1]) + "\n";
  return out;
}

// The corners of an entity of four corners (3DFACE, SOLID) as groups 10..13.
std::string fourcorners(const char* name, const std::vector<std::array<double, 2>>& c, const std::string& extra = "") {
  std::string out = std::string("0\n") + name + "\n8\n0\n" + extra;
  for (int k = 0; k < 4; ++k)
    out += std::to_string(10 + k) + "\n" + std::to_string(c[k][0]) + "\n" + std::to_string(20 + k) + "\n" +
           std::to_string(c[k][1]) + "\n" + std::to_string(30 + k) + "\n0\n";
  return out;
}

// The five points of a star of radius 3 about (x, 0), every second one (a pentagram), or in
// turn (a pentagon).
std::vector<std::array<double, 2>> star(double x, bool pentagram) {
  std::vector<std::array<double, 2>> p;
  for (int k = 0; k < 5; ++k) {
    const double a = M_PI / 2 + (pentagram ? 4 : 2) * M_PI * k / 5;
    p.push_back({x + 3 * std::cos(a), 3 * std::sin(a)});
  }
  return p;
}

// Whether the closed polygon has two sides, not neighbours, that cross each other, each
// through the inside of the other.
bool crossesitself(const std::vector<std::array<double, 2>>& p) {
  const size_t n = p.size();
  const auto side = [](const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c) {
    const double v = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0;
  };
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const auto &a = p[i], &b = p[(i + 1) % n], &c = p[j], &d = p[(j + 1) % n];
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) return true;
    }
  return false;
}

// The outline of a saved element in the x-y plane: corners with the nodes of its edges in
// turn (a solid: its bottom face's corners); empty for lines and points.
std::vector<std::array<double, 2>> outlineof(const StructureContainer& s, int32_t e) {
  const int32_t* r = s.row(e);
  const int32_t type = r[1];
  std::vector<int32_t> nodes;
  if (type == 105 || type == 400) {
    for (int32_t w = 4; w < s.rowwidth && r[w] != 0 && !(w > 4 && std::abs(r[w]) == std::abs(r[4])); ++w)
      nodes.push_back(std::abs(r[w]));
  } else if (type / 10 == 3 || type / 10 == 4) {
    const int32_t corners = type / 10;
    std::vector<std::vector<int32_t>> edges(static_cast<size_t>(corners));
    for (int32_t w = 4 + corners, k = 0; k < corners && w < s.rowwidth; ++k) {
      if (type % 10 == 2) {
        if (r[w] != 0) edges[static_cast<size_t>(k)].push_back(r[w]);
        ++w;
      } else if (type % 10 == 5) {
        for (; w < s.rowwidth; ++w) {
          if (r[w] == 0) { ++w; break; }
          edges[static_cast<size_t>(k)].push_back(std::abs(r[w]));
          if (r[w] < 0) { ++w; break; }
        }
      }
    }
    for (int32_t k = 0; k < corners; ++k) {
      nodes.push_back(r[4 + k]);
      for (int32_t v : edges[static_cast<size_t>(k)]) nodes.push_back(v);
    }
  } else if (type / 10 == 6 || type / 10 == 8) {
    for (int32_t k = 0; k < (type / 10 == 6 ? 3 : 4); ++k) nodes.push_back(r[4 + k]);
  }
  std::vector<std::array<double, 2>> p;
  for (int32_t v : nodes) p.push_back({s.coord(v)[0], s.coord(v)[1]});
  return p;
}

// The getautocad lines that read the drawing into the macro structure with the polygon
// kind (0 T45, 1 T105, 2 T400), which is then saved as after.mes.
std::string readdrawingas(const std::string& file, int kind) {
  std::string demo = readdrawing(file);
  const std::string from = "_2 50 160 0 1";
  demo.replace(demo.find(from), from.size(), "_2 50 160 " + std::to_string(kind) + " 1");
  return demo;
}

}  // namespace

// A coordinate or another number of an entity that is no number, not finite or beyond 1e20
// in magnitude leaves its entity out, whatever the entity, said on standard error with the
// first of them (each kind and group: the conversion's tests); a number too small for a
// float reads as 0. A drawing with nothing else is refused.
TEST_F(BadInputs, DxfValuesThatAreNoNumbersLeaveTheirEntityOut) {
  const std::string good = dxfline(100, 100, 110, 100);
  const std::string vertex = "0\nVERTEX\n8\n0\n10\n";
  const std::string face = "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n12\n10\n22\n10\n32\n0\n13\nnan\n23\n10\n33\n0\n";
  const std::string bad[] = {
      face,                                                                   // the fourth x nan
      "0\nSOLID\n8\n0\n10\n0\n20\n0\n11\n10\n21\ninf\n12\n0\n22\n10\n",             // a y inf
      dxfline(0, 0, 10, 0, 31, "1e30"),                                       // a z 1e30
      "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n1\n10\nnan\n20\n0\n10\n10\n20\n0\n10\n0\n20\n10\n",  // a vertex x nan
      "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n" + vertex + "0\n20\n0\n" + vertex + "10\n20\n1e39\n" + vertex +
          "10\n20\n10\n0\nSEQEND\n8\n0\n",                                    // a vertex y 1e39
      "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n30\n0\n40\nnan\n",                         // the radius nan
  };
  std::string all;
  for (const std::string& b : bad) all += b;
  // The good line alone, at its place.
  const auto goodline = [this] {
    ASSERT_TRUE(readsaved(1, after() + ".mes"));
    ASSERT_EQ(macrostruct.elemcount, 1);
    ASSERT_EQ(macrostruct.nodecount, 2);
    for (int32_t v = 1; v <= 2; ++v) {
      EXPECT_EQ(macrostruct.coord(v)[0], v == 1 ? 100.0f : 110.0f);
      EXPECT_EQ(macrostruct.coord(v)[1], 100.0f);
      EXPECT_EQ(macrostruct.coord(v)[2], 0.0f);
    }
  };
  expectruns({
      {"entities with a value that does not read", {{"bad.dxf", drawingof(all + good)}}, readdrawing("bad.dxf"), 0,
       {std::to_string(std::size(bad)) + " entities were not read: a coordinate or other number of theirs is no number",
        "(first: 3DFACE, group 13)"},
       goodline},
      {"nothing else to read", {{"bad.dxf", drawingof(bad[2])}}, readdrawing("bad.dxf"), 1,
       {"1 entities were not read", "(first: LINE, group 31)", "No entities from AutoCAD read"},
       [this] { EXPECT_FALSE(fs::exists(after() + ".mes")); }},
      {"a z too small for a float is 0", {{"tiny.dxf", drawingof(dxfline(100, 100, 110, 100, 31, "1e-60"))}},
       readdrawing("tiny.dxf"), 0, {}, goodline},
  });
}

// Outlines that cross themselves are not read, whatever entity draws them and whatever
// element they would become (a quadrilateral, a polygon, the face of a solid): each element
// the reading saves has an outline that does not cross, and every drawn outline that does
// not cross becomes one, as a crossing test of the drawn points says.
TEST_F(BadInputs, DxfOutlinesThatCrossThemselvesAreLeftOut) {
  struct Drawn {
    std::string entity;
    std::vector<std::array<double, 2>> outline;  // as the entity draws it
  };
  const std::vector<std::array<double, 2>> bowtie = {{{90, 0}}, {{94, 4}}, {{94, 0}}, {{90, 4}}};
  std::string pentagram = "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n";
  for (const auto& p : star(20, true))
    pentagram += "0\nVERTEX\n8\n0\n10\n" + std::to_string(p[0]) + "\n20\n" + std::to_string(p[1]) + "\n30\n0\n";
  pentagram += "0\nSEQEND\n8\n0\n";
  const std::vector<std::array<double, 2>> ring = {{{50, 0}}, {{54, 0}}, {{54, 4}}, {{50, 4}}};
  const std::vector<std::array<double, 2>> zorder = {{{60, 0}}, {{64, 0}}, {{60, 4}}, {{64, 4}}};
  const std::vector<std::array<double, 2>> square = {{{80, 0}}, {{84, 0}}, {{84, 4}}, {{80, 4}}};
  // A SOLID's outline runs through its corners 1, 2, 4, 3.
  const auto solidoutline = [](const std::vector<std::array<double, 2>>& c) {
    return std::vector<std::array<double, 2>>{c[0], c[1], c[3], c[2]};
  };
  const std::vector<Drawn> polygons = {
      {lwpolyline(star(0, true)), star(0, true)},
      {lwpolyline(star(10, false)), star(10, false)},
      {lwpolyline(bowtie), bowtie},
  };
  std::vector<Drawn> all = polygons;
  const std::vector<Drawn> more = {
      {pentagram, star(20, true)},
      {fourcorners("3DFACE", {{{30, 0}}, {{34, 4}}, {{34, 0}}, {{30, 4}}}), {{{30, 0}}, {{34, 4}}, {{34, 0}}, {{30, 4}}}},
      {fourcorners("3DFACE", {{{40, 0}}, {{44, 0}}, {{44, 4}}, {{40, 4}}}), {{{40, 0}}, {{44, 0}}, {{44, 4}}, {{40, 4}}}},
      {fourcorners("SOLID", ring), solidoutline(ring)},
      {fourcorners("SOLID", zorder), solidoutline(zorder)},
      {lwpolyline(star(70, true), "39\n2\n"), star(70, true)},
      {lwpolyline(square, "39\n2\n"), square},
      {fourcorners("SOLID", ring, "39\n2\n"), solidoutline(ring)},
  };
  all.insert(all.end(), more.begin(), more.end());
  // The drawing of the entities, and what its reading with the polygon kind must save.
  const auto reading = [this](const char* what, const std::vector<Drawn>& entities, int kind) {
    std::string text;
    int32_t expected = 0, crossing = 0;
    for (const Drawn& d : entities) {
      text += d.entity;
      (crossesitself(d.outline) ? crossing : expected) += 1;
    }
    EXPECT_GE(crossing, 2);
    return BadInput{what, {{"cross.dxf", drawingof(text)}}, readdrawingas("cross.dxf", kind), 0,
                    {"cross.dxf: ", " have an outline that crosses or touches itself"},
                    [this, expected] {
                      ASSERT_TRUE(readsaved(1, after() + ".mes"));
                      EXPECT_EQ(macrostruct.elemcount, expected);
                      for (int32_t e = 1; e <= macrostruct.elemcount; ++e) {
                        const std::vector<std::array<double, 2>> outline = outlineof(macrostruct, e);
                        EXPECT_GE(outline.size(), 3u) << "element " << e << " type " << macrostruct.row(e)[1];
                        EXPECT_FALSE(crossesitself(outline)) << "element " << e << " type " << macrostruct.row(e)[1];
                      }
                    }};
  };
  expectruns({
      reading("every entity, quadrilaterals and solids", all, 0),
      reading("polygons of five corners", polygons, 1),
      reading("polygons of every outline", polygons, 2),
  });
}

namespace {

// The load-case IDs of the data sets of a ".pos" file, in the order of its slots: the
// words after the head (10 words, of which the set count, the slot count K, the node count
// N and the element count E), the N + 1 node and E + 1 element IDs, and K kinds, K value
// counts and K point counts. Empty when the file is missing or short.
std::vector<int32_t> poscaseids(const std::string& file) {
  const std::string bytes = readfile(file);
  const auto word = [&bytes](size_t i) {
    uint32_t w = 0;
    for (size_t b = 0; b < 4; ++b) w |= uint32_t{static_cast<unsigned char>(bytes[4 * i + b])} << (8 * b);
    return static_cast<int32_t>(w);
  };
  if (bytes.size() < 40) return {};
  const size_t count = static_cast<size_t>(word(1)), slots = static_cast<size_t>(word(2));
  const size_t first = 10 + static_cast<size_t>(word(3)) + 1 + static_cast<size_t>(word(4)) + 1 + 3 * slots;
  if (bytes.size() < 4 * (first + count)) return {};
  std::vector<int32_t> ids;
  for (size_t i = 0; i < count; ++i) ids.push_back(word(first + i));
  return ids;
}

}  // namespace

// Load-case IDs end at 2147483647: a conversion that takes the ID above the largest stored
// is refused when none is left, so is a file of several data sets (one per column) whose
// IDs would pass the limit; and those sets never share an ID with a stored one (the
// question to overwrite, answered yes in a headless run, replaces them). The IDs are those
// of the ".pos" file the run saves.
TEST_F(BadInputs, LoadCaseIdsEndAtTheInt32Limit) {
  const std::string plate = readfile(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes");
  std::string top = "1 1 2147483647\nDisplacement\n\n", five = "0 1 5\nTemperature\n\n", columns = "8 3 0\nColumns\n\n";
  for (int32_t n = 1; n <= 9; ++n) {
    top += std::to_string(n) + " 0.0 0.0 0.1\n";
    five += std::to_string(n) + " 20.0\n";
    columns += std::to_string(n) + " 1.0 2.0 3.0\n";
  }
  const std::vector<std::pair<std::string, std::string>> files = {
      {"plate.fes", plate}, {"top.txt", top}, {"five.txt", five}, {"columns.txt", columns}};
  const std::string start = "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n";
  const std::string save = "#postdata $s _2 ./after \n";
  const auto ids = [this](std::vector<int32_t> expected) {
    return [this, expected] { EXPECT_EQ(poscaseids(after() + ".pos"), expected); };
  };
  expectruns({
      {"a conversion above the largest ID", files,
       start + "#postdata $l _1 0 _2 ./top.txt \n#postdata $v _1 2147483647 0 0 \n" + save, 1,
       {"No load case ID is left above the largest one stored (2147483647)"}, ids({2147483647})},
      {"columns beyond the largest ID", files,
       start + "#postdata $l _1 0 _2 ./five.txt \n#postdata $l _1 2147483646 _2 ./columns.txt \n" + save, 1,
       {"its 3 data sets would take the load case IDs from 2147483646 on, beyond the largest ID 2147483647"}, ids({5})},
      {"columns up to the largest ID", files,
       start + "#postdata $l _1 0 _2 ./five.txt \n#postdata $l _1 2147483645 _2 ./columns.txt \n" + save, 0, {},
       ids({5, 2147483645, 2147483646, 2147483647})},
      {"columns over a stored ID", files,
       start + "#postdata $l _1 0 _2 ./five.txt \n#postdata $l _1 4 _2 ./columns.txt \n" + save, 0, {}, ids({4, 5, 6})},
  });
}

// A journal line whose keyword names no command is skipped as a failure, said with the line
// and its keyword; the lines after it run. Comment lines, empty and blank lines, and the
// continuation lines a comment cut off from their journal line pass without a word.
TEST_F(BadInputs, JournalLinesThatNameNoCommandFail) {
  polygonbeside(scratch + "/two.mes", 2, 8);
  resetmodelstate();
  const std::string load = "#demovers 60\n#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./two \n";
  const std::string save = "#savestruct _1 1 _2 1 _3 ./after \n";
  // The two elements were loaded and saved again: the lines around the bad one ran.
  const auto saved = [this] {
    ASSERT_TRUE(readsaved(1, after() + ".mes"));
    EXPECT_EQ(macrostruct.elemcount, 2);
  };
  expectruns({
      {"a misspelt keyword", {}, load + "#plotstrukt _1 1 1 1.00 0 0 \n" + save, 1,
       {"no command has the keyword \"plotstrukt\": line skipped: #plotstrukt _1 1 1 1.00 0 0"}, saved},
      {"a line without its \"#\" after a comment", {}, load + "// a comment\nsavestruct _1 1 _2 1 _3 ./elsewhere \n" + save, 1,
       {"the line names no command", "line skipped: savestruct _1 1 _2 1 _3 ./elsewhere"}, saved},
      {"comments, empty and blank lines", {},
       load + "// a comment\n\n   \n#changestruct _1 1 \n// a comment that cuts off a continuation\n _2 5 \n" + save, 0, {},
       saved},
  });
}
