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

# BENCH_RUNS complete updates each (default 100); BENCH_OTHER, another build
# of quorval to run in the same rounds.
bench: build
	@build/$(PRESET)/bench/quorval_bench $(or $(BENCH_RUNS),100) build/$(PRESET)/quorval $(BENCH_OTHER)

# make install [DESTDIR=/tmp/x] [PREFIX=/usr]: the program, its man page, an
# example settings file and the systemd units.
install: build
	@DESTDIR=$(DESTDIR) cmake --install build/$(PRESET) --prefix $(or $(PREFIX),/usr/local)

# build/package/quorval_<version>_<arch>.deb, built by dpkg-buildpackage from
# debian/ for this machine and, where the cross compilers are there, for arm64
# and armhf; and, where its cross compiler is there, the Windows build's
# installer (.msi) and .zip.
package: deps
	@scripts/package-deb build/package
	@if scripts/windows-ready; then cmake --preset mingw >/dev/null && \
	  cmake --build --preset mingw && (cd build/mingw && cpack >/dev/null) && \
	  cp build/mingw/quorval-*-win32.zip build/mingw/quorval-*-win32.msi build/package/ && \
	  ls build/package/quorval-*-win32.*; fi

# Only what the demo needs: the program and the local update service.
demo:
	@scripts/install-deps demo
	@cmake --preset demo >/dev/null
	@cmake --build --preset demo
	@scripts/demo build/demo

clean:
	rm -rf build
