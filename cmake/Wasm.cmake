# Cross-building for WebAssembly with Debian's Emscripten; the programs run under node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Failures are C++ exceptions, caught by the program: Emscripten's exception support is off by
# default. WebAssembly's own exceptions, not JavaScript's: a call that may throw then stays a plain
# call, where with JavaScript's it goes out and back in through an invoke_ wrapper (about 3,200 of
# them before the page's first results, and a fifth more code). The programs run under node only
# (node 20's fetch cannot load a local .wasm file, so the module is compiled synchronously from the
# file), read the host's files directly, and return main's exit code to the shell.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fwasm-exceptions -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1")
# The preset's -Oz brings Emscripten's -fno-inline-functions with it; -sINLINING_LIMIT=0 after it
# gives back the compiler's own inlining for size, which leaves fewer and smaller functions (a
# quarter fewer on the page, each compiled on its first call) and a smaller module.
# GoogleTest without threads: the programs are built without them.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
