# GoogleTest built from Debian's sources with the cross compiler, for every cross build.
set(RCF_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to cross-build")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${RCF_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main)
  # GoogleTest's own build names them GTest::gtest and GTest::gtest_main too. Third-party code: its warnings are not ours to fix.
  set_target_properties(${lib} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  target_compile_options(${lib} PRIVATE -w)
endforeach()
