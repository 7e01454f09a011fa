# Run at every build (cmake -DSRC=<source dir> -P checklayers.cmake): the layering rules that
# the compiler cannot see.
# - No file of the platform-free logic (lib/cpprout) includes a Qt header.
# - Kernel files (every file under lib/cpprout outside framework/ that holds no command
#   object, i.e. defines no Cmd<Keyword> method) include no dialog, control or message-box
#   header; only command objects reach their dialogs.
file(GLOB_RECURSE _files ${SRC}/lib/cpprout/*.h ${SRC}/lib/cpprout/*.cpp)
set(_bad "")
foreach(f ${_files})
  file(STRINGS ${f} _qt REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt)")
  if(_qt)
    list(APPEND _bad "${f}: Qt header in platform-free code: ${_qt}")
  endif()
  if(f MATCHES "/lib/cpprout/framework/")
    continue()
  endif()
  file(STRINGS ${f} _cmd REGEX "Cmd[A-Z][A-Za-z0-9]*::")
  if(NOT _cmd)
    file(STRINGS ${f} _dlg REGEX "^[ \t]*#[ \t]*include[ \t]*\"(platform/dialogs\\.h|platform/boxes\\.h|cpprout/framework/dlghelpers\\.h)\"")
    if(_dlg)
      list(APPEND _bad "${f}: dialog header in a kernel file: ${_dlg}")
    endif()
  endif()
endforeach()

# --- Kernels never ask --------------------------------------------------------------------
# A kernel file (under lib/cpprout outside framework/ and commands/, defining no
# Cmd<Keyword> method) shows no question or warning box: it takes the decision as an
# argument or returns a status that the command maps to its question or warning.
foreach(f ${_files})
  if(f MATCHES "/lib/cpprout/(framework|commands)/")
    continue()
  endif()
  file(STRINGS ${f} _cmd REGEX "Cmd[A-Z][A-Za-z0-9]*::")
  if(_cmd)
    continue()
  endif()
  file(STRINGS ${f} _ask REGEX "(^|[^A-Za-z0-9_])(askid|asktext|warntext|warnid|warnbox)[ \t]*\\(")
  if(_ask)
    list(APPEND _bad "${f}: question or warning box in a kernel file: ${_ask}")
  endif()
endforeach()
# -------------------------------------------------------------------------------------------

if(_bad)
  list(JOIN _bad "\n" _text)
  message(FATAL_ERROR "Layering rules broken:\n${_text}")
endif()
