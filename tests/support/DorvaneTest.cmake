# dorvane_test(<target> SOURCES <files…> LIBS <libs…> [QT] [ODBC])
#   One test executable, one CTest test of the same name.
#   QT   : GoogleTest main that creates a QApplication (offscreen) before the tests.
#   ODBC : needs the throw-away PostgreSQL cluster and the temporary odbc.ini
#          (fixture "odbc_env"); ODBCSYSINI/ODBCINI point at ${DORVANE_TESTENV}.
set(DORVANE_TESTENV ${CMAKE_BINARY_DIR}/testenv)
function(dorvane_test target)
  cmake_parse_arguments(T "QT;ODBC" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  if(T_QT)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/gtest_qt_main.cpp)
    target_link_libraries(${target} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${target} PRIVATE
    DORVANE_TESTENV="${DORVANE_TESTENV}"
    DORVANE_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    DORVANE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_test(NAME ${target} COMMAND ${target})
  # LSAN_OPTIONS only matters in sanitizer builds (third-party leaks, see lsan.supp).
  set(env "QT_QPA_PLATFORM=offscreen"
          "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  if(T_ODBC)
    list(APPEND env "ODBCSYSINI=${DORVANE_TESTENV}" "ODBCINI=${DORVANE_TESTENV}/odbc.ini")
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED odbc_env)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
