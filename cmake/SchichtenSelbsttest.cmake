# The layer check finds what it is there for: small source trees, one fault each, made in the
# build folder and checked with Schichten.cmake.
#   cmake -DPRUEFUNG=<Schichten.cmake> -DORT=<empty folder> -P SchichtenSelbsttest.cmake
cmake_minimum_required(VERSION 3.25)

# Each case: a name, then "file=include" pairs; the last word says whether the check passes.
set(faelle
  "down the layers|app/a.cpp=clubs/c.h|clubs/c.h=core/k.h|core/k.h=platform/ui_db/g.h|platform/ui_db/g.h=platform/db/d.h|platform/db/d.h=platform/base/b.h|ok"
  "tests use test support|core/tests/t.cpp=tests/support/s.h|tests/support/s.h=platform/db/d.h|ok"
  "an include beside the file|core/tests/t.cpp=Hilfe.h|core/tests/Hilfe.h=core/k.h|ok"
  "core includes a subsystem|core/k.h=clubs/c.h|fehler"
  "one subsystem includes another|clubs/c.h=bookings/b.h|fehler"
  "a subsystem includes the program|reports/r.cpp=app/a.h|fehler"
  "the query layer includes the message service|platform/db/d.cpp=platform/ui/m.h|fehler"
  "platform includes the core|platform/base/b.cpp=core/k.h|fehler"
  "the program uses test support|app/a.cpp=tests/support/s.h|fehler"
  "a folder compiles another's sources|clubs/CMakeLists.txt=\${CMAKE_SOURCE_DIR}/core/k.cpp|fehler"
  "a file outside every layer|neu/n.cpp=core/k.h|fehler"
)

set(falsch "")
set(nr 0)
foreach(fall IN LISTS faelle)
  math(EXPR nr "${nr} + 1")
  string(REPLACE "|" ";" teile "${fall}")
  list(POP_FRONT teile name)
  list(POP_BACK teile erwartet)
  set(baum "${ORT}/fall${nr}")
  file(REMOVE_RECURSE "${baum}")
  foreach(teil IN LISTS teile)
    string(REPLACE "=" ";" paar "${teil}")
    list(GET paar 0 datei)
    list(GET paar 1 ziel)
    if(datei MATCHES "CMakeLists\\.txt$")
      file(WRITE "${baum}/${datei}" "add_library(x STATIC ${ziel})\n")
      continue()
    endif()
    file(APPEND "${baum}/${datei}" "#include \"${ziel}\"\n")
    # the included file exists, from the root or beside the including one
    get_filename_component(ordner "${datei}" DIRECTORY)
    if(ziel MATCHES "/")
      set(zieldatei "${baum}/${ziel}")
    else()
      set(zieldatei "${baum}/${ordner}/${ziel}")
    endif()
    if(NOT EXISTS "${zieldatei}")
      file(WRITE "${zieldatei}" "")
    endif()
  endforeach()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DQUELLE=${baum} -P "${PRUEFUNG}"
                  RESULT_VARIABLE ergebnis OUTPUT_QUIET ERROR_VARIABLE meldung)
  if(erwartet STREQUAL "ok" AND NOT ergebnis EQUAL 0)
    string(APPEND falsch "  '${name}' was refused:\n${meldung}\n")
  elseif(erwartet STREQUAL "fehler" AND ergebnis EQUAL 0)
    string(APPEND falsch "  '${name}' was let through\n")
  elseif(VERBOSE)
    message(STATUS "${name}: ${meldung}")
  endif()
endforeach()
if(falsch)
  message(FATAL_ERROR "The layer check is wrong:\n${falsch}")
endif()
message(STATUS "The layer check tells ${nr} cases apart.")
