# Run at every build (cmake -DSRC=<source dir> -P checkjournalreals.cmake): a real goes into
# a journal line only as the shortest text that reads back as the value the command used
# (JournalFields of lib/cpprout/framework/journal.h, shortestreal of numberscan.h). A format
# with fixed decimals ("%f", "%.2f") loses what it does not show: 1e-7 written as 0.000000
# replays as 0, 0.555 written as 0.56 replays as 0.56. So no format string in the program's
# sources (lib/ and app/) may be shaped like journal fields - a group tag ("_2 ") or an
# action ("$%c", "$s ") - and convert a real (f, F, e, E, g, G, a, A) at once; a source that
# holds one fails the build. Comments behind "//" are not judged.
file(GLOB_RECURSE _files ${SRC}/lib/*.h ${SRC}/lib/*.hpp ${SRC}/lib/*.cpp ${SRC}/lib/*.cc ${SRC}/lib/*.c
     ${SRC}/app/*.h ${SRC}/app/*.hpp ${SRC}/app/*.cpp ${SRC}/app/*.cc ${SRC}/app/*.c)
# A conversion of a real, and a piece of a journal line, inside one string literal.
set(_real "%[-+ #0]*[0-9*]*([.][0-9*]*)?[lL]?[fFeEgGaA]")
set(_piece "(_[1-9]( |%|\\\\n|\")|[$](%c|[A-Za-z]( |\")))")
set(_bad "")
foreach(f ${_files})
  file(STRINGS ${f} _lines REGEX "%")
  foreach(_line ${_lines})
    string(REGEX REPLACE "//.*$" "" _code "${_line}")
    # Each literal of the line on its own (escaped quotes are no end).
    string(REGEX REPLACE "\\\\\"" "" _code "${_code}")
    string(REGEX MATCHALL "\"[^\"]*\"" _literals "${_code}")
    foreach(_literal ${_literals})
      if(_literal MATCHES "${_real}" AND _literal MATCHES "${_piece}")
        file(RELATIVE_PATH _shown ${SRC} ${f})
        list(APPEND _bad "${_shown}: ${_literal}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_bad)
  list(REMOVE_DUPLICATES _bad)
  string(REPLACE ";" "\n" _bad "${_bad}")
  message(FATAL_ERROR "Reals formatted into journal lines (put them into JournalFields, which writes the shortest text that reads back):\n${_bad}")
endif()
