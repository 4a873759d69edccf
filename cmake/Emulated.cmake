# The test set-up of the Linux-like cross builds (ARM64 under qemu-user, WebAssembly under node):
# GoogleTest from sources, each test program one CTest test run through the emulator, and
# rcfilter-cli as a host command for the command-line scripts.
include(${CMAKE_CURRENT_LIST_DIR}/GoogleTestSources.cmake)

set(RCF_EMULATED_CLI ${CMAKE_BINARY_DIR}/rcfilter-cli-emulated)
file(GENERATE OUTPUT ${RCF_EMULATED_CLI}
     CONTENT "#!/usr/bin/env bash
# rcfilter-cli of this build, run through its emulator.
exec ${CMAKE_CROSSCOMPILING_EMULATOR} '$<TARGET_FILE:rcfilter-cli>' \"$@\"
"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                      WORLD_EXECUTE)
