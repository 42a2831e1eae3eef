# The two commands of the README, over the CMake presets.
PRESET ?= default

.PHONY: all deps build test demo clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

test: deps
	@scripts/test

demo: build
	@scripts/demo build/$(PRESET)

clean:
	rm -rf build
