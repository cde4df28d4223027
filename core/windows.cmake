# The main window, its help frames and the program's main block.
target_sources(qor_main PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Unit_Master.h ${CMAKE_CURRENT_LIST_DIR}/Unit_Master.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit_Master_Schleifen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit_System_Frame_Hilfe.h ${CMAKE_CURRENT_LIST_DIR}/Unit_System_Frame_Hilfe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit_System_Frame_Verwalten.h ${CMAKE_CURRENT_LIST_DIR}/Unit_System_Frame_Verwalten.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit_System_Frame_System.h ${CMAKE_CURRENT_LIST_DIR}/Unit_System_Frame_System.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dateinamen.h ${CMAKE_CURRENT_LIST_DIR}/Dateinamen.cpp)

qor_add_test(file_names_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/DateinamenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dateinamen.cpp LIBS qor_base)

# The loops need no window and no database.
qor_add_test(dialog_loops_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SchleifenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit_Master_Schleifen.cpp ${CMAKE_CURRENT_LIST_DIR}/Kontext.cpp LIBS qor_base Qt6::Widgets)

qor_add_test(main_window_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/MasterTest.cpp LIBS qor_main qor_test_db GUI)
