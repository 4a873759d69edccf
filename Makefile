# Thin wrapper over the CMake presets; the README names the two commands meant for users.
.PHONY: run test deps build build-asan build-fuzz build-windows clean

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
# under ASan + UBSan, then the Windows build under Wine (compared with the default build).
test: build build-fuzz build-asan build-windows
	ctest --preset default
	ctest --preset fuzz
	ctest --preset asan
	ctest --preset windows

clean:
	rm -rf build
