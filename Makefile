# Entry points: `make test` installs what is missing, builds and runs the tests; `make demo` builds and
# runs the main job. `make asan` / `make tsan` run the tests under the sanitizers. `make fuzz-campaign` runs
# the fuzz targets (TARGETS, all when empty) MINUTES each, FUZZ_JOBS at once.
JOBS ?= $(shell nproc)
MINUTES ?= 20
FUZZ_JOBS ?= $(shell echo $$(( $$(nproc) > 1 ? $$(nproc) - 1 : 1 )))

.PHONY: deps build test demo asan tsan fuzz fuzz-campaign bench clean

deps:
	./scripts/install-deps

build: deps
	cmake --preset ci
	cmake --build --preset ci -j $(JOBS)

# Some tests time real servers and threads on loopback; on a loaded machine a test that fails is run once
# more, and fails the run only if it fails again. `ctest --preset ci` runs each test once.
test: build
	ctest --preset ci -j $(JOBS) --repeat until-pass:2

demo: build
	./scripts/demo build/ci

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz-campaign: fuzz
	./scripts/fuzz-campaign --minutes $(MINUTES) --jobs $(FUZZ_JOBS) $(TARGETS)

bench: build
	ctest --test-dir build/ci -L bench -V

clean:
	rm -rf build
