# Thin wrapper over the CMake presets; the README names the two commands meant for users.
.PHONY: run test deps build build-asan build-fuzz build-windows build-soft build-aarch64 build-wasm web clean

deps:
	@tools/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default

# build-PRESET configures and builds that CMake preset:
#   asan     the unit tests under ASan + UBSan;
#   fuzz     the clang libFuzzer targets;
#   windows  rcfilter.exe and rcfilter-cli.exe, cross-built with MinGW-w64 (tested under Wine);
#   soft     the tests of the number code again, with the extended format in software (no Qt);
#   aarch64  rcfilter-cli and the number tests (runtime, formula) for ARM64, run under qemu-user;
#   wasm     rcfilter-cli.js for WebAssembly, run under node, and the web page.
# The last two are compared with the default build's rcfilter-cli, so they build it first.
presets := asan fuzz windows soft aarch64 wasm
$(addprefix build-,$(presets)): build-%: deps
	cmake --preset $* >/dev/null
	cmake --build --preset $*
build-aarch64 build-wasm: build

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
