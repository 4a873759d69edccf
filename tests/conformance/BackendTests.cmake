# rcf_backend_tests(NAME LIBS...): the folder's *Test.cpp built twice, as NAME against the headless
# window system (label unit) and, with Qt, as NAME_qt against Qt on its offscreen platform
# (label qt), and, with the Win32 backend, as NAME_win32 under Wine (label win32).
function(rcf_backend_tests name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} rcf_backend_headless)
  rcf_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX headless.
                     PROPERTIES LABELS unit)
  if(RCF_QT)
    add_executable(${name}_qt ${sources})
    target_link_libraries(${name}_qt PRIVATE ${ARGN} rcf_backend_qt)
    gtest_discover_tests(${name}_qt DISCOVERY_MODE PRE_TEST TEST_PREFIX qt.
                         PROPERTIES LABELS qt ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  if(RCF_WIN32)
    add_executable(${name}_win32 ${sources})
    target_link_libraries(${name}_win32 PRIVATE ${ARGN} rcf_backend_win32)
    # One display for every window test of the run: one at a time, as focus is shared.
    rcf_discover_tests(${name}_win32 TEST_PREFIX win32. PROPERTIES LABELS win32
                       RESOURCE_LOCK wine-display)
  endif()
endfunction()
