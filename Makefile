# make        builds the game and the tests into build/
# make play   builds and starts the game
# make test   builds and runs every test
# make sanitize  runs every test under AddressSanitizer and UndefinedBehaviorSanitizer
# make bench  builds and runs the benchmarks
# make screenshots  draws the README's pictures into docs/
# make deb    builds the Debian package build/kroupel_VERSION_ARCH.deb
# Each target first installs the Debian packages it needs when they are missing.

WERROR ?= OFF
CONFIGURE = cmake --preset default -DKROUPEL_WERROR=$(WERROR) >/dev/null

.PHONY: all play test sanitize bench screenshots deb clean

all:
	@tools/install-deps build test
	@$(CONFIGURE)
	@cmake --build --preset default

play:
	@tools/install-deps build
	@cmake --preset default -DKROUPEL_TESTS=OFF >/dev/null
	@cmake --build --preset default --target kroupel
	@./build/kroupel

test:
	@tools/install-deps build test
	@$(CONFIGURE)
	@cmake --build --preset default
	@ctest --preset default

sanitize:
	@tools/install-deps build test
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

bench: all
	@tools/install-deps bench
	@bench/run

screenshots:
	@tools/install-deps build test
	@$(CONFIGURE)
	@cmake --build --preset default --target kroupel_screenshots
	@mkdir -p docs
	@./build/tests/kroupel_screenshots docs

deb:
	@tools/install-deps build package
	@$(CONFIGURE)
	@cmake --build --preset default --target package

clean:
	rm -rf build build-sanitize
