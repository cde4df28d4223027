# The layer check finds what it is there for: small source trees, one fault each, made in the
# build folder and checked with Schichten.cmake.
#   cmake -DPRUEFUNG=<Schichten.cmake> -DORT=<empty folder> [-DGENERATOR=<generator>]
#         -P SchichtenSelbsttest.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(verknuepfungen "${PRUEFUNG}" DIRECTORY)
set(verknuepfungen "${verknuepfungen}/Verknuepfungen.cmake")

# Each case: a name, then "file=include" pairs (an include in <> stands as such) or
# "folder->folder" links of the folders' libraries (a folder "data:gen" stands for a library
# that only hands on an include folder of the build); the last word says whether the check
# passes.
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
  "<> includes down the layers|app/a.cpp=<clubs/c.h>|clubs/c.h=<core/k.h>|ok"
  "a subsystem includes the program with <>|reports/r.cpp=<app/a.h>|fehler"
  "links down the layers|app->clubs|clubs->core|core->platform/ui_db|platform/ui_db->platform/db|platform/db->platform/base|ok"
  "test support links made test data|tests/support->core/schema:gen|tests/support->platform/db|ok"
  "core links a subsystem|core->clubs|fehler"
  "one subsystem links another|clubs->bookings|fehler"
  "the query layer links the message service|platform/db->platform/ui|fehler"
  "the program links test support|app->tests/support|fehler"
  "test support links the core|tests/support->core|fehler"
)

# The library of a folder in a case's tree.
function(bibliothek ordner var)
  string(REPLACE "/" "_" name "lib_${ordner}")
  set(${var} "${name}" PARENT_SCOPE)
endfunction()

set(falsch "")
set(nr 0)
foreach(fall IN LISTS faelle)
  math(EXPR nr "${nr} + 1")
  string(REPLACE "|" ";" teile "${fall}")
  list(POP_FRONT teile name)
  list(POP_BACK teile erwartet)
  set(baum "${ORT}/fall${nr}")
  file(REMOVE_RECURSE "${baum}")
  set(linkordner "")
  foreach(teil IN LISTS teile)
    if(teil MATCHES "^([^=]+)->([^=]+)$")
      # a link: each folder has one library, the project lists the folders
      set(von "${CMAKE_MATCH_1}")
      set(nach "${CMAKE_MATCH_2}")
      set(gen FALSE)
      if(nach MATCHES "^(.*):gen$")
        set(nach "${CMAKE_MATCH_1}")
        set(gen TRUE)
      endif()
      bibliothek("${von}" von_lib)
      bibliothek("${nach}" nach_lib)
      foreach(o IN ITEMS "${von}" "${nach}")
        if(NOT o IN_LIST linkordner)
          list(APPEND linkordner "${o}")
          bibliothek("${o}" lib)
          file(APPEND "${baum}/${o}/CMakeLists.txt" "add_library(${lib} INTERFACE)\n")
        endif()
      endforeach()
      if(gen)
        file(APPEND "${baum}/${nach}/CMakeLists.txt"
             "target_include_directories(${nach_lib} INTERFACE \${CMAKE_BINARY_DIR}/gen)\n")
      endif()
      file(APPEND "${baum}/${von}/CMakeLists.txt" "target_link_libraries(${von_lib} INTERFACE ${nach_lib})\n")
      continue()
    endif()
    string(REPLACE "=" ";" paar "${teil}")
    list(GET paar 0 datei)
    list(GET paar 1 ziel)
    if(datei MATCHES "CMakeLists\\.txt$")
      file(WRITE "${baum}/${datei}" "add_library(x STATIC ${ziel})\n")
      continue()
    endif()
    if(ziel MATCHES "^<(.*)>$")
      file(APPEND "${baum}/${datei}" "#include ${ziel}\n")
      set(ziel "${CMAKE_MATCH_1}")
    else()
      file(APPEND "${baum}/${datei}" "#include \"${ziel}\"\n")
    endif()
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
  set(bau "")
  if(linkordner)
    # the links as the configure step of the tree writes them
    set(projekt "cmake_minimum_required(VERSION 3.25)\nproject(fall LANGUAGES NONE)\ninclude(\"${verknuepfungen}\")\n")
    foreach(o IN LISTS linkordner)
      string(APPEND projekt "add_subdirectory(${o})\n")
    endforeach()
    string(APPEND projekt "qor_write_link_graph(\${CMAKE_BINARY_DIR}/schichten-verknuepfungen.txt)\n")
    file(WRITE "${baum}/CMakeLists.txt" "${projekt}")
    set(bau "${ORT}/bau${nr}")
    file(REMOVE_RECURSE "${bau}")
    set(generator "")
    if(GENERATOR)
      set(generator -G "${GENERATOR}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" ${generator} -S "${baum}" -B "${bau}"
                    RESULT_VARIABLE konfiguriert OUTPUT_QUIET ERROR_VARIABLE meldung)
    if(NOT konfiguriert EQUAL 0)
      string(APPEND falsch "  '${name}' could not be configured:\n${meldung}\n")
      continue()
    endif()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DQUELLE=${baum} -DBAU=${bau} -P "${PRUEFUNG}"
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
