# make        builds the game and the tests into build/
# make play   builds and starts the game
# make test   builds and runs every test
# make sanitize  runs every test under AddressSanitizer and UndefinedBehaviorSanitizer
# make bench  builds and runs the benchmarks
# make web    builds the page into build-web/ (index.html, kroupel.js, kroupel.wasm)
# make serve-web  serves build-web/ on 127.0.0.1 (WEB_PORT, 8000)
# Each target first installs the Debian packages it needs when they are missing.

WERROR ?= OFF
CONFIGURE = cmake --preset default -DKROUPEL_WERROR=$(WERROR) >/dev/null

.PHONY: all play test sanitize bench clean web serve-web

WEB_PORT ?= 8000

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

web:
	@tools/install-deps build web
	@tools/build-web build/web build-web

serve-web: web
	@echo "The page: http://127.0.0.1:$(WEB_PORT)/  (Ctrl-C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web

clean:
	rm -rf build build-sanitize build-web
