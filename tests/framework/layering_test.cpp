// The build's layering check (cmake/checklayers.py) on small planted trees laid out as the
// project: each case plants files, compiles every source with the real compiler through
// the build's launcher (cmake/includetree.sh, which keeps each object's include tree) and
// runs the check on the objects, so that the check is known to fail on every kind of
// violation the compiler can see and to pass what the rules allow.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/cmakescript.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // path below the tree, contents

// A sound tree that every case starts from: lower folders included and called freely, a
// command object (with a helper of its file) and a page file that ask, the shell that asks,
// GL in graphics only, a hook of the shell that a higher folder fills, with its line in
// docs/layers.md.
const Files kSound = {
    {"cmake/folderranks.txt", "framework\nmodel\ngraphics\nvdafs\npost\ncommands\n"},
    {"lib/platform/boxes.h", "#pragma once\nvoid beep();\n"},
    {"lib/platform/boxes.cpp", "#include \"platform/boxes.h\"\nvoid beep() {}\n"},
    {"lib/platform/dialogs.h", "#pragma once\n#include \"platform/boxes.h\"\nstruct Dialog;\n"},
    {"lib/cpprout/framework/messages.h", "#pragma once\nvoid msgid(int id);\nvoid warnid(int id);\nbool confirmed(int id);\n"},
    {"lib/cpprout/framework/messages.cpp",
     "#include \"cpprout/framework/messages.h\"\n#include \"platform/boxes.h\"\n"
     "void msgid(int) {}\nvoid warnid(int) { beep(); }\nbool confirmed(int) { return true; }\n"},
    {"lib/cpprout/framework/dispatcher.h", "#pragma once\nvoid refuse();\n"},
    {"lib/cpprout/framework/dispatcher.cpp",
     "#include \"cpprout/framework/dispatcher.h\"\n#include \"cpprout/framework/messages.h\"\n"
     "void refuse() { warnid(63566); }\n"},
    {"lib/cpprout/model/structure.h",
     "#pragma once\n#include \"cpprout/framework/messages.h\"\nstruct Structure { int count = 0; };\n"
     "int countelems(const Structure& s);\n"},
    {"lib/cpprout/model/structure.cpp",
     "#include \"cpprout/model/structure.h\"\nint countelems(const Structure& s) { msgid(1); return s.count; }\n"},
    {"lib/cpprout/graphics/services.h", "#pragma once\nvoid plotstruct();\n"},
    {"lib/cpprout/graphics/plotstruct.cpp",
     "#include \"cpprout/graphics/services.h\"\n\n#include <GL/gl.h>\n\n#include \"cpprout/model/structure.h\"\n"
     "void plotstruct() { if (countelems(Structure{}) > 0) glFlush(); }\n"},
    {"lib/cpprout/vdafs/pagenodes.cpp",
     "#include \"cpprout/framework/messages.h\"\n#include \"platform/dialogs.h\"\n"
     "void pagenodesgenerate() { warnid(63742); }\n"},
    {"lib/cpprout/post/services.h", "#pragma once\nvoid freeresults();\n"},
    {"lib/cpprout/post/results.h",
     "#pragma once\n#include \"cpprout/model/structure.h\"\nvoid plotresults(const Structure& s);\n"},
    {"lib/cpprout/post/results.cpp",
     "#include \"cpprout/post/results.h\"\n#include \"cpprout/graphics/services.h\"\n"
     "#include \"cpprout/post/services.h\"\n"
     "void freeresults() {}\nvoid plotresults(const Structure& s) { if (countelems(s) > 0) plotstruct(); }\n"},
    {"lib/cpprout/post/cmdresults.cpp",
     "#include \"cpprout/framework/dispatcher.h\"\n#include \"cpprout/post/results.h\"\n#include \"platform/dialogs.h\"\n"
     "struct CmdResults { void apply(); };\nnamespace {\nbool sure() { return confirmed(63576); }\n}  // namespace\n"
     "void CmdResults::apply() {\n  if (sure()) plotresults(Structure{});\n  else if (Structure{}.count) refuse();\n"
     "  else warnid(2);\n}\n"},
    // Declarations with pointers in parentheses, which are no casts.
    {"lib/cpprout/model/coords.h",
     "#pragma once\nstruct Coords {\n  float* data(int* at) const;\n  void set(float*) noexcept;\n"
     "  int count(const float*) const;\n};\nint sum(const Coords& c, float* (*pick)(int*));\n"},
    {"lib/cpprout/framework/hook.h",
     "#pragma once\nenum class HookFill { once, refilled };\ntemplate <class S>\nstruct Hook;\n"
     "template <class R, class... A>\nstruct Hook<R(A...)> {\n"
     "  const char* name;\n  HookFill fill = HookFill::once;\n  R (*call)(A...) = nullptr;\n};\n"
     "template <class S>\nstruct OptionalHook;\ntemplate <class R, class... A>\nstruct OptionalHook<R(A...)> {\n"
     "  const char* name;\n  const char* reason;\n  HookFill fill = HookFill::once;\n  R (*call)(A...) = nullptr;\n};\n"},
    {"lib/cpprout/framework/shell.h",
     "#pragma once\n#include \"cpprout/framework/hook.h\"\nstruct ShellHooks {\n"
     "  Hook<void()> freeresults{\"shellhooks.freeresults\"};\n"
     "  OptionalHook<void()> redraw{\"shellhooks.redraw\", \"the user interface's own: headless there is no window\"};\n"
     "  OptionalHook<void(int)> echo = {\"shellhooks.echo\", \"tests collect the messages\", HookFill::refilled};\n"
     "};\nextern ShellHooks shellhooks;\n"},
    {"lib/cpprout/framework/shell.cpp", "#include \"cpprout/framework/shell.h\"\nShellHooks shellhooks;\n"},
    {"lib/cpprout/post/hooks.cpp",
     "#include \"cpprout/framework/shell.h\"\n#include \"cpprout/post/services.h\"\n"
     "void installposthooks() { shellhooks.freeresults.call = freeresults; }\n"},
    {"docs/layers.md",
     "| Table (folder) | Hook | Filled by | Why it goes up |\n| --- | --- | --- | --- |\n"
     "| `shellhooks` (framework) | `freeresults` | post | The shell drops the results after a replay. |\n"
     "| `shellhooks` (framework) | `redraw` | lib/mfcrout (optional) | The window belongs to the user interface. |\n"
     "| `shellhooks` (framework) | `echo` | app, refilled by tests (optional) | The messages shown. |\n"},
    {"lib/cpprout/commands/table.cpp",
     "#include \"cpprout/post/results.h\"\n#include \"cpprout/post/services.h\"\n"
     "void releaseall() { freeresults(); }\n"},
    // The objects the symbol gates let through: the number scanner converts, the far-point
    // sink and the display-list module hand points to GL, a window overlay draws window
    // points, the wrappers call the real GL functions; every GL call has its wrapper.
    {"lib/cpprout/framework/numberscan.cpp",
     "#include <charconv>\n#include <cstdlib>\n"
     "double scandouble(const char* a, const char* b) { double v = 0; std::from_chars(a, b, v); "
     "return v + std::strtod(a, nullptr); }\n"},
    {"lib/cpprout/model/writer.cpp",
     "#include <charconv>\n#include <cstdio>\n"
     "int writereal(char* out, double v) { return static_cast<int>(std::to_chars(out, out + 32, v).ptr - out) + "
     "std::snprintf(out, 32, \"%g\", v); }\n"},
    {"lib/cpprout/graphics/farpoints.h",
     "#pragma once\nstruct WindowPoint { float x, y; };\nnamespace flat {\nvoid vertex(WindowPoint p);\n}\n"
     "void modelvertex(const float* p);\nvoid drawmodelarrays(int count);\n"},
    {"lib/cpprout/graphics/farpoints.cpp",
     "#include \"cpprout/graphics/farpoints.h\"\n\n#include <GL/gl.h>\n"
     "void modelvertex(const float* p) { glVertex3fv(p); glRasterPos3fv(p); }\n"
     "void drawmodelarrays(int count) { glDrawArrays(GL_LINES, 0, count); glRecti(0, 0, 1, 1); }\n"
     "namespace flat {\nvoid vertex(WindowPoint p) { glVertex2f(p.x, p.y); }\n}\n"},
    {"lib/cpprout/graphics/keptdrawing.cpp", "#include <GL/gl.h>\nvoid calllist(unsigned id) { glCallList(id); }\n"},
    {"lib/cpprout/graphics/windowlogic.cpp",
     "#include \"cpprout/graphics/farpoints.h\"\nvoid drawpicklines() { flat::vertex({1, 2}); }\n"},
    {"lib/platform/glwrap.cpp",
     "#include <GL/gl.h>\n"
     "#define GLWRAP(ret, name, params, args) extern \"C\" ret __real_##name params; "
     "extern \"C\" ret __wrap_##name params { return __real_##name args; }\n"
     "GLWRAP(void, glFlush, (), ())\nGLWRAP(void, glVertex3fv, (const GLfloat *a0), (a0))\n"
     "GLWRAP(void, glVertex2f, (GLfloat a0, GLfloat a1), (a0, a1))\n"
     "GLWRAP(void, glRasterPos3fv, (const GLfloat *a0), (a0))\n"
     "GLWRAP(void, glDrawArrays, (GLenum a0, GLint a1, GLsizei a2), (a0, a1, a2))\n"
     "GLWRAP(void, glRecti, (GLint a0, GLint a1, GLint a2, GLint a3), (a0, a1, a2, a3))\n"
     "GLWRAP(void, glCallList, (GLuint a0), (a0))\n"},
};

struct Planted {
  const char* name;
  Files files;            // added to the sound tree or replacing its files
  const char* complaint;  // a text of the check's report; null when the tree is sound
  const char* file;       // the file the report names
  const char* flags = ""; // compile options of the tree beyond the plain ones
};


std::string shellquoted(const std::string& s) { return "'" + s + "'"; }

std::string jsonstring(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Runs the calls in parallel, a few at a time; their results in order.
template <typename T>
std::vector<T> inparallel(size_t count, const std::function<T(size_t)>& call) {
  std::vector<T> out(count);
  std::atomic<size_t> next = 0;
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < std::max(2u, std::min(8u, std::thread::hardware_concurrency())); ++w)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < count;) out[i] = call(i);
    });
  for (auto& w : workers) w.join();
  return out;
}

// One planted tree: its files written, its compile commands (run in its build folder with
// paths relative to it, so that an object and its include tree are the same in every tree
// that holds the same sources and headers).
struct PlantedTree {
  fs::path root;
  std::vector<std::pair<std::string, std::string>> compiles;  // source path, command
  std::vector<std::string> keys;                              // per compile: sources and headers
  std::map<std::string, std::string> texts;                   // every file by its path
};

PlantedTree writetree(const fs::path& root, const Planted& c) {
  fs::remove_all(root);
  Files files = kSound;
  for (const auto& [path, text] : c.files) {
    bool replaced = false;
    for (auto& f : files)
      if (f.first == path) f.second = text, replaced = true;
    if (!replaced) files.emplace_back(path, text);
  }
  PlantedTree t{root, {}, {}, {files.begin(), files.end()}};
  fs::create_directories(root / "build");
  std::string flags = std::string("-std=c++20 -fPIC -I../lib ") + c.flags;
  std::stringstream qt(VORNIKA_QT_INCLUDES);
  for (std::string dir; std::getline(qt, dir, '|');)
    if (!dir.empty()) flags += " -isystem " + shellquoted(dir);
  std::string headers;
  for (const auto& [path, text] : files) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
    if (fs::path(path).extension() != ".cpp") headers += path + "\n" + text + "\n";
  }
  for (const auto& [path, text] : files) {
    if (fs::path(path).extension() != ".cpp") continue;
    fs::create_directories((root / "build" / path).parent_path());
    t.compiles.emplace_back(path, std::string(VORNIKA_CXX) + " " + flags + " -o " + path + ".o -c ../" + path);
    t.keys.push_back(t.compiles.back().second + "\n" + text + "\n" + headers);
  }
  return t;
}

// Compiles through the build's launchers (cmake/includetree.sh keeps the include tree, the
// build's compile cache, if any, replays a compile it has seen).
std::pair<int, std::string> compile(const PlantedTree& t, size_t i) {
  const std::string launcher = std::string(VORNIKA_SOURCE_DIR) + "/cmake/includetree.sh";
  const std::string cache = VORNIKA_CXX_LAUNCHER;
  const auto [status, out] = runcaptured("cd " + shellquoted((t.root / "build").string()) + " && sh " + shellquoted(launcher) +
                                         (cache.empty() ? "" : " " + cache) + " " + t.compiles[i].second);
  return {status, status == 0 ? std::string() : t.compiles[i].first + " does not compile:\n" + out};
}

void writecompilecommands(const PlantedTree& t) {
  const fs::path build = t.root / "build";
  std::string commands = "[";
  for (const auto& [path, command] : t.compiles)
    commands += std::string(commands.size() > 1 ? ",\n" : "\n") + "{\"directory\": " + jsonstring(build.string()) +
                ", \"command\": " + jsonstring(command) + ", \"file\": " + jsonstring("../" + path) + "}";
  std::ofstream(build / "compile_commands.json") << commands << "\n]\n";
}

// Judges the trees in one run of the check (--trees): per tree its status and report, or
// -1 and the script's output when it did not answer for the tree.
std::vector<std::pair<int, std::string>> check(const fs::path& base, const std::vector<PlantedTree>& trees) {
  const fs::path listing = base / "trees.txt";
  {
    std::ofstream out(listing);
    for (const PlantedTree& t : trees) {
      writecompilecommands(t);
      out << t.root.string() << "\t" << (t.root / "build").string() << "\n";
    }
  }
  const auto [status, out] =
      runcaptured(std::string(VORNIKA_PYTHON) + " " + shellquoted(std::string(VORNIKA_SOURCE_DIR) + "/cmake/checklayers.py") +
                  " --trees " + shellquoted(listing.string()));
  std::vector<std::pair<int, std::string>> results(trees.size(), {-1, "no answer of the check for the tree:\n" + out});
  std::istringstream lines(out);
  std::pair<int, std::string>* current = nullptr;
  for (std::string line; std::getline(lines, line);) {
    size_t index = 0;
    int treestatus = 0;
    if (std::sscanf(line.c_str(), "== %zu %d", &index, &treestatus) == 2 && index < trees.size()) {
      current = &results[index];
      *current = {treestatus, ""};
    } else if (current) {
      current->second += line + "\n";
    }
  }
  return results;
}

// Writes every case's tree, compiles each distinct source once (most cases change one
// file of the sound tree), links the objects into the trees that share them and runs the
// check on each tree: the statuses and reports.
std::vector<std::pair<int, std::string>> plantandcheck(const fs::path& base, const std::vector<Planted>& cases) {
  std::vector<PlantedTree> trees;
  for (size_t i = 0; i < cases.size(); ++i) trees.push_back(writetree(base / std::to_string(i), cases[i]));
  // The sound tree (the first case) first: its include trees tell which files each of its
  // sources opened. Another tree's source compiles alike where its command and the texts of
  // those files are the same there (a header the sound compile did not open is reached only
  // through one that changed), and shares the sound tree's object; the other compiles are
  // made once for each distinct source with the tree's headers.
  std::vector<std::string> broken(trees.size());
  const PlantedTree& sound = trees.at(0);
  const auto soundcompiled = inparallel<std::pair<int, std::string>>(
      sound.compiles.size(), [&](size_t k) { return compile(sound, k); });
  std::map<std::string, std::pair<std::vector<std::string>, size_t>> opened;  // source: its files, compile
  for (size_t k = 0; k < sound.compiles.size(); ++k) {
    broken[0] += soundcompiled[k].second;
    const std::string& source = sound.compiles[k].first;
    std::vector<std::string> files = {source};
    std::ifstream tree(sound.root / "build" / (source + ".o.includes"));
    for (std::string line; std::getline(tree, line);) {
      const size_t at = line.find(" ../");
      if (at != std::string::npos) files.push_back(line.substr(at + 4));
    }
    opened[source] = {files, k};
  }
  auto alike = [&](const PlantedTree& t, size_t k) {
    const auto it = opened.find(t.compiles[k].first);
    if (it == opened.end() || t.compiles[k].second != sound.compiles[it->second.second].second) return false;
    for (const std::string& file : it->second.first) {
      const auto here = t.texts.find(file);
      if (here == t.texts.end() || here->second != sound.texts.at(file)) return false;
    }
    return true;
  };
  std::map<std::string, std::pair<size_t, size_t>> first;  // key: the tree and compile that make it
  std::vector<std::pair<size_t, size_t>> jobs;
  std::vector<std::vector<std::pair<size_t, size_t>>> maker(trees.size());  // per compile
  for (size_t i = 0; i < trees.size(); ++i)
    for (size_t k = 0; k < trees[i].keys.size(); ++k) {
      if (i == 0) {
        maker[i].emplace_back(0, k);
      } else if (alike(trees[i], k)) {
        maker[i].emplace_back(0, opened.at(trees[i].compiles[k].first).second);
      } else {
        const auto [at, added] = first.emplace(trees[i].keys[k], std::pair(i, k));
        if (added) jobs.emplace_back(i, k);
        maker[i].push_back(at->second);
      }
    }
  const auto compiled = inparallel<std::pair<int, std::string>>(
      jobs.size(), [&](size_t j) { return compile(trees[jobs[j].first], jobs[j].second); });
  for (size_t j = 0; j < jobs.size(); ++j)
    if (compiled[j].first != 0) broken[jobs[j].first] += compiled[j].second;
  for (size_t i = 0; i < trees.size(); ++i)
    for (size_t k = 0; k < trees[i].keys.size(); ++k) {
      const auto [owner, ok] = maker[i][k];
      if (owner == i) continue;
      const std::string object = trees[i].compiles[k].first + ".o";
      for (const std::string& name : {object, object + ".includes"}) {
        std::error_code err;
        fs::create_hard_link(trees[owner].root / "build" / name, trees[i].root / "build" / name, err);
        if (err) broken[i] += name + " could not be linked from tree " + std::to_string(owner) + "\n";
      }
    }
  auto results = check(base, trees);
  for (size_t i = 0; i < trees.size(); ++i)
    if (!broken[i].empty()) results[i] = {-1, broken[i]};
  return results;
}

// Plants each case's tree, checks it, and expects the check's verdict: success for a sound
// tree, else failure with the complaint naming the file.
void expectverdicts(const char* prefix, const std::vector<Planted>& cases) {
  const fs::path base = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
  const auto results = plantandcheck(base, cases);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Planted& c = cases[i];
    const auto& [status, out] = results[i];
    EXPECT_NE(status, -1) << c.name << "\n" << out;
    if (status == -1) continue;
    if (!c.complaint) {
      EXPECT_EQ(status, 0) << c.name << "\n" << out;
      continue;
    }
    EXPECT_EQ(status, 1) << c.name << "\n" << out;
    EXPECT_NE(out.find(c.complaint), std::string::npos) << c.name << "\n" << out;
    if (c.file) {
      EXPECT_NE(out.find(std::string(c.file) + ": "), std::string::npos) << c.name << "\n" << out;
    }
  }
  fs::remove_all(base);
}

}  // namespace

TEST(Layering, PlantedViolationsFailTheCheck) {
  const std::string up = "#include \"cpprout/model/structure.h\"\n";
  const std::string body = "int countelems(const Structure& s) { msgid(1); return s.count; }\n";
  // The shell's hook table with the given members (the sound one's: a required hook, an
  // optional one and an optional one that is refilled, each with its row).
  const std::string freeresults = "  Hook<void()> freeresults{\"shellhooks.freeresults\"};\n";
  const std::string redraw =
      "  OptionalHook<void()> redraw{\"shellhooks.redraw\", \"the user interface's own: headless there is no window\"};\n";
  const std::string echo = "  OptionalHook<void(int)> echo = {\"shellhooks.echo\", \"tests collect the messages\", HookFill::refilled};\n";
  auto shell = [](const std::string& members) {
    return "#pragma once\n#include \"cpprout/framework/hook.h\"\nstruct ShellHooks {\n" + members +
           "};\nextern ShellHooks shellhooks;\n";
  };
  // A helper of the shell that asks (through another file of the shell).
  const Files askuser = {
      {"lib/cpprout/framework/ask.h", "#pragma once\nbool askuser(int id);\n"},
      {"lib/cpprout/framework/ask.cpp",
       "#include \"cpprout/framework/ask.h\"\n#include \"cpprout/framework/dispatcher.h\"\n"
       "bool askuser(int id) {\n  if (id < 0) refuse();\n  return id > 0;\n}\n"}};
  auto with = [](Files files, const Files& more) {
    files.insert(files.end(), more.begin(), more.end());
    return files;
  };
  const std::vector<Planted> cases = {
      {"sound", {}, nullptr, nullptr},
      // Includes of a higher folder, in every way of writing them.
      {"upward include with quotes",
       {{"lib/cpprout/model/structure.cpp", up + "#include \"cpprout/graphics/services.h\"\n" + body}},
       "model/ includes the higher folder graphics/", "lib/cpprout/model/structure.cpp"},
      {"upward include with angle brackets",
       {{"lib/cpprout/model/structure.cpp", up + "#include <cpprout/post/results.h>\n" + body}},
       "model/ includes the higher folder post/", "lib/cpprout/model/structure.cpp"},
      {"upward include by a relative path",
       {{"lib/cpprout/model/structure.cpp", up + "#include \"../post/results.h\"\n" + body}},
       "model/ includes the higher folder post/: lib/cpprout/post/results.h", "lib/cpprout/model/structure.cpp"},
      {"upward include through a macro",
       {{"lib/cpprout/model/structure.cpp", up + "#define RESULTS \"cpprout/post/results.h\"\n#include RESULTS\n" + body}},
       "model/ includes the higher folder post/", "lib/cpprout/model/structure.cpp"},
      // Includes the compiler does not open in the build: read in the text.
      {"upward include in a branch of another compiler",
       {{"lib/cpprout/model/structure.cpp",
         up + "#ifdef __clang__\n#include \"cpprout/post/results.h\"\n#endif\n" + body}},
       "model/ includes the higher folder post/: lib/cpprout/post/results.h (written in the text",
       "lib/cpprout/model/structure.cpp"},
      {"upward include in a header nothing includes",
       {{"lib/cpprout/model/orphan.h", "#pragma once\n#include \"cpprout/graphics/services.h\"\n"}},
       "model/ includes the higher folder graphics/: lib/cpprout/graphics/services.h (written in the text",
       "lib/cpprout/model/orphan.h"},
      {"upward include through an .inc file",
       {{"lib/cpprout/model/tables.inc", "#include \"cpprout/graphics/services.h\"\n"},
        {"lib/cpprout/model/structure.cpp", up + "#include \"tables.inc\"\n" + body}},
       "model/ includes the higher folder graphics/", "lib/cpprout/model/tables.inc"},
      {"services.h of a higher folder, brought in by a header",
       {{"lib/cpprout/model/structure.h",
         "#pragma once\n#include \"cpprout/framework/messages.h\"\n#include \"cpprout/post/services.h\"\n"
         "struct Structure { int count = 0; };\nint countelems(const Structure& s);\n"}},
       "model/ includes the higher folder post/: lib/cpprout/post/services.h", "lib/cpprout/model/structure.h"},
      {"cycle among folders",
       {{"lib/cpprout/graphics/plotstruct.cpp",
         "#include \"cpprout/graphics/services.h\"\n#include \"cpprout/model/structure.h\"\n"
         "#include \"cpprout/post/services.h\"\nvoid plotstruct() { freeresults(); }\n"}},
       "cycle among the folders: graphics/ -> post/", nullptr},
      {"framework includes another folder",
       {{"lib/cpprout/framework/dispatcher.cpp",
         "#include \"cpprout/framework/messages.h\"\n#include \"cpprout/model/structure.h\"\nvoid refuse() {}\n"}},
       "framework/ includes no other folder", "lib/cpprout/framework/dispatcher.cpp"},
      {"platform includes the logic",
       {{"lib/platform/boxes.cpp", "#include \"platform/boxes.h\"\n#include \"cpprout/framework/messages.h\"\nvoid beep() {}\n"}},
       "lib/platform/ includes the higher folder framework/", "lib/platform/boxes.cpp"},
      {"the logic includes the user interface",
       {{"lib/mfcrout/glwindow.h", "#pragma once\nstruct GlWindow;\n"},
        {"lib/cpprout/graphics/plotstruct.cpp",
         "#include \"cpprout/graphics/services.h\"\n#include \"mfcrout/glwindow.h\"\nvoid plotstruct() {}\n"}},
       "graphics/ includes the higher folder lib/mfcrout/", "lib/cpprout/graphics/plotstruct.cpp"},
      // Calls that no include shows.
      {"bare local declaration of a higher folder's function",
       {{"lib/cpprout/model/structure.cpp", up + "void freeresults();\nvoid dropall() { freeresults(); }\n" + body}},
       "calls freeresults() of the higher folder post/ without its header", "lib/cpprout/model/structure.cpp"},
      {"GL call declared by hand outside graphics",
       {{"lib/cpprout/post/results.cpp",
         "#include \"cpprout/post/results.h\"\n#include \"cpprout/post/services.h\"\n"
         "extern \"C\" void glFlush();\nvoid freeresults() { glFlush(); }\nvoid plotresults(const Structure&) {}\n"}},
       "calls the GL function glFlush outside graphics/", "lib/cpprout/post/results.cpp"},
      // GL and Qt headers.
      {"GL header outside graphics",
       {{"lib/cpprout/post/results.h",
         "#pragma once\n#include <GL/gl.h>\n#include \"cpprout/model/structure.h\"\nvoid plotresults(const Structure& s);\n"}},
       "GL header outside graphics/", "lib/cpprout/post/results.h"},
      {"GL header reached through a graphics header",
       {{"lib/cpprout/graphics/services.h", "#pragma once\n#include <GL/gl.h>\nvoid plotstruct();\n"}},
       "reaches the GL header /usr/include/GL/gl.h through lib/cpprout/graphics/services.h",
       "lib/cpprout/post/results.cpp"},
      // A light Qt header: the check reads where a header lies, and <qstring.h> would add
      // seconds of compiling to each run of this case.
      {"Qt header in the logic",
       {{"lib/cpprout/model/text.cpp", "#include <qtconfigmacros.h>\nint textwidth() { return 0; }\n"}},
       "Qt header outside lib/platform and lib/mfcrout", "lib/cpprout/model/text.cpp"},
      // Kernels that ask, by their symbols.
      {"kernel calls warnid",
       {{"lib/cpprout/model/structure.cpp", up + "int countelems(const Structure& s) { warnid(5); return s.count; }\n"}},
       "question or warning box in a kernel file: warnid(int)", "lib/cpprout/model/structure.cpp"},
      {"Cmd:: only in a comment of a kernel that asks",
       {{"lib/cpprout/model/coorsys.cpp",
         "// Called by CmdCoorsys::apply() before it asks.\n#include \"cpprout/framework/messages.h\"\n"
         "bool axesok() { return confirmed(7); }\n"}},
       "question or warning box in a kernel file: confirmed(int)", "lib/cpprout/model/coorsys.cpp"},
      {"kernel with an empty command member",
       {{"lib/cpprout/model/structure.cpp",
         up + "struct CmdStructure { void apply(); };\nvoid CmdStructure::apply() {}\n"
              "int countelems(const Structure& s) { warnid(5); return s.count; }\n"}},
       "question or warning box in a kernel function: countelems(Structure const&) calls warnid(int)",
       "lib/cpprout/model/structure.cpp"},
      // The empty member makes the file one with command code, and a command of another
      // file calls the model function that asks: no command's own file, so no command code.
      {"kernel with an empty command member, asking for a model function a command runs",
       {{"lib/cpprout/model/structure.h",
         "#pragma once\n#include \"cpprout/framework/messages.h\"\nstruct Structure { int count = 0; };\n"
         "int countelems(const Structure& s);\nint recount(const Structure& s);\n"},
        {"lib/cpprout/model/structure.cpp",
         up + "namespace platform {\nint questionbox(const char* text);\n}\n"
              "struct CmdStructure { void run(); };\nvoid CmdStructure::run() {}\n"
              "int askcount() { return platform::questionbox(\"Count?\"); }\n"
              "int countelems(const Structure& s) { return s.count; }\n"
              "int recount(const Structure& s) { return askcount() == 6 ? s.count : 0; }\n"},
        {"lib/cpprout/post/cmdresults.cpp",
         "#include \"cpprout/post/results.h\"\n#include \"platform/dialogs.h\"\n"
         "struct CmdResults { void apply(); };\n"
         "void CmdResults::apply() { if (recount(Structure{}) > 0) plotresults(Structure{}); else warnid(2); }\n"}},
       "question or warning box in a kernel function: askcount() calls platform::questionbox(char const*)",
       "lib/cpprout/model/structure.cpp"},
      {"question box declared in a kernel",
       {{"lib/cpprout/model/structure.cpp",
         up + "namespace platform {\nint questionbox(const char* text);\n}\n"
              "int countelems(const Structure& s) { return platform::questionbox(\"Count?\") == 6 ? s.count : 0; }\n"}},
       "question or warning box in a kernel file: platform::questionbox(char const*)", "lib/cpprout/model/structure.cpp"},
      {"dialog header in a kernel",
       {{"lib/cpprout/model/structure.cpp", up + "#include \"platform/dialogs.h\"\n" + body}},
       "dialog header in a kernel file: lib/platform/dialogs.h", "lib/cpprout/model/structure.cpp"},
      {"asking kernel in the command table's folder",
       {{"lib/cpprout/commands/table.cpp",
         "#include \"cpprout/framework/messages.h\"\nvoid releaseall() { if (confirmed(1)) msgid(2); }\n"}},
       "question or warning box in a kernel file", "lib/cpprout/commands/table.cpp"},
      // Hooks.
      {"hook without its line in docs/layers.md",
       {{"lib/cpprout/framework/shell.h",
         "#pragma once\n#include \"cpprout/framework/hook.h\"\nstruct ShellHooks {\n  Hook<void()> freeresults;\n"
         "  Hook<void(int)> plotresults;\n};\nextern ShellHooks shellhooks;\n"}},
       "hook shellhooks.plotresults (line 5) has no line in docs/layers.md", "lib/cpprout/framework/shell.h"},
      // Names and ranks.
      {"services header of another name", {{"lib/cpprout/post/postservices.h", "#pragma once\n"}},
       "is named services.h", "lib/cpprout/post/postservices.h"},
      {"folder without a rank", {{"lib/cpprout/extra/thing.cpp", "int thing() { return 1; }\n"}},
       "folder extra has no rank", "lib/cpprout/extra/thing.cpp"},
      // Kernels that ask through a helper of another file: of the shell (all of which may
      // ask), or a static member of a command class.
      {"kernel asks through a helper of the shell",
       with(askuser, {{"lib/cpprout/model/structure.cpp",
                       up + "#include \"cpprout/framework/ask.h\"\n"
                            "int countelems(const Structure& s) { return askuser(s.count) ? s.count : 0; }\n"}}),
       "question or warning box in a kernel file: askuser(int)", "lib/cpprout/model/structure.cpp"},
      {"kernel function beside a command asks through a helper of the shell",
       with(askuser, {{"lib/cpprout/model/structure.cpp",
                       up + "#include \"cpprout/framework/ask.h\"\n"
                            "struct CmdStructure { void apply(); };\nvoid CmdStructure::apply() {}\n"
                            "int countelems(const Structure& s) { return askuser(s.count) ? s.count : 0; }\n"}}),
       "question or warning box in a kernel function: countelems(Structure const&) calls askuser(int)",
       "lib/cpprout/model/structure.cpp"},
      {"kernel asks through a static member of a command class in another file",
       {{"lib/cpprout/post/cmdresults.h", "#pragma once\nstruct CmdResults {\n  void apply();\n  static bool sure();\n};\n"},
        {"lib/cpprout/post/cmdresults.cpp",
         "#include \"cpprout/post/cmdresults.h\"\n#include \"cpprout/post/results.h\"\n#include \"platform/dialogs.h\"\n"
         "bool CmdResults::sure() { return confirmed(63576); }\n"
         "void CmdResults::apply() { if (sure()) plotresults(Structure{}); else warnid(2); }\n"},
        {"lib/cpprout/post/results.cpp",
         "#include \"cpprout/post/results.h\"\n#include \"cpprout/graphics/services.h\"\n"
         "#include \"cpprout/post/cmdresults.h\"\n#include \"cpprout/post/services.h\"\n"
         "void freeresults() {}\n"
         "void plotresults(const Structure& s) { if (countelems(s) > 0 && CmdResults::sure()) plotstruct(); }\n"}},
       "question or warning box in a kernel file: CmdResults::sure()", "lib/cpprout/post/results.cpp"},
      // Includes that pass through a header outside the ranked folders.
      {"upward include through a forwarding header in a folder of lib/ without a rank",
       {{"lib/forward/results.h", "#pragma once\n#include \"cpprout/post/results.h\"\n"},
        {"lib/cpprout/model/structure.cpp", up + "#include \"forward/results.h\"\n" + body}},
       "folder lib/forward has no rank", "lib/forward/results.h"},
      {"upward include through a forwarding header outside lib/",
       {{"include/forward.h", "#pragma once\n#include \"../lib/cpprout/post/results.h\"\n"},
        {"lib/cpprout/model/structure.cpp", up + "#include \"../../../include/forward.h\"\n" + body}},
       "a header outside the ranked folders includes lib/cpprout/post/results.h", "include/forward.h"},
      // Writes past the revision: a cast that drops const.
      {"const_cast in the logic",
       {{"lib/cpprout/model/structure.cpp",
         up + "void recount(const Structure& s) { const_cast<Structure&>(s).count = 0; }\n" + body}},
       "const_cast in lib/cpprout", "lib/cpprout/model/structure.cpp"},
      {"C-style cast that drops const in the logic",
       {{"lib/cpprout/model/structure.cpp", up + "void recount(const Structure& s) { ((Structure*)&s)->count = 0; }\n" + body}},
       "a C-style cast to Structure*", "lib/cpprout/model/structure.cpp"},
      // Hook declarations against their rows.
      {"hook table initialised by assignment, without its row",
       {{"lib/cpprout/framework/ping.h",
         "#pragma once\n#include \"cpprout/framework/hook.h\"\nstruct PingHooks {\n"
         "  Hook<void()> ping = Hook<void()>(\"pinghooks.ping\");\n};\nextern PingHooks pinghooks;\n"}},
       "hook pinghooks.ping (line 4) has no line in docs/layers.md", "lib/cpprout/framework/ping.h"},
      {"hook initialised by assignment, with its row",
       {{"lib/cpprout/framework/shell.h",
         shell("  Hook<void()> freeresults = Hook<void()>(\"shellhooks.freeresults\");\n" + redraw + echo)}},
       nullptr, nullptr},
      {"hook without its name", {{"lib/cpprout/framework/shell.h", shell("  Hook<void()> freeresults;\n" + redraw + echo)}},
       "hook shellhooks.freeresults (line 4) does not give its name \"shellhooks.freeresults\"",
       "lib/cpprout/framework/shell.h"},
      {"hook named as another",
       {{"lib/cpprout/framework/shell.h",
         shell("  Hook<void()> freeresults{\"shellhooks.redraw\"};\n" + redraw + echo)}},
       "hook shellhooks.freeresults (line 4) does not give its name \"shellhooks.freeresults\"",
       "lib/cpprout/framework/shell.h"},
      {"optional hook without its reason",
       {{"lib/cpprout/framework/shell.h",
         shell(freeresults + "  OptionalHook<void()> redraw{\"shellhooks.redraw\"};\n" + echo)}},
       "optional hook shellhooks.redraw (line 5) gives no reason", "lib/cpprout/framework/shell.h"},
      {"required hook declared optional, its row unchanged",
       {{"lib/cpprout/framework/shell.h",
         shell("  OptionalHook<void()> freeresults{\"shellhooks.freeresults\", \"nothing needs it\"};\n" + redraw + echo)}},
       "hook shellhooks.freeresults (line 4) is optional, and its row in docs/layers.md does not say so",
       "lib/cpprout/framework/shell.h"},
      {"optional hook declared required, its row unchanged",
       {{"lib/cpprout/framework/shell.h", shell(freeresults + "  Hook<void()> redraw{\"shellhooks.redraw\"};\n" + echo)}},
       "hook shellhooks.redraw (line 5) is required, and its row in docs/layers.md says (optional)",
       "lib/cpprout/framework/shell.h"},
      {"hook declared refilled, its row unchanged",
       {{"lib/cpprout/framework/shell.h",
         shell("  Hook<void()> freeresults{\"shellhooks.freeresults\", HookFill::refilled};\n" + redraw + echo)}},
       "hook shellhooks.freeresults (line 4) is refilled, and its row in docs/layers.md does not say so",
       "lib/cpprout/framework/shell.h"},
      {"hook declared filled once, its row says refilled",
       {{"lib/cpprout/framework/shell.h",
         shell(freeresults + redraw + "  OptionalHook<void(int)> echo = {\"shellhooks.echo\", \"tests collect the messages\"};\n")}},
       "hook shellhooks.echo (line 6) is filled once, and its row in docs/layers.md says refilled",
       "lib/cpprout/framework/shell.h"},
      {"hook type under another name",
       {{"lib/cpprout/framework/ping.h",
         "#pragma once\n#include \"cpprout/framework/hook.h\"\nusing Ping = Hook<void()>;\n"}},
       "a hook's type under another name", "lib/cpprout/framework/ping.h"},
      // Only the tests ask whether a required hook is there, through their probe.
      {"a library file defines the tests' hook probe",
       {{"lib/cpprout/post/hooks.cpp",
         "#include \"cpprout/framework/shell.h\"\n#include \"cpprout/post/services.h\"\n"
         "struct HookProbe {\n  static bool installed(const Hook<void()>& h) { return h.call != nullptr; }\n};\n"
         "void installposthooks() {\n"
         "  if (!HookProbe::installed(shellhooks.freeresults)) shellhooks.freeresults.call = freeresults;\n}\n"}},
       "HookProbe", "lib/cpprout/post/hooks.cpp"},
  };
  expectverdicts("vornika_layering_", cases);
}

// The symbol gates of the check (the table of symbols that only some objects may reference),
// on the careless changes that got past the line patterns over the sources they replace:
// each plants a reference in one object of the sound tree, in a way a pattern over the text
// misses (an alias, a pointer, a macro, a line break, a comment before it, inline code of a
// header), and the check names the object and the symbol. The sound tree (the scanner's
// conversions, the far-point sink's and the display-list module's GL calls, a window overlay's
// window points, a writer's std::to_chars) passes.
TEST(SymbolGates, ReferencesPastTheGatesFailTheCheck) {
  const std::string reader = "lib/cpprout/model/reader.cpp", plot = "lib/cpprout/graphics/plotstruct.cpp";
  const std::string plothead = "#include \"cpprout/graphics/services.h\"\n\n#include <GL/gl.h>\n";
  // The journal's text writer as a command sees it.
  const std::string fields = "struct JournalFields { JournalFields& word(const std::string& text); };\n";
  const std::string conversion = "(number conversion), which only lib/cpprout/framework/numberscan.cpp may";
  const std::string point = "(point handed to GL), which only";
  // The complaints made of parts, kept while the cases are.
  std::deque<std::string> kept;
  auto text = [&](std::string t) { return kept.emplace_back(std::move(t)).c_str(); };
  // The planted file's contents are split ("strto" "f") where the whole word would stand in
  // this file's own text.
  const std::vector<Planted> cases = {
      {"sound", {}, nullptr, nullptr},
      {"numbers read with istringstream >> into a double",
       {{reader, "#include <sstream>\n#include <string>\n"
                 "double readvalue(const std::string& s) { std::istringstream in(s); double v = 0; in >> v; return v; }\n"}},
       "references std::istream", reader.c_str()},
      {"numbers read with istringstream >> into an int",
       {{reader, "#include <sstream>\n#include <string>\n"
                 "int readcount(const std::string& s) { std::istringstream in(s); int v = 0; in >> v; return v; }\n"}},
       "references std::istream::operator>>(int&) (number conversion)", reader.c_str()},
      {"numbers read with strtof_l",
       {{reader, "#include <cstdlib>\n#include <locale.h>\n"
                 "float readvalue(const char* s) { return strto" "f_l(s, nullptr, newlocale(LC_ALL_MASK, \"C\", 0)); }\n"}},
       text("references strto" "f_l " + conversion), reader.c_str()},
      {"strtof on a line after a string holding //",
       {{reader, "#include <cstdlib>\nconst char* url = \"a//b\"; float readvalue(const char* s) { return std::strto" "f(s, nullptr); }\n"}},
       text("references strto" "f " + conversion), reader.c_str()},
      {"strtof through a pointer under another name",
       {{reader, "#include <cstdlib>\nusing Convert = float (*)(const char*, char**);\nConvert convert = &strto" "f;\n"}},
       text("references strto" "f " + conversion), reader.c_str()},
      {"atof named by a macro that pastes its name",
       {{reader, "#include <cstdlib>\n#define CONVERT(kind) ato##kind\ndouble readvalue(const char* s) { return CONVERT(f)(s); }\n"}},
       text("references ato" "f " + conversion), reader.c_str()},
      {"std::stoi, which becomes strtol",
       {{reader, "#include <string>\nint readid(const std::string& s) { return std::sto" "i(s); }\n"}},
       text("strto" "l " + conversion), reader.c_str()},
      {"sscanf",
       {{reader, "#include <cstdio>\nint readid(const char* s) { int v = 0; std::ss" "canf(s, \"%d\", &v); return v; }\n"}},
       text("ss" "canf " + conversion), reader.c_str()},
      {"num_get through the stream's locale",
       {{reader, "#include <ios>\n#include <iterator>\n#include <locale>\n#include <sstream>\n"
                 "double readvalue(std::istringstream& in) {\n  std::ios_base::iostate err{};\n  double v = 0;\n"
                 "  std::use_facet<std::num_get<char>>(in.getloc()).get(std::istreambuf_iterator<char>(in), "
                 "std::istreambuf_iterator<char>(), in, err, v);\n  return v;\n}\n"}},
       "std::num_get<char", reader.c_str()},
      {"from_chars of a double",
       {{reader, "#include <charconv>\ndouble readvalue(const char* a, const char* b) { double v = 0; "
                 "std::from" "_chars(a, b, v); return v; }\n"}},
       text("references std::from" "_chars(char const*, char const*, double&, std::chars_format) " + conversion),
       reader.c_str()},
      {"from_chars of an int, inline code kept as a weak definition (unoptimised)",
       {{reader, "#include <charconv>\nint readid(const char* a, const char* b) { int v = 0; std::from" "_chars(a, b, v); return v; }\n"}},
       text(conversion), reader.c_str()},
      {"from_chars of an int, inlined (optimised, read from the debug information)",
       {{reader, "#include <charconv>\nint readid(const char* a, const char* b) { int v = 0; std::from" "_chars(a, b, v); return v; }\n"}},
       text("references from" "_chars<int> " + conversion), reader.c_str(), "-O2 -g"},
      // Points to GL past the far-point sink.
      {"glVertex3fv through a pointer",
       {{plot, plothead + "void plotstruct() {\n  void (*put)(const GLfloat*) = glVertex" "3fv;\n  const GLfloat p[3] = {};\n  put(p);\n}\n"}},
       text("references glVertex" "3fv " + point), plot.c_str()},
      {"glVertex3fv with its parenthesis on the next line",
       {{plot, plothead + "void plotstruct() {\n  const GLfloat p[3] = {};\n  glVertex" "3fv\n  (p);\n}\n"}},
       text("references glVertex" "3fv " + point), plot.c_str()},
      {"the wrapper of glVertex3fv, by its address",
       {{plot, plothead + "extern \"C\" void __wrap_glVertex" "3fv(const GLfloat*);\n"
                          "void plotstruct() { void (*put)(const GLfloat*) = &__wrap_glVertex" "3fv; (void)put; }\n"}},
       text("references __wrap_glVertex" "3fv " + point), plot.c_str()},
      {"a display list called outside the display-list module",
       {{plot, plothead + "void plotstruct() { glCall" "List(5); }\n"}}, text("references glCall" "List " + point),
       plot.c_str()},
      {"vertex arrays drawn outside the far-point sink",
       {{plot, plothead + "void plotstruct() { glDraw" "Arrays(GL_LINES, 0, 2); }\n"}},
       text("references glDraw" "Arrays " + point), plot.c_str()},
      {"a rectangle outside the far-point sink",
       {{plot, plothead + "void plotstruct() { gl" "Recti(0, 0, 4, 4); }\n"}}, text("references gl" "Recti " + point),
       plot.c_str()},
      {"a model point drawn as a window point",
       {{plot, plothead + "#include \"cpprout/graphics/farpoints.h\"\n"
                          "void plotstruct() { const float p[3] = {}; flat::vertex({p[0], p[1]}); }\n"}},
       "references flat::vertex(WindowPoint) (window point), which only", plot.c_str()},
      {"a GL function looked up by its name",
       {{plot, plothead + "#include <dlfcn.h>\nvoid plotstruct() { (void)dl" "sym(RTLD_DEFAULT, \"glVertex3fv\"); }\n"}},
       "(GL function looked up by name)", plot.c_str()},
      // A real formatted into text where texts go into journal lines.
      {"a real formatted by to_chars with a precision, put into a journal line as a word",
       {{plot, "#include <charconv>\n#include <string>\n" + fields +
               "void plotstruct(float x, JournalFields& f) {\n  char b[40];\n  const auto end = std::to_" "chars(b, b + 40, x, "
               "std::chars_format::fixed, 2).ptr;\n  const std::string text(b, end);\n  f.word(text);\n}\n"}},
       "puts texts into journal lines and references std::to_chars(char*, char*, float", plot.c_str()},
      {"a real put through a stream with a precision, into a journal line as a word",
       {{plot, "#include <iomanip>\n#include <sstream>\n#include <string>\n" + fields +
               "void plotstruct(double x, JournalFields& f) {\n  std::ostringstream s;\n  s << std::set" "precision(3) << x;\n"
               "  f.word(s.str());\n}\n"}},
       "puts texts into journal lines and references", plot.c_str()},
      {"a word of a name beside a real written elsewhere",
       {{plot, "#include <string>\n" + fields + "void plotstruct(JournalFields& f) { f.word(std::string(\"m_elem\")); }\n"}},
       nullptr, nullptr},
      {"a GL call without a wrapper",
       {{plot, plothead + "void plotstruct() { gl" "Scissor(0, 0, 1, 1); }\n"}},
       "calls glScissor, which has no wrapper in lib/platform/glwrap.cpp", plot.c_str()},
  };
  expectverdicts("vornika_symbolgates_", cases);
}

// The size rule's gate: in the object of a reader of outside files (post/posfile.cpp here), a
// container is sized only by the functions of namespace sizerule (the program's own
// framework/sizerule.h, planted as it is), whatever the optimiser inlined; a file that reads
// nothing sizes freely. Each plant is a reader sizing from an integer.
TEST(SymbolGates, ReadersSizeContainersOnlyThroughTheSizeRule) {
  auto source = [](const char* path) {
    std::ifstream in(std::string(VORNIKA_SOURCE_DIR) + "/" + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string reader = "lib/cpprout/post/posfile.cpp", kernel = "lib/cpprout/model/structure.cpp";
  const std::string head = "#include <memory>\n#include <optional>\n#include <string>\n#include <vector>\n"
                           "#include \"cpprout/framework/sizerule.h\"\n";
  // Room through the rule, a vector that grows as things come, a number's text.
  const std::string sound =
      "int readtitle(std::string& title, long n, long left) {\n"
      "  const std::optional<ReservableCount> room = reservablecount(AnnouncedCount(n), 1, left);\n"
      "  if (!room) return -1;\n  resizefor(title, *room);\n  std::vector<int> ids;\n  reservefor(ids, *room);\n"
      "  for (int k = 0; k < 3; ++k) ids.push_back(k);\n"
      "  return static_cast<int>(title.size() + std::to_string(n).size() + ids.size());\n}\n";
  const Files rule = {{"lib/cpprout/framework/sizerule.h", source("lib/cpprout/framework/sizerule.h")},
                      {"lib/cpprout/framework/largepages.h", source("lib/cpprout/framework/largepages.h")},
                      {reader, head + sound}};
  auto planted = [&](const std::string& code) {
    Files f = rule;
    f.back().second = head + sound + code;
    return f;
  };
  const char* complaint = "readvalues sizes a container past the size rule";
  const std::string resize = "void readvalues(std::string& t, int n) { t.resize(n); }\n";
  const std::vector<Planted> cases = {
      {"sound", rule, nullptr, nullptr},
      {"sound, optimised", rule, nullptr, nullptr, "-O2 -g"},
      {"a reader resizing a string from an int", planted(resize), complaint, reader.c_str()},
      {"the same, inlined (optimised)", planted(resize), complaint, reader.c_str(), "-O2 -g"},
      {"the same, as the sanitizer build compiles", planted(resize), complaint, reader.c_str(), "-O1 -g1"},
      {"a vector of a count",
       planted("float readvalues(int n) { std::vector<float> v(n); return v.empty() ? 0.0f : v[0]; }\n"), complaint,
       reader.c_str(), "-O2 -g"},
      {"a reserve in a helper of the reader",
       planted("static void grow(std::vector<int>& v, int n) { v.reserve(n); }\n"
               "int readvalues(std::vector<int>& v, int n) { grow(v, n); return static_cast<int>(v.capacity()); }\n"),
       "sizes a container past the size rule", reader.c_str(), "-O2 -g"},
      {"a string of a count", planted("size_t readvalues(int n) { return std::string(n, ' ').size(); }\n"), complaint,
       reader.c_str(), "-O2 -g"},
      {"an array of a runtime size",
       planted("int readvalues(int n) { int* p = new int[n]; const int v = p[0]; delete[] p; return v; }\n"), complaint,
       reader.c_str()},
      {"an array through make_unique",
       planted("float readvalues(int n) { return std::make_unique<float[]>(n)[0]; }\n"), complaint, reader.c_str(),
       "-O2 -g"},
      {"the rule's namespace opened in a reader",
       planted("namespace sizerule {\nvoid mine(std::vector<int>& v, int n) { v.resize(n); }\n}\n"),
       "opens namespace sizerule", reader.c_str()},
      {"a file that reads nothing sizes freely",
       [&] {
         Files f = rule;
         f.emplace_back(kernel, "#include \"cpprout/model/structure.h\"\n#include <vector>\n"
                                "int countelems(const Structure& s) { msgid(1); std::vector<int> v(s.count); "
                                "v.resize(2 * s.count); return static_cast<int>(v.size()); }\n");
         return f;
       }(),
       nullptr, nullptr, "-O2 -g"},
  };
  expectverdicts("vornika_sizerule_", cases);
}
