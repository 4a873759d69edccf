# Thin wrapper over the CMake presets; the README names the two commands meant for users.
.PHONY: test deps build build-asan clean

deps:
	@tools/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan

# Everything in the default build, then the unit tests again under ASan + UBSan.
test: build build-asan
	ctest --preset default
	ctest --preset asan

clean:
	rm -rf build
