#!/bin/sh
# Checks of what `cmake --install` delivers and of what the Debian package is
# built from, one per call:
#   package_checks.sh man-page MAN_SOURCE MAN_PAGE MAN_PAGE_GZ ENGLISH_TEXTS
#   package_checks.sh desktop-entry DESKTOP_FILE
#   package_checks.sh metainfo METAINFO_FILE SOURCE_DIR VERSION
#   package_checks.sh install-tree BUILD_DIR WORK_DIR EXPECTED_FILES VERSION
#   package_checks.sh versions SOURCE_DIR VERSION
#   package_checks.sh build-depends SOURCE_DIR
#   package_checks.sh copyright SOURCE_DIR
#   package_checks.sh hardening BUILD_DIR
#   package_checks.sh player-readme README PROGRAM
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
  source=$1 page=$2 page_gz=$3 english=$4
  if LC_ALL=C grep -nP '[^\t\x20-\x7e]' "$source" >&2; then
    fail "$source has characters outside printable ASCII"
  fi
  # A UTF-8 terminal and an ASCII one (man picks the device by the locale).
  for device in utf8 ascii; do
    warnings=$(groff -k -man -T"$device" -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff -T$device: $warnings"
  done
  ascii=$(groff -k -man -Tascii "$page" 2>/dev/null | sed 's/.\x08//g')
  utf8=$(groff -k -man -Tutf8 "$page" 2>/dev/null | sed 's/.\x08//g')
  # A glyph the device cannot show must not leave empty brackets behind.
  case "$ascii" in *"()"*) fail "the ASCII page has an empty (): a glyph vanished" ;; esac
  for words in 'poison (a dark shade block)' 'wall (a full block)'; do
    printf '%s' "$ascii" | tr -s ' \n' '  ' | grep -qF "$words" ||
      fail "the ASCII page does not say '$words'"
  done
  for glyph in '▓' '█' '╔═╗'; do
    printf '%s' "$utf8" | grep -qF "$glyph" || fail "the UTF-8 page does not show $glyph"
  done
  # The verdicts in English as the game's English texts have them.
  flat=$(printf '%s' "$ascii" | tr -s ' \n' '  ')
  for verdict in verdict_qualified verdict_not_qualified; do
    text=$(sed -n "s/^ *\.$verdict = \"\(.*\)\"_cp,\$/\1/p" "$english")
    [ -n "$text" ] || fail "$english has no $verdict"
    printf '%s' "$flat" | grep -qF -- "$text" || fail "the manual page does not quote '$text'"
  done
  check_gzip_9n "$page_gz"
  gzip -dc "$page_gz" | cmp -s - "$page" || fail "$page_gz is not $page"
  # Every option of the program and every key of the window has its place.
  for word in '\\-\\-window' '\\-\\-help' '\\-\\-version' 'Alt+Enter' 'F11' 'Ctrl+F5' \
              'ESCDELAY' 'SSH_TTY' 'SSH_CONNECTION' 'SDL_AUDIODRIVER' 'TERM' 'LANG' \
              'EXIT STATUS' '.SH BUGS' '.SH "SEE ALSO"'; do
    grep -q -- "$word" "$page" || fail "the manual page does not mention $word"
  done
}

check_desktop_entry() {
  output=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $output"
  [ -z "$output" ] || fail "desktop-file-validate: $output"
  for line in 'Exec=kroupel --window' 'TryExec=kroupel'; do
    grep -qx "$line" "$1" || fail "the entry has no line $line"
  done
  for key in 'Name\[cs\]' 'Comment\[cs\]' 'GenericName' 'Keywords' 'Keywords\[cs\]'; do
    grep -q "^$key=." "$1" || fail "the entry has no $key"
  done
  grep -q '^Keywords=.*snake;' "$1" || fail "the entry's keywords lack the genre word snake"
}

check_metainfo() {
  file=$1 source=$2 version=$3
  output=$(appstreamcli validate --no-net --pedantic "$file" 2>&1) ||
    fail "appstreamcli validate: $output"
  grep -q '<launchable type="desktop-id">kroupel.desktop</launchable>' "$file" ||
    fail "the metainfo does not name the desktop entry kroupel.desktop"
  [ -f "$source/packaging/kroupel.desktop" ] || fail "there is no packaging/kroupel.desktop"
  grep -q "<release version=\"$version\"" "$file" || fail "the metainfo has no release $version"
  # The screenshots are the README's pictures.
  shots=$(sed -n 's|.*<image>.*/\(docs/[^<]*\)</image>.*|\1|p' "$file")
  [ -n "$shots" ] || fail "the metainfo has no screenshots"
  for shot in $shots; do
    [ -f "$source/$shot" ] || fail "the metainfo shows $shot, which does not exist"
    grep -qF "($shot)" "$source/README.md" || fail "the README does not show $shot"
  done
}

check_install_tree() {
  build=$1 work=$2 expected=$3 version=$4
  rm -rf "$work" && mkdir -p "$work"
  # Installed under /usr as a package installs it, into a tree of its own.
  DESTDIR=$work/root cmake --install "$build" --prefix /usr >/dev/null
  prefix=$work/root/usr
  (cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$work/files"
  sort "$expected" | diff -u - "$work/files" >&2 || fail "the installed files differ"
  # Directories 755, the program 755, the rest 644, whatever the umask.
  (cd "$prefix" && find . -type d ! -perm 755 -print
   find . -type f ! -path ./games/kroupel ! -perm 644 -print
   find ./games/kroupel ! -perm 755 -print) >"$work/modes"
  [ ! -s "$work/modes" ] || { cat "$work/modes" >&2; fail "modes"; }
  out=$("$prefix/games/kroupel" --version </dev/null) || fail "kroupel --version failed"
  [ "$out" = "kroupel $version" ] || fail "kroupel --version said '$out'"
  check_gzip_9n "$prefix/share/man/man6/kroupel.6.gz"
  check_gzip_9n "$prefix/share/doc/kroupel/changelog.gz"
  # The metainfo, the desktop entry it names and the icon, as software
  # centres find them.
  output=$(appstreamcli validate-tree --no-net "$work/root" 2>&1) ||
    fail "appstreamcli validate-tree: $output"
  if printf '%s\n' "$output" | grep -qE '^ *[IWEP]: '; then
    fail "appstreamcli validate-tree: $output"
  fi
}

check_versions() {
  source=$1 version=$2
  news=$(grep -m1 -E '^[0-9]+\.[0-9]+\.[0-9]+ \(' "$source/NEWS" | cut -d' ' -f1)
  [ "$news" = "$version" ] || fail "NEWS starts at release '$news', the build is $version"
  debian=$(sed -n '1s/^kroupel (\([^)]*\)).*/\1/p' "$source/debian/changelog")
  [ "${debian%-*}" = "$version" ] ||
    fail "debian/changelog is at '$debian', the build is $version"
  [ "${debian%-*}" != "$debian" ] || fail "debian/changelog's $debian has no Debian revision"
}

# Every package that tools/install-deps installs for building and testing is
# in debian/control's Build-Depends and the other way round, save the
# packages every Debian build has (build-essential) and a few that come as
# another one's dependency.
check_build_depends() {
  source=$1
  awk '/^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
       on && /^[A-Z][A-Za-z-]*:/ && !/^Build-Depends:/ { on = 0 }
       on { print }' "$source/debian/control" | tr ',' '\n' |
    sed 's/[[(<].*//; s/^[[:space:]]*//; s/[[:space:]]*$//' | grep -v '^$' |
    grep -v '^debhelper-compat$' | sort -u >"${TMPDIR:-/tmp}/kroupel-bd.$$"
  "$source/tools/install-deps" --list build test |
    grep -vxE 'g\+\+|make|googletest' | sed 's/^pkg-config$/pkgconf/' |
    sort -u >"${TMPDIR:-/tmp}/kroupel-deps.$$"
  if ! diff -u "${TMPDIR:-/tmp}/kroupel-deps.$$" "${TMPDIR:-/tmp}/kroupel-bd.$$" >&2; then
    rm -f "${TMPDIR:-/tmp}/kroupel-bd.$$" "${TMPDIR:-/tmp}/kroupel-deps.$$"
    fail "tools/install-deps (-) and debian/control's Build-Depends (+) differ"
  fi
  rm -f "${TMPDIR:-/tmp}/kroupel-bd.$$" "${TMPDIR:-/tmp}/kroupel-deps.$$"
}

check_copyright() {
  source=$1 copyright=$1/debian/copyright
  head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "debian/copyright is not in the machine-readable format"
  grep -q '^Files: \*$' "$copyright" || fail "debian/copyright does not cover every file"
  grep -q '/usr/share/consolefonts/default8x16.psf.gz' "$copyright" ||
    fail "debian/copyright does not name console-data's font file"
  # Each narrower pattern names files that exist, and each licence used
  # has its text.
  # A Files field may go on over continuation lines.
  patterns=$(awk '/^Files:/ { on = 1; sub(/^Files:/, ""); print; next }
                  on && /^[ \t]/ { print; next }
                  { on = 0 }' "$copyright" | tr ' \t' '\n\n' | grep -v '^$' | grep -vx '\*')
  [ -n "$patterns" ] || fail "debian/copyright has no paragraph for particular files"
  for pattern in $patterns; do
    set -- $source/$pattern
    [ -e "$1" ] || fail "debian/copyright's pattern $pattern names no file"
  done
  # The original's texts, banner and tune stand in a paragraph of their own,
  # not under the port's GPL.
  for file in src/texts/czech_texts.cpp src/shell/title_banner.h src/console/melody.h; do
    licence=$(awk -v file="$file" 'BEGIN { RS = "" }
      /^Files:/ { n = split($0, words, /[ \t\n]+/); named = 0
                  for (i = 1; i <= n && words[i] != "Copyright:"; ++i) if (words[i] == file) named = 1
                  if (named && match($0, /\nLicense: [^\n]*/))
                    print substr($0, RSTART + 10, RLENGTH - 10) }' "$copyright")
    [ -n "$licence" ] || fail "debian/copyright names $file in no paragraph of its own"
    case "$licence" in GPL*) fail "debian/copyright licenses the original's $file as $licence" ;; esac
  done
  for licence in $(sed -n 's/^License: \([^ ]*\)$/\1/p' "$copyright" | sort -u); do
    grep -q "^License: $licence\$" "$copyright" &&
      grep -A1 "^License: $licence\$" "$copyright" | tail -1 | grep -q '^ ' ||
      fail "debian/copyright has no text for the licence $licence"
  done
}

# Each hardening flag reaches the compiler and the linker once: the build's
# own (dpkg-buildflags in the package build) or, when it gives none, the
# project's. A flag given twice hides which of the two is in force.
check_hardening() {
  build=$1
  [ -f "$build/compile_commands.json" ] || fail "$build has no compile_commands.json"
  twice=$(awk '/"command":/ { n = gsub(/-D_FORTIFY_SOURCE=/, "&"); if (n > 1) print }' \
            "$build/compile_commands.json")
  [ -z "$twice" ] || fail "_FORTIFY_SOURCE given more than once: $(printf '%s' "$twice" | head -1)"
  [ -f "$build/build.ninja" ] || return 0
  for option in relro now; do
    twice=$(awk -v flag="-z,$option" '/^  LINK_FLAGS = / {
              n = 0; for (i = 1; i <= NF; ++i) if (index($i, flag)) ++n
              if (n > 1) print }' "$build/build.ninja")
    [ -z "$twice" ] || fail "-z,$option given more than once: $(printf '%s' "$twice" | head -1)"
  done
}

# The README the package installs for players names every option that the
# program's --help lists.
check_player_readme() {
  readme=$1 program=$2
  options=$("$program" --help </dev/null | sed -n 's/^  \(--[^ ]*\).*/\1/p')
  [ -n "$options" ] || fail "$program --help lists no options"
  for option in $options; do
    grep -qF -- "$option" "$readme" || fail "$readme does not name $option"
  done
}

check=$1
shift
case "$check" in
  man-page) check_man_page "$@" ;;
  desktop-entry) check_desktop_entry "$@" ;;
  metainfo) check_metainfo "$@" ;;
  install-tree) check_install_tree "$@" ;;
  versions) check_versions "$@" ;;
  build-depends) check_build_depends "$@" ;;
  copyright) check_copyright "$@" ;;
  hardening) check_hardening "$@" ;;
  player-readme) check_player_readme "$@" ;;
  *) fail "unknown check $check" ;;
esac
