# Installed documentation and metadata (licence, changelog, man pages, AppStream entry, bash
# completion, the JSON Schema of rcfilter-cli --json) and the CPack settings that make a Debian package of the installed tree.

set(RCF_PACKAGE_CONTACT "rcfilter maintainers <rcfilter@example.org>"
    CACHE STRING "Maintainer line of the Debian package")
set(RCF_APPSTREAM_ID org.example.rcfilter)
# The package's metadata must name some home page; the window names none until one is configured.
if(NOT RCF_HOMEPAGE)
  set(RCF_HOMEPAGE "https://example.org/rcfilter")
endif()

if(NOT WIN32)
  find_program(RCF_GZIP gzip REQUIRED)
  set(res ${PROJECT_SOURCE_DIR}/resources)
  set(out ${PROJECT_BINARY_DIR}/packaging)
  file(MAKE_DIRECTORY ${out})

  # Debian wants man pages and the changelog compressed at the highest level, without a name or
  # time stamp in the header so that the package is the same from build to build.
  set(compressed)
  function(rcf_gzip source name)
    add_custom_command(
      OUTPUT ${out}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}/${name}
      COMMAND ${RCF_GZIP} -9nf ${out}/${name}
      DEPENDS ${source}
      VERBATIM)
    set(compressed ${compressed} ${out}/${name}.gz PARENT_SCOPE)
  endfunction()
  rcf_gzip(${PROJECT_SOURCE_DIR}/docs/man/rcfilter-cli.1 rcfilter-cli.1)
  rcf_gzip(${res}/debian/changelog changelog)
  if(RCF_QT)
    rcf_gzip(${PROJECT_SOURCE_DIR}/docs/man/rcfilter.1 rcfilter.1)
  endif()
  add_custom_target(rcf_package_docs ALL DEPENDS ${compressed})

  # The machine-readable copyright file carries the licence text of LICENSE itself.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
                                                                  ${res}/debian/changelog)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" found "${license}")
  set(RCF_COPYRIGHT "${CMAKE_MATCH_1}")
  string(FIND "${license}" "Permission is hereby granted" start)
  if(NOT found OR start LESS 0)
    message(FATAL_ERROR "LICENSE: no copyright line or permission text found")
  endif()
  string(SUBSTRING "${license}" ${start} -1 body)
  string(STRIP "${body}" body)
  string(REPLACE "\n\n" "\n.\n" body "${body}")
  string(REPLACE "\n" "\n " body "${body}")
  set(RCF_LICENSE_BODY " ${body}")
  configure_file(${res}/debian/copyright.in ${out}/copyright @ONLY)

  # The AppStream release is the changelog's latest entry: its version and its date.
  file(STRINGS ${res}/debian/changelog entry_lines LIMIT_COUNT 40)
  list(GET entry_lines 0 head)
  string(REGEX MATCH "^rcfilter \\(([^)]+)\\)" found "${head}")
  set(RCF_RELEASE_VERSION "${CMAKE_MATCH_1}")
  foreach(line ${entry_lines})
    if(line MATCHES "^ -- .*, ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      set(day ${CMAKE_MATCH_1})
      set(month_name ${CMAKE_MATCH_2})
      set(year ${CMAKE_MATCH_3})
      break()
    endif()
  endforeach()
  if(NOT found OR NOT DEFINED year)
    message(FATAL_ERROR "resources/debian/changelog: no version or date in the latest entry")
  endif()
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${month_name} month)
  math(EXPR month "${month} + 1")
  string(LENGTH "${day}" day_digits)
  if(day_digits EQUAL 1)
    set(day "0${day}")
  endif()
  if(month LESS 10)
    set(month "0${month}")
  endif()
  set(RCF_RELEASE_DATE "${year}-${month}-${day}")
  # The screenshot's size, as its PNG header gives it (width and height, big-endian, at byte 16).
  set(screenshot ${PROJECT_SOURCE_DIR}/docs/rcfilter.png)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${screenshot})
  file(READ ${screenshot} png_header LIMIT 24 HEX)
  string(SUBSTRING "${png_header}" 32 8 width_hex)
  string(SUBSTRING "${png_header}" 40 8 height_hex)
  math(EXPR RCF_SCREENSHOT_WIDTH "0x${width_hex}")
  math(EXPR RCF_SCREENSHOT_HEIGHT "0x${height_hex}")
  configure_file(${res}/${RCF_APPSTREAM_ID}.metainfo.xml.in
                 ${out}/${RCF_APPSTREAM_ID}.metainfo.xml @ONLY)

  install(FILES ${out}/rcfilter-cli.1.gz DESTINATION share/man/man1)
  install(FILES ${out}/changelog.gz ${out}/copyright ${PROJECT_SOURCE_DIR}/docs/rcfilter-cli.schema.json
          DESTINATION share/doc/rcfilter)
  install(FILES ${res}/completion/rcfilter-cli.bash DESTINATION share/bash-completion/completions
          RENAME rcfilter-cli)
  if(RCF_QT)
    install(FILES ${out}/rcfilter.1.gz DESTINATION share/man/man1)
    install(FILES ${out}/${RCF_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
  endif()
endif()

# ---- the Debian package -------------------------------------------------------------------------
# `cpack -G DEB` in a build folder makes a Debian package of what `cmake --install` installs. The
# Qt libraries the window program needs are found by dpkg-shlibdeps; without that tool they are
# named here instead.
set(CPACK_PACKAGE_NAME rcfilter)
set(CPACK_PACKAGE_VENDOR "the rcfilter authors")
set(CPACK_PACKAGE_CONTACT "${RCF_PACKAGE_CONTACT}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}: time constant and cut-off frequency")
# Each line here is one line of the package's long description; dpkg shows them as they stand, so
# they are kept within 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A small desktop calculator for a first-order RC circuit. Type a resistance\n"
       "and a capacitance, pick their units, and the window shows the time constant,\n"
       "three time constants and the -3 dB cut-off frequency.\n"
       "\n"
       "rcfilter-cli computes the same results on the command line, for one pair of\n"
       "values or for many lines of standard input, evaluates formulas of the\n"
       "calculator's formula language, solves for the resistor or capacitor that\n"
       "gives a wanted cut-off among the standard E-series values, and plots the\n"
       "Bode diagram or the charge curve as SVG or PNG.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RCF_HOMEPAGE}")
find_program(RCF_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RCF_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(RCF_QT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6, libqt6gui6, libqt6core6, libstdc++6, libc6")
endif()
if(WIN32)
  # `cpack -G ZIP`: the portable zip; `cpack -G NSIS` (Debian's nsis): an installer with a
  # Start-menu entry for the window and an uninstaller.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY rcfilter)
  set(CPACK_PACKAGE_EXECUTABLES rcfilter "RC filter calculator")
  set(CPACK_NSIS_DISPLAY_NAME "rcfilter ${PROJECT_VERSION}")
  set(CPACK_NSIS_PACKAGE_NAME "rcfilter")
  set(CPACK_NSIS_URL_INFO_ABOUT "${RCF_HOMEPAGE}")
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/app/rcfilter/rcfilter.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/app/rcfilter/rcfilter.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\rcfilter.exe")
endif()
include(CPack)
