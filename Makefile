# The two commands of the README, over the CMake presets.
PRESET ?= default

.PHONY: all deps build check test demo lint fuzz bench install package clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

test: deps
	@scripts/test

# The everyday loop: the native build's unit and end-to-end suites.
check: build
	@ctest --preset $(PRESET) -j $$(nproc) -L '^(unit|e2e)$$'

lint: deps
	@scripts/lint

# FUZZ_SECONDS for each target (default 60).
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS)

# BENCH_RUNS complete updates each (default 100); BENCH_OTHER, another build
# of quorval to run in the same rounds. The static x86_64 program and the
# floor, a bare static C program of the same exchange, run beside them.
bench: build
	@cmake --preset static-x86_64 >/dev/null
	@cmake --build --preset static-x86_64
	@scripts/private-network --address build/$(PRESET)/bench/quorval_bench $(or $(BENCH_RUNS),100) build/$(PRESET)/quorval $(BENCH_OTHER) \
	  --static=build/static-x86_64/quorval --floor=build/static-x86_64/quorval_floor

# make install [DESTDIR=/tmp/x] [PREFIX=/usr]: the program, its man page, an
# example settings file and the systemd units.
install: build
	@DESTDIR=$(DESTDIR) cmake --install build/$(PRESET) --prefix $(or $(PREFIX),/usr/local)

# build/package: what is shipped, the same bytes from every build (scripts/package).
package: deps
	@scripts/package build/package

# Only what the demo needs: the program and the local update service.
demo:
	@scripts/install-deps demo
	@cmake --preset demo >/dev/null
	@cmake --build --preset demo
	@scripts/demo build/demo

clean:
	rm -rf build
