# Run at every build (cmake -DSRC=<source dir> -P checkglcalls.cmake): every GL or GLU
# function that the program's sources, tests or benchmarks call has its wrapper in
# lib/platform/glwrap.cpp. A call past the wrappers could reach GL before a headless
# run has made its context, and GL drops such a call without a word.
file(STRINGS ${SRC}/lib/platform/glwrap.cpp _lines REGEX "^GLWRAP")
set(_wrapped "")
foreach(_line ${_lines})
  string(REGEX REPLACE "^GLWRAP[A-Z_]*\\([^,]*, *([A-Za-z0-9]+),.*$" "\\1" _name "${_line}")
  list(APPEND _wrapped ${_name})
endforeach()

file(GLOB_RECURSE _files ${SRC}/lib/*.h ${SRC}/lib/*.cpp ${SRC}/app/*.h ${SRC}/app/*.cpp
     ${SRC}/tests/*.h ${SRC}/tests/*.cpp ${SRC}/bench/*.h ${SRC}/bench/*.cpp)
set(_bad "")
foreach(f ${_files})
  file(STRINGS ${f} _calls REGEX "(^|[^A-Za-z0-9_])glu?[A-Z][A-Za-z0-9]*[ ]*\\(")
  foreach(_text ${_calls})
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])glu?[A-Z][A-Za-z0-9]*[ ]*\\(" _found "${_text}")
    foreach(_call ${_found})
      string(REGEX REPLACE "^[^g]*(glu?[A-Z][A-Za-z0-9]*).*$" "\\1" _name "${_call}")
      list(FIND _wrapped ${_name} _at)
      if(_at LESS 0)
        list(APPEND _bad "${f}: ${_name} has no wrapper in lib/platform/glwrap.cpp")
      endif()
    endforeach()
  endforeach()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/checkreport.cmake)
refuse_listed(_bad "GL calls past the wrappers")
