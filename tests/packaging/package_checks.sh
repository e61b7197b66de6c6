#!/bin/sh
# Checks of what `cmake --install` and `make deb` deliver, one per call:
#   package_checks.sh man-page MAN_SOURCE MAN_PAGE MAN_PAGE_GZ
#   package_checks.sh desktop-entry DESKTOP_FILE
#   package_checks.sh install-tree BUILD_DIR WORK_DIR
#   package_checks.sh build-package BUILD_DIR WORK_DIR
#   package_checks.sh package-files WORK_DIR EXPECTED_FILES
#   package_checks.sh lintian WORK_DIR
#   package_checks.sh packaged-binary WORK_DIR VERSION
# build-package writes WORK_DIR/kroupel.deb, which the last three read.
set -eu

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A gzip file made with -9n: no file name (FLG 0) and no time stamp.
check_gzip_9n() {
  header=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$header" = 1f8b080000000000 ] || fail "$1 is not gzip -9n (header $header)"
}

check_man_page() {
  source=$1 page=$2 page_gz=$3
  if LC_ALL=C grep -nP '[^\t\x20-\x7e]' "$source" >&2; then
    fail "$source has characters outside printable ASCII"
  fi
  warnings=$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff: $warnings"
  check_gzip_9n "$page_gz"
  gzip -dc "$page_gz" | cmp -s - "$page" || fail "$page_gz is not $page"
  # Every option of the program and every key of the window has its place.
  for word in '\\-\\-window' '\\-\\-help' '\\-\\-version' 'Alt+Enter' 'F11' 'Ctrl+F5' \
              'ESCDELAY' 'SSH_TTY' 'SSH_CONNECTION' 'SDL_AUDIODRIVER' 'TERM' 'LANG' \
              'EXIT STATUS'; do
    grep -q -- "$word" "$page" || fail "the manual page does not mention $word"
  done
}

check_desktop_entry() {
  output=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $output"
  [ -z "$output" ] || fail "desktop-file-validate: $output"
  grep -qx 'Exec=kroupel --window' "$1" || fail "the entry does not start kroupel --window"
}

check_install_tree() {
  build=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  cmake --install "$build" --prefix "$work/prefix" >/dev/null
  for file in games/kroupel share/man/man6/kroupel.6.gz share/applications/kroupel.desktop \
              share/doc/kroupel/README.md share/doc/kroupel/COPYING share/doc/kroupel/copyright \
              share/icons/hicolor/256x256/apps/kroupel.png; do
    [ -f "$work/prefix/$file" ] || fail "cmake --install did not install $file"
  done
  [ -x "$work/prefix/games/kroupel" ] || fail "games/kroupel is not executable"
}

build_package() {
  build=$1 work=$2
  rm -rf "$work" && mkdir -p "$work"
  cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  set -- "$work"/kroupel_*.deb
  [ -f "$1" ] || fail "cpack made no kroupel_VERSION_ARCH.deb"
  ln -s "$(basename "$1")" "$work/kroupel.deb"
}

check_package_files() {
  work=$1 expected=$2
  deb=$work/kroupel.deb
  dpkg-deb -c "$deb" >"$work/contents"
  # Every entry root's, directories 755, the program 755, the rest 644.
  awk '$2 != "root/root" { print "owner " $2 ": " $6 }
       /^d/ && $1 != "drwxr-xr-x" { print "mode " $1 ": " $6 }
       /^-/ && $6 == "./usr/games/kroupel" && $1 != "-rwxr-xr-x" { print "mode " $1 ": " $6 }
       /^-/ && $6 != "./usr/games/kroupel" && $1 != "-rw-r--r--" { print "mode " $1 ": " $6 }
       /^[^d-]/ { print "not a file or folder: " $6 }' "$work/contents" >"$work/wrong"
  [ ! -s "$work/wrong" ] || { cat "$work/wrong" >&2; fail "owners or modes"; }
  awk '/^-/ { sub("^\\./", "", $6); print $6 }' "$work/contents" | sort >"$work/files"
  sort "$expected" | diff -u - "$work/files" >&2 || fail "the package's files differ"
  dpkg-deb -f "$deb" Package Section Priority Maintainer Depends Description >"$work/control"
  grep -qx 'Section: games' "$work/control" || fail "section is not games"
  grep -qx 'Priority: optional' "$work/control" || fail "priority is not optional"
  # The terminal reads its capabilities through terminfo alone (libtinfo).
  grep -q '^Depends: .*libtinfo6' "$work/control" || fail "no computed dependencies"
  grep -q '^Depends: .*libsdl2' "$work/control" || fail "no dependency on SDL2"
}

check_lintian() {
  work=$1
  # Tags of information are shown; an error or a warning fails.
  lintian --info --fail-on error,warning "$work/kroupel.deb" ||
    fail "lintian found errors or warnings, or did not run"
}

check_packaged_binary() {
  work=$1 version=$2
  rm -rf "$work/root" && mkdir -p "$work/root"
  dpkg-deb -x "$work/kroupel.deb" "$work/root"
  binary=$work/root/usr/games/kroupel
  out=$("$binary" --version </dev/null) || fail "kroupel --version failed"
  [ "$out" = "kroupel $version" ] || fail "kroupel --version said '$out'"
  out=$("$binary" --help </dev/null) || fail "kroupel --help failed"
  case "$out" in
    usage:*--version*) ;;
    *) fail "kroupel --help said '$out'" ;;
  esac
  check_gzip_9n "$work/root/usr/share/man/man6/kroupel.6.gz"
  check_gzip_9n "$work/root/usr/share/doc/kroupel/changelog.gz"
}

check=$1
shift
case "$check" in
  man-page) check_man_page "$@" ;;
  desktop-entry) check_desktop_entry "$@" ;;
  install-tree) check_install_tree "$@" ;;
  build-package) build_package "$@" ;;
  package-files) check_package_files "$@" ;;
  lintian) check_lintian "$@" ;;
  packaged-binary) check_packaged_binary "$@" ;;
  *) fail "unknown check $check" ;;
esac
