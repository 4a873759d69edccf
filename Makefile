# Thin wrapper over the CMake presets; the README names the two commands meant for users.
.PHONY: run test deps build build-asan build-fuzz clean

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

# Everything in the default build, each fuzz target for a bounded time, then the unit tests
# again under ASan + UBSan.
test: build build-fuzz build-asan
	ctest --preset default
	ctest --preset fuzz
	ctest --preset asan

clean:
	rm -rf build
