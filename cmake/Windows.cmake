# The Windows build's test set-up: GoogleTest built from Debian's sources with the cross
# compiler, and every test program run under Wine in one prefix and one X display per test run.
include(${CMAKE_CURRENT_LIST_DIR}/GoogleTestSources.cmake)

# The Wine session of a test run: its prefix, its Xvfb display, a wineserver kept alive in
# between so that each program starts quickly. Made by the first test, removed by the last.
set(RCF_WINE_STATE ${CMAKE_BINARY_DIR}/wine)
set(RCF_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RCF_WINE_RUN} ${RCF_WINE_STATE})

add_test(NAME wine.session.start
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/wine-session.sh start ${RCF_WINE_STATE})
set_tests_properties(wine.session.start PROPERTIES FIXTURES_SETUP wine LABELS wine TIMEOUT 300)
add_test(NAME wine.session.stop
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows/wine-session.sh stop ${RCF_WINE_STATE})
set_tests_properties(wine.session.stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine)

# rcf_wine_test(TEST...): the tests run inside the session.
function(rcf_wine_test)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine)
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS wine)
endfunction()

# rcfilter-cli.exe as a Linux command for the command-line test scripts: run under Wine, with
# its CR LF line ends turned into LF (the only difference its output may have).
set(RCF_WINE_CLI ${CMAKE_BINARY_DIR}/rcfilter-cli-wine)
file(GENERATE OUTPUT ${RCF_WINE_CLI}
     CONTENT "#!/usr/bin/env bash
# rcfilter-cli.exe under Wine, its line ends as on Linux.
out=$(mktemp) err=$(mktemp)
trap 'rm -f \"$out\" \"$err\"' EXIT
'${RCF_WINE_RUN}' '${RCF_WINE_STATE}' '$<TARGET_FILE:rcfilter-cli>' \"$@\" >\"$out\" 2>\"$err\"
rc=$?
sed 's/\\r$//' \"$out\"
sed 's/\\r$//' \"$err\" >&2
exit $rc
"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                      WORLD_EXECUTE)

# rcf_wine_dir_tests(): every test of the calling folder runs inside the Wine session; called
# deferred, at the end of the folder, it also covers tests added after the call.
function(rcf_wine_dir_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    rcf_wine_test(${tests})
  endif()
endfunction()

# The portable zip (cpack -G ZIP): both programs in bin/, a README for Windows users and the
# licence beside, as text files with CR LF line ends.
configure_file(${PROJECT_SOURCE_DIR}/resources/windows/README.txt
               ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt DESTINATION .)
