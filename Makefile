# Thin wrapper over the CMake presets; the README names the two commands meant for users.
.PHONY: run test deps build build-asan build-fuzz build-windows build-soft build-aarch64 build-wasm web clean

deps:
	@tools/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan

build-fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

# rcfilter.exe and rcfilter-cli.exe, cross-built with MinGW-w64 (tested under Wine).
build-windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows

# The tests of the number code again, with the extended format in software (no Qt).
build-soft: deps
	cmake --preset soft >/dev/null
	cmake --build --preset soft

# rcfilter-cli and the number tests (runtime, formula) for ARM64, run under qemu-user; rcfilter-cli.js
# for WebAssembly, run under node; both are compared with the default build's rcfilter-cli.
build-aarch64: build
	cmake --preset aarch64 >/dev/null
	cmake --build --preset aarch64

build-wasm: build
	cmake --preset wasm >/dev/null
	cmake --build --preset wasm

# The calculator as a web page in build/wasm/web/; it opens from disk or from any static host.
web: deps
	cmake --preset wasm >/dev/null
	cmake --build --preset wasm --target rcfilter-web
	@echo "Open build/wasm/web/index.html in a browser."

# Opens the calculator; without a display, shows the command-line tool's answer instead.
run: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default --target rcfilter rcfilter-cli
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  build/default/app/rcfilter/rcfilter; \
	else \
	  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running 'rcfilter-cli calc 1 кОм 1 мкФ' instead."; \
	  build/default/app/cli/rcfilter-cli calc 1 кОм 1 мкФ; \
	fi

# Everything in the default build, each fuzz target for a bounded time, the unit tests again
# under ASan + UBSan, then the Windows build under Wine (compared with the default build); then
# the default build's tests with the software extended format, and the ARM64 and WebAssembly
# builds (compared with the default build).
test: build build-fuzz build-asan build-windows build-soft build-aarch64 build-wasm
	ctest --preset default
	ctest --preset fuzz
	ctest --preset asan
	ctest --preset windows
	ctest --preset soft
	ctest --preset aarch64
	ctest --preset wasm

clean:
	rm -rf build
