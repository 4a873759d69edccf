# Cross-building for ARM64 Linux with Debian's GNU toolchain. The programs are linked statically,
# so that qemu-user runs them without an ARM64 system root or a binfmt registration.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RCF_AARCH64_PREFIX aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${RCF_AARCH64_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${RCF_AARCH64_PREFIX}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${RCF_AARCH64_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
