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
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/exchange/nastranread.h"
#include "cpprout/exchange/patranread.h"
#include "cpprout/framework/blockio.h"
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
    writerecordedline("#demovers 60\n");
    for (int i = 0; i < 10; ++i) writerecordedline("#changestruct _1 2 \n");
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
         return readpatranrecord(p, rec);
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
// last element or node ID, nor when its outline crosses itself (a pentagram, as the bow
// tie): the polygon stays.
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
      {"a pentagram", {}, pentagram, 1, {"Polygon element 1 can not be meshed: the macro structure is unchanged"},
       polygonstays(1)},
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
      {"a closed polyline that doubles back", {{"d.dxf", doublingback}}, readdrawing("d.dxf"), 0, {},
       [this] {
         ASSERT_TRUE(readsaved(1, after() + ".mes"));
         ASSERT_EQ(macrostruct.elemcount, 1);
         EXPECT_TRUE(rowsnameexistingnodes(macrostruct));
         // Every edge's run of intermediate nodes ends where its last node is: none was lost.
         std::vector<EdgeNodeList> lists;
         EXPECT_EQ(buildedgenodelists(macrostruct.row(1), macrostruct.rowwidth, lists), 4);
         for (const EdgeNodeList& l : lists) EXPECT_GE(l[0], 2);
       }},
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
        "3 elements were not read: their corners lie on one or two grid points", "(first: CQUAD4 10)"},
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
       {"1 records skipped: a value is not a number (first in line 5)"}, stored(8)},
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
