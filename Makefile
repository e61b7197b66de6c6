# make        builds the game into build/
# make play   builds and starts the game
# make test   builds and runs every test (PAGE_TESTS=OFF: all but the page's,
#             which need emscripten, chromium and the npm registry)
# make sanitize  runs every test under AddressSanitizer and UndefinedBehaviorSanitizer
# make clang  builds with clang and runs the tests (CI does, so both compilers take the code)
# make bench  builds and runs the benchmarks
# make screenshots  draws the README's pictures into docs/
# make web    builds the page into build/page/ and copies it to build-web/
#             (index.html, kroupel.js, kroupel.wasm)
# make serve-web  serves build-web/ on 127.0.0.1 (WEB_PORT, 8000)
# make deb    builds the Debian source and binary packages from debian/ into
#             build/deb/ and checks them with lintian (DEB_BUILD_OPTIONS=nocheck:
#             without the tests, nor their Build-Depends)
# Each target first installs the Debian packages it needs when they are missing.
#
# Every target configures the options it needs on each run: the cache of a
# tree keeps whatever the target before it chose, and a test run on a tree
# configured without the tests would rerun stale test binaries.

WERROR ?= OFF
PAGE_TESTS ?= ON
configure = cmake --preset $(1) -DKROUPEL_WERROR=$(WERROR) -DKROUPEL_TESTS=$(2) \
                  -DKROUPEL_PAGE_TESTS=$(PAGE_TESTS) >/dev/null
page_test_deps = $(if $(filter ON,$(PAGE_TESTS)),page-test)

.PHONY: all play test sanitize clang bench screenshots deb clean web serve-web

WEB_PORT ?= 8000

all:
	@tools/install-deps build
	@$(call configure,default,OFF)
	@cmake --build --preset default

play:
	@tools/install-deps build
	@$(call configure,default,OFF)
	@cmake --build --preset default --target kroupel
	@./build/kroupel

test:
	@tools/install-deps build test $(page_test_deps)
	@$(call configure,default,ON)
	@cmake --build --preset default
	@ctest --preset default

sanitize:
	@tools/install-deps build test
	@cmake --preset sanitize -DKROUPEL_TESTS=ON >/dev/null
	@cmake --build --preset sanitize
	@ctest --preset sanitize

clang:
	@tools/install-deps build test clang
	@cmake --preset clang -DKROUPEL_TESTS=ON >/dev/null
	@cmake --build --preset clang
	@ctest --preset clang

bench: all web
	@tools/install-deps bench page-test
	@bench/run

screenshots:
	@tools/install-deps build test
	@$(call configure,default,ON)
	@cmake --build --preset default --target kroupel_screenshots
	@mkdir -p docs
	@./build/tests/kroupel_screenshots docs

web:
	@tools/install-deps web
	@tools/build-web build/web build/page
	@mkdir -p build-web
	@cp build/page/index.html build/page/kroupel.js build/page/kroupel.wasm build-web/

serve-web: web
	@echo "The page: http://127.0.0.1:$(WEB_PORT)/  (Ctrl-C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web

deb:
	@tools/install-deps build package $(if $(findstring nocheck,$(DEB_BUILD_OPTIONS)),,test)
	@tools/build-deb

clean:
	rm -rf build build-sanitize build-clang build-web
