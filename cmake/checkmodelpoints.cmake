# Run at every build (cmake -DSRC=<source dir> -P checkmodelpoints.cmake): points reach GL
# from one file, lib/cpprout/graphics/farpoints.cpp, whose model entries apply the far-point
# rule and whose flat entries take what is no model point. A vertex call anywhere else in
# the program's sources (lib/, app/) would hand a point past the rule: a line to a far node
# drawn off its direction, or not at all. The wrappers themselves (lib/platform/glwrap.cpp)
# define these functions and pass. Comments are not read.
cmake_policy(SET CMP0057 NEW)
set(_sink "lib/cpprout/graphics/farpoints.cpp")
set(_exempt "${_sink}" "lib/platform/glwrap.cpp")
# Every GL call that places a vertex or the raster position: the vertex and raster calls of
# every form, the arrays (a vertex pointer, interleaved arrays), rectangles, evaluated
# points, window positions.
set(_vertex "(^|[^A-Za-z0-9_])(gl(Vertex[A-Za-z0-9]*|RasterPos[0-9][a-z]*|WindowPos[0-9][a-z]*|InterleavedArrays|Rect[a-z]+|EvalCoord[0-9][a-z]*|EvalPoint[0-9]|EvalMesh[0-9]))[ ]*\\(")

file(GLOB_RECURSE _files RELATIVE ${SRC} ${SRC}/lib/*.h ${SRC}/lib/*.cpp ${SRC}/lib/*.c ${SRC}/app/*.h ${SRC}/app/*.cpp)
set(_bad "")
foreach(f ${_files})
  if(f IN_LIST _exempt)
    continue()
  endif()
  file(STRINGS ${SRC}/${f} _lines REGEX "gl[A-Z][A-Za-z0-9]*[ ]*\\(")
  foreach(_text ${_lines})
    string(REGEX REPLACE "//.*$" "" _code "${_text}")
    string(REGEX MATCHALL "${_vertex}" _found "${_code}")
    foreach(_call ${_found})
      string(REGEX REPLACE "^[^g]*(gl[A-Za-z0-9]*).*$" "\\1" _name "${_call}")
      list(APPEND _bad "${f}: ${_name}")
    endforeach()
  endforeach()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/checkreport.cmake)
refuse_listed(_bad "Points handed to GL past ${_sink} (model points go through modelvertex, \
modelrasterpos or modelvertexpointer, other points through flat::)")
