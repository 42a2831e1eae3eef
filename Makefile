# The two commands of the README, over the CMake presets.
PRESET ?= default

.PHONY: all deps build test demo lint fuzz bench install package clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

test: deps
	@scripts/test

lint: deps
	@scripts/lint

# FUZZ_SECONDS for each target (default 60).
fuzz: deps
	@scripts/fuzz $(FUZZ_SECONDS)

# BENCH_RUNS complete updates each (default 100).
bench: build
	@build/$(PRESET)/bench/quorval_bench $(or $(BENCH_RUNS),100) build/$(PRESET)/quorval

# make install [DESTDIR=/tmp/x] [PREFIX=/usr]: the program, its man page, an
# example settings file and the systemd units.
install: build
	@DESTDIR=$(DESTDIR) cmake --install build/$(PRESET) --prefix $(or $(PREFIX),/usr/local)

# The .deb of the POSIX build and, where it is built, the .zip of the Windows build.
package: build
	@cd build/$(PRESET) && cpack
	@if scripts/windows-ready; then cmake --preset mingw >/dev/null && \
	  cmake --build --preset mingw && cd build/mingw && cpack; fi

demo: build
	@scripts/demo build/$(PRESET)

clean:
	rm -rf build
