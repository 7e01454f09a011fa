#pragma once
// Where a test program finds the source tree, its build and its own data.
//
// The paths are not compiled into every test's object: the build writes them into one small
// file per test program (<build>/tests/<program>_paths.cpp). The objects of the tests are then
// the same in every clone of the tree, and the compile cache serves them to a clone at
// another path (the cache takes the compile commands relative to the source tree, see the
// top CMakeLists.txt). A macro stands for each path, an expression of type const char*.

namespace testpaths {
extern const char* const sourcedir;       // the source tree
extern const char* const binarydir;       // the build folder
extern const char* const testdata;        // tests/<folder>/data of this program
extern const char* const cmake;           // the cmake program of the build
extern const char* const exampleuserlib;  // the example user library
extern const char* const testmodule;      // the module the dynamic-loading tests open
extern const char* const reachprobe;      // the program linked with unused sections dropped
extern const char* const intersectionlib; // the hidden-surface library the probe is compared with
extern const char* const cxxlauncher;     // the compile launchers of the build, as a shell words
}  // namespace testpaths

#define VORNIKA_SOURCE_DIR (::testpaths::sourcedir)
#define VORNIKA_BINARY_DIR (::testpaths::binarydir)
#define VORNIKA_TEST_DATA (::testpaths::testdata)
#define VORNIKA_CMAKE (::testpaths::cmake)
#define VORNIKA_EXAMPLE_USERLIB (::testpaths::exampleuserlib)
#define VORNIKA_TEST_MODULE (::testpaths::testmodule)
#define VORNIKA_REACHPROBE (::testpaths::reachprobe)
#define VORNIKA_INTERSECTION_LIB (::testpaths::intersectionlib)
#define VORNIKA_CXX_LAUNCHER (::testpaths::cxxlauncher)

