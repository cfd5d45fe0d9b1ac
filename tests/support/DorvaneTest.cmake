# dorvane_test(<target> SOURCES <files…> LIBS <libs…> [QT] [ODBC] [MARIADB] [TIMEOUT <s>])
#   One test executable, one CTest test of the same name.
#   QT      : GoogleTest main that creates a QApplication (offscreen) before the tests.
#   ODBC    : needs the throw-away PostgreSQL cluster and the temporary odbc.ini
#             (fixture "odbc_env"); ODBCSYSINI/ODBCINI point at ${DORVANE_TESTENV}.
#   MARIADB : also uses the throw-away MariaDB server (fixture "mariadb_env", implies ODBC).
#   A run in which some cases skipped (and none failed) exits 77 and CTest reports it skipped.
set(DORVANE_TESTENV ${CMAKE_BINARY_DIR}/testenv)
function(dorvane_test target)
  cmake_parse_arguments(T "QT;ODBC;MARIADB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  if(T_QT)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gtest_qt_main.cpp)
    target_link_libraries(${target} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest GTest::gmock)
  else()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/gtest_main.cpp)
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${target} PRIVATE
    DORVANE_TESTENV="${DORVANE_TESTENV}"
    DORVANE_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    DORVANE_SOURCE_ROOT="${PROJECT_SOURCE_DIR}"
    DORVANE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_test(NAME ${target} COMMAND ${target})
  # The sanitizer options only matter in sanitizer builds (-DDORVANE_SANITIZE): third-party
  # leaks (lsan.supp), stacks with every report, and a ThreadSanitizer report fails the test.
  # A home of its own per test: nothing reads the user's real settings (~/.odbc.ini, ~/.config,
  # ~/.local/share/dorvane) or writes there, whatever a test forgets to set.
  set(home ${CMAKE_BINARY_DIR}/testhome/${target})
  file(MAKE_DIRECTORY ${home}/.config ${home}/.local/share ${home}/.cache)
  set(env "QT_QPA_PLATFORM=offscreen"
          "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1"
          "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "XDG_DATA_HOME=${home}/.local/share"
          "XDG_CACHE_HOME=${home}/.cache")
  set(fixtures "")
  if(T_ODBC OR T_MARIADB)
    list(APPEND env "ODBCSYSINI=${DORVANE_TESTENV}" "ODBCINI=${DORVANE_TESTENV}/odbc.ini")
    list(APPEND fixtures odbc_env)
  endif()
  if(T_MARIADB)
    list(APPEND fixtures mariadb_env)
  endif()
  if(fixtures)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT}
                                            SKIP_RETURN_CODE 77)
endfunction()
