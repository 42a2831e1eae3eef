# The two commands of the README, over the CMake presets.
PRESET ?= default

.PHONY: all deps build test demo lint fuzz clean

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

demo: build
	@scripts/demo build/$(PRESET)

clean:
	rm -rf build
