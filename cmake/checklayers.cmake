# Run at every build (cmake -DSRC=<source dir> -P checklayers.cmake): the layering rules that
# the compiler cannot see. SRC may be any tree laid out as the project (a test plants
# violations in a small one).
# - No file of the platform-free logic (lib/cpprout) includes a Qt header.
# - Kernel files (every file under lib/cpprout outside framework/ and commands/ that holds no
#   command object, i.e. defines no Cmd<Keyword> method) include no dialog, control or
#   message-box header; only command objects reach their dialogs.
# - Includes between the folders of lib/cpprout run one way. The folders are ranked, lowest
#   first (below, the order of the measured folder graph: cmake/foldergraph.py); a folder
#   includes a lower one freely and never a higher one, its services.h included. framework/
#   includes no other folder at all. A folder's offer to the folders above it is named
#   services.h, never <something>services.h.
# - lib/cpprout includes nothing of lib/mfcrout or app, lib/platform nothing of either.
set(_ranks framework model freemesh graphics selection loads post editing subdivision exchange
    vdafs intersection commands)

file(GLOB_RECURSE _files ${SRC}/lib/cpprout/*.h ${SRC}/lib/cpprout/*.cpp)
set(_bad "")
foreach(f ${_files})
  file(RELATIVE_PATH _rel ${SRC}/lib/cpprout ${f})
  string(REGEX MATCH "^[^/]+" _folder "${_rel}")
  list(FIND _ranks "${_folder}" _rank)

  file(STRINGS ${f} _qt REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|Qt)")
  if(_qt)
    list(APPEND _bad "${f}: Qt header in platform-free code: ${_qt}")
  endif()
  file(STRINGS ${f} _ui REGEX "^[ \t]*#[ \t]*include[ \t]*\"(mfcrout/|application\\.h)")
  if(_ui)
    list(APPEND _bad "${f}: the user-interface layer included below it: ${_ui}")
  endif()

  get_filename_component(_name ${f} NAME)
  if(_name MATCHES "^.+services\\.h$")
    list(APPEND _bad "${f}: a folder's services header is named services.h")
  endif()

  # Includes between the folders.
  if(_rank LESS 0)
    list(APPEND _bad "${f}: folder ${_folder} has no rank in cmake/checklayers.cmake")
  else()
    file(STRINGS ${f} _incs REGEX "^[ \t]*#[ \t]*include[ \t]*\"cpprout/[^/\"]+/")
    foreach(_inc ${_incs})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"cpprout/([^/\"]+)/([^\"]+)\".*" "\\1;\\2" _parts "${_inc}")
      list(GET _parts 0 _to)
      list(GET _parts 1 _header)
      if(_to STREQUAL _folder)
        continue()
      endif()
      list(FIND _ranks "${_to}" _torank)
      if(_folder STREQUAL "framework")
        list(APPEND _bad "${f}: framework/ includes no other folder: ${_inc}")
      elseif(_torank GREATER _rank)
        list(APPEND _bad "${f}: ${_folder}/ reaches the higher folder ${_to}/: ${_inc}")
      endif()
    endforeach()
  endif()

  if(_folder STREQUAL "framework" OR _folder STREQUAL "commands")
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

file(GLOB_RECURSE _platform ${SRC}/lib/platform/*.h ${SRC}/lib/platform/*.cpp)
foreach(f ${_platform})
  file(STRINGS ${f} _up REGEX "^[ \t]*#[ \t]*include[ \t]*\"(cpprout/|mfcrout/|application\\.h)")
  if(_up)
    list(APPEND _bad "${f}: the platform layer includes a layer above it: ${_up}")
  endif()
endforeach()
# --- Kernels never ask --------------------------------------------------------------------
# A kernel file (under lib/cpprout outside framework/, defining no Cmd<Keyword> method;
# the dispatcher and the release commands of commands/ count as kernels too) shows no
# question or warning box: it takes the decision as an argument or returns a status that
# the command maps to its question or warning.
foreach(f ${_files})
  if(f MATCHES "/lib/cpprout/framework/")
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
