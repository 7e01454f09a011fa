# Run at every build (cmake -DSRC=<source dir> -P checknumberconversions.cmake): numbers
# come from text only through the one number scanner (lib/cpprout/framework/numberscan.*).
# The C and C++ conversion functions each take a number of their own making: a prefix of
# the text without a word about the rest, hexadecimal reals ("0x1p0"), "inf" and "nan", the
# low bits of an integer beyond its type, the process locale's decimal point. None of them
# is called, named or taken by address in the program's sources (lib/ and app/) outside the
# scanner's own two files; a source that names one fails the build. Comments behind "//"
# are not judged.
set(_functions
    atof atoi atol atoll
    strtod strtof strtold strtol strtoul strtoll strtoull strtoimax strtoumax
    wcstod wcstof wcstold wcstol wcstoul wcstoll wcstoull
    sscanf vsscanf fscanf vfscanf scanf vscanf swscanf
    stoi stol stoul stoll stoull stof stod stold
    from_chars)
string(REPLACE ";" "|" _alternatives "${_functions}")
# A whole word: no letter, digit or underscore on either side.
set(_word "(^|[^A-Za-z0-9_])(${_alternatives})([^A-Za-z0-9_]|$)")

file(GLOB_RECURSE _files ${SRC}/lib/*.h ${SRC}/lib/*.hpp ${SRC}/lib/*.cpp ${SRC}/lib/*.cc ${SRC}/lib/*.c
     ${SRC}/app/*.h ${SRC}/app/*.hpp ${SRC}/app/*.cpp ${SRC}/app/*.cc ${SRC}/app/*.c)
set(_scanner ${SRC}/lib/cpprout/framework/numberscan.h ${SRC}/lib/cpprout/framework/numberscan.cpp)
set(_bad "")
foreach(f ${_files})
  list(FIND _scanner ${f} _own)
  if(NOT _own LESS 0)
    continue()
  endif()
  file(STRINGS ${f} _lines REGEX "(${_alternatives})")
  foreach(_line ${_lines})
    string(REGEX REPLACE "//.*$" "" _code "${_line}")
    string(REGEX MATCH "${_word}" _found "${_code}")
    if(_found)
      string(REGEX REPLACE "${_word}" "\\2" _name "${_found}")
      file(RELATIVE_PATH _shown ${SRC} ${f})
      list(APPEND _bad "${_shown}: ${_name}")
    endif()
  endforeach()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/checkreport.cmake)
refuse_listed(_bad "Numbers converted past the number scanner (read them with numberscan.h)")
