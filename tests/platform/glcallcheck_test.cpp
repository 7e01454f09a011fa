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

namespace {

// Runs the far-point sink's check on a tree holding the sink and one planted source at
// path; status and output.
std::pair<int, std::string> checkpoints(const fs::path& tree, const std::string& path, const std::string& source) {
  fs::remove_all(tree);
  fs::create_directories(tree / "lib/cpprout/graphics");
  fs::create_directories(tree / "lib/platform");
  std::ofstream(tree / "lib/cpprout/graphics/farpoints.cpp")
      << "void modelvertex(const FarReach& r, const float* p) { glVertex3fv(p); glVertex4d(1, 2, 3, 0); }\n"
         "void modelvertexpointer() { glVertexPointer(4, GL_FLOAT, 0, h); glRasterPos4d(1, 2, 3, 0); }\n";
  std::ofstream(tree / "lib/platform/glwrap.cpp") << "GLWRAP(void, glVertex3fv, (const GLfloat *a0), (a0))\n";
  fs::create_directories((tree / path).parent_path());
  std::ofstream(tree / path) << source;
  return runcmakescript("checkmodelpoints.cmake", tree);
}

}  // namespace

// Points reach GL only from the far-point sink: a vertex call of any form planted in another
// source of the program (a plot, the kept drawings' replay, the vertex-array path, a text,
// the program's window) fails the build and is named; the model and flat entries, comments
// and names that only look like vertex calls pass.
TEST(GlCallCheck, VertexCallsOutsideTheFarPointSinkFailTheBuild) {
  const fs::path tree = fs::temp_directory_path() / ("vornika_pointcheck_" + std::to_string(::getpid()));
  struct Case {
    const char* path;
    const char* source;
    const char* refused;  // the call the check names; null when the source is sound
  };
  // The calls are split in two ("gl" "Vertex3f(") so that this file passes the wrapper check.
  const Case cases[] = {
      {"lib/cpprout/graphics/plot.cpp",
       "void f() { modelvertex(far, p); modelrasterpos(far, p); flat::vertex(1, 2); flat::rect(0, 0, 1, 1); }\n"
       "// gl" "Vertex3f(x, y, z) is what the sink calls\nvoid g() { myglVertex3f(1); __real_glVertex3fv(p); }\n",
       nullptr},
      {"lib/cpprout/graphics/plot.cpp", "void f() { glBegin(GL_LINES); gl" "Vertex3fv(p); glEnd(); }\n", "glVertex3fv"},
      {"lib/cpprout/graphics/keptdrawing.cpp", "case kVertex: gl" "Vertex4d(a, b, c, d); break;\n", "glVertex4d"},
      {"lib/cpprout/graphics/edgelist.cpp", "  gl" "VertexPointer (3, GL_FLOAT, 0, coords);\n", "glVertexPointer"},
      {"lib/cpprout/graphics/graphictexts.cpp", "if (a) gl" "RasterPos3f(x, y, z);\n", "glRasterPos3f"},
      {"lib/cpprout/post/arrows.h", "inline void f() { gl" "InterleavedArrays(GL_V3F, 0, p); }\n", "glInterleavedArrays"},
      {"lib/cpprout/graphics/colorbar.cpp", "gl" "Recti(0, 0, w, h);\n", "glRecti"},
      {"app/window.cpp", "void f() { gl" "Vertex2f(x, y); }\n", "glVertex2f"},
      {"lib/cpprout/graphics/surface.cpp", "gl" "EvalCoord2f(u, v);\n", "glEvalCoord2f"},
  };
  for (const Case& c : cases) {
    const auto [status, out] = checkpoints(tree, c.path, c.source);
    if (c.refused == nullptr) {
      EXPECT_EQ(status, 0) << c.source << out;
    } else {
      EXPECT_NE(status, 0) << c.source;
      EXPECT_NE(out.find("Points handed to GL past"), std::string::npos) << c.source << out;
      EXPECT_NE(out.find(c.refused), std::string::npos) << c.source << out;
      EXPECT_NE(out.find(c.path), std::string::npos) << c.source << out;
    }
  }
  // The program's own tree passes.
  const auto [status, out] = runcmakescript("checkmodelpoints.cmake", VORNIKA_SOURCE_DIR);
  EXPECT_EQ(status, 0) << out;
  fs::remove_all(tree);
}
