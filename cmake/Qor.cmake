# qor_add_test(NAME SOURCES ... LIBS ... [GUI] [OWN_MAIN [WIDGETFREE]]): one GoogleTest executable,
# registered with CTest. GUI tests get a QApplication on the offscreen platform; OWN_MAIN tests
# bring their own main (WIDGETFREE: one that makes no widgets). The others run on a
# QCoreApplication; they and the WIDGETFREE ones carry the label widgetfree, and only they are
# made in the sanitizer build.
function(qor_add_test name)
  cmake_parse_arguments(T "GUI;OWN_MAIN;WIDGETFREE" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QOR_BUILD_TESTS)
    return()
  endif()
  set(ohne_fenster TRUE)
  if(T_GUI OR (T_OWN_MAIN AND NOT T_WIDGETFREE))
    set(ohne_fenster FALSE)
  endif()
  if(QOR_SANITIZE AND NOT ohne_fenster)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_GUI AND NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE qor_test_gui_main)
  elseif(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE qor_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QOR_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR};QOR_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 600)
  if(ohne_fenster)
    set_tests_properties(${name} PROPERTIES LABELS widgetfree)
  endif()
endfunction()

# qor_add_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark executable, not a CTest test.
function(qor_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QOR_BUILD_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
