# rcf_backend_tests(NAME LIBS...): the folder's *Test.cpp built twice, as NAME against the headless
# window system (label unit) and, with Qt, as NAME_qt against Qt on its offscreen platform
# (label qt).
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
endfunction()
