// The build's check that every GL call goes through its wrapper (cmake/checkglcalls.cmake),
// on small planted trees: a call of a function without a wrapper fails the build, wrapped
// calls and names that only look like GL functions pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/cmakescript.h"

namespace fs = std::filesystem;

namespace {

// Runs the check on a tree holding the wrapper list and one source; status and output.
std::pair<int, std::string> checksource(const fs::path& tree, const std::string& source) {
  fs::remove_all(tree);
  fs::create_directories(tree / "lib/platform");
  fs::create_directories(tree / "lib/cpprout/graphics");
  std::ofstream(tree / "lib/platform/glwrap.cpp")
      << "GLWRAP_STATE(void, glBegin, (GLenum a0), (a0))\n"
         "GLWRAP(void, glVertex3fv, (const GLfloat *a0), (a0))\n"
         "GLWRAP(GLint, gluProject, (GLdouble a0), (a0))\n";
  std::ofstream(tree / "lib/cpprout/graphics/plot.cpp") << source;
  return runcmakescript("checkglcalls.cmake", tree);
}

}  // namespace

TEST(GlCallCheck, CallsWithoutAWrapperFailTheBuild) {
  const fs::path tree = fs::temp_directory_path() / ("vornika_glcallcheck_" + std::to_string(::getpid()));
  struct Case {
    const char* source;
    const char* missing;  // the function the check names; null when the source is sound
  };
  // Names off the list are split in two ("gl" "Scissor(") so that this file passes the check.
  const Case cases[] = {
      {"void f() { glBegin(GL_LINES); glVertex3fv(p); x = gluProject (1.0); }\n", nullptr},
      {"void f() { myglBegin(1); __real_glScissor(0); int glue(1); }\n", nullptr},
      {"void f() { glBegin(GL_LINES); gl" "Scissor(0, 0, 1, 1); }\n", "glScissor"},
      {"void f() { if (a) gl" "GetDoublev (GL_X, m); }\n", "glGetDoublev"},
      {"double d = gluProject(1.0) + glu" "UnProject(2.0);\n", "gluUnProject"},
  };
  for (const Case& c : cases) {
    const auto [status, out] = checksource(tree, c.source);
    if (c.missing == nullptr) {
      EXPECT_EQ(status, 0) << c.source << out;
    } else {
      EXPECT_NE(status, 0) << c.source;
      // CMake breaks the report's lines where it likes: the name alone is looked for.
      EXPECT_NE(out.find("GL calls past the wrappers"), std::string::npos) << c.source << out;
      EXPECT_NE(out.find(c.missing), std::string::npos) << c.source << out;
    }
  }
  fs::remove_all(tree);
}
