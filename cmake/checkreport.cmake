# The report of a build check (included by the check scripts): the places listed in the
# variable named by listvar, each once, under the heading; the build stops there. Nothing
# happens when the list is empty.
function(refuse_listed listvar heading)
  set(_places ${${listvar}})
  if(_places)
    list(REMOVE_DUPLICATES _places)
    string(REPLACE ";" "\n" _places "${_places}")
    message(FATAL_ERROR "${heading}:\n${_places}")
  endif()
endfunction()
