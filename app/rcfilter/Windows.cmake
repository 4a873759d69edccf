# rcfilter.exe: a GUI-subsystem program on the Win32 backend, with its icon (rendered from the
# SVG at build time), version information and manifest compiled in.
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MAGICK_CONVERT NAMES magick convert REQUIRED)

set(svg ${PROJECT_SOURCE_DIR}/resources/rcfilter.svg)
set(RCF_ICON ${CMAKE_CURRENT_BINARY_DIR}/rcfilter.ico)
set(pngs)
foreach(size 16 24 32 48 64)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${png} COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                     DEPENDS ${svg})
  list(APPEND pngs ${png})
endforeach()
add_custom_command(OUTPUT ${RCF_ICON} COMMAND ${MAGICK_CONVERT} ${pngs} ${RCF_ICON}
                   DEPENDS ${pngs} COMMENT "Making the program icon")
set(RCF_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/rcfilter.manifest)
configure_file(rcfilter.manifest ${RCF_MANIFEST} @ONLY)
# Test programs that stand in for the window program declare what it declares.
set_property(GLOBAL PROPERTY RCF_MANIFEST ${RCF_MANIFEST})
set_property(GLOBAL PROPERTY RCF_ICON ${RCF_ICON})
configure_file(rcfilter.rc.in ${CMAKE_CURRENT_BINARY_DIR}/rcfilter.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/rcfilter.rc PROPERTIES
                            OBJECT_DEPENDS "${RCF_ICON};${RCF_MANIFEST}")

add_executable(rcfilter WIN32 WinMain.cpp Program.cpp CommandLine.cpp
                              ${CMAKE_CURRENT_BINARY_DIR}/rcfilter.rc)
target_link_libraries(rcfilter PRIVATE rcf_scheme rcf_spoken rcf_tools rcf_win32)
install(TARGETS rcfilter RUNTIME DESTINATION bin)
