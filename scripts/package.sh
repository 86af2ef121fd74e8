#!/usr/bin/env bash
# Makes the game's packages:
#   scripts/package.sh         build/package/kavo-bricks_VERSION_amd64.deb, the Debian package
#                              (builds the optimised game and its tools first)
#   scripts/package.sh --web   build/package/kavo-bricks-web-VERSION.zip, the web build's
#                              build/web/ folder as it is, with a README on hosting it
# VERSION is the project's version in CMakeLists.txt, the one the programs print.
set -euo pipefail
cd "$(dirname "$0")/.."
root_dir=$(pwd)
version=$(sed -n 's/^project(kavo_bricks VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "package: no project version in CMakeLists.txt" >&2
  exit 1
fi
out_dir=build/package
mkdir -p "$out_dir"
KAVO_PACKAGE_DEPS=1 scripts/install-deps.sh

web_bundle() {
  local web_dir=${KAVO_WEB_DIR:-build/web}
  if [ ! -d "$web_dir" ]; then
    echo "package: no web build in $web_dir (build it first: scripts/play-web.sh or its preset)" >&2
    exit 1
  fi
  if ! compgen -G "$web_dir/*.html" >/dev/null; then
    echo "package: $web_dir has no .html page; it does not look like a finished web build" >&2
    exit 1
  fi
  command -v zip >/dev/null || { echo "package: zip is not installed" >&2; exit 1; }
  local stage zip_name
  zip_name="kavo-bricks-web-$version.zip"
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' RETURN
  mkdir "$stage/kavo-bricks-web-$version"
  # The build's own files, without what only the build system needs.
  cp -a "$web_dir/." "$stage/kavo-bricks-web-$version/"
  (cd "$stage/kavo-bricks-web-$version" &&
    rm -rf CMakeFiles CMakeCache.txt build.ninja .ninja_deps .ninja_log cmake_install.cmake \
      compile_commands.json CTestTestfile.cmake &&
    find . \( -name '*.a' -o -name '*.o' \) -delete)
  cp packaging/web-README.md "$stage/kavo-bricks-web-$version/README.md"
  sed -i "s/@VERSION@/$version/g" "$stage/kavo-bricks-web-$version/README.md"
  rm -f "$out_dir/$zip_name"
  (cd "$stage" && zip -qr -X "$root_dir/$out_dir/$zip_name" "kavo-bricks-web-$version")
  echo "$out_dir/$zip_name"
}

debian_package() {
  local deb_name="kavo-bricks_${version}_amd64.deb"
  local stage="$out_dir/root"
  scripts/build-release.sh
  rm -rf "$stage"
  DESTDIR="$root_dir/$stage" cmake --install build/release --prefix /usr --strip >/dev/null
  local doc="$stage/usr/share/doc/kavo-bricks"
  install -m 0644 packaging/copyright "$doc/copyright"
  # The changelog says this version; its date is the last commit's, so that the same sources
  # make the same package.
  local when
  when=$(git log -1 --format=%aD 2>/dev/null || date -R)
  printf 'kavo-bricks (%s) unstable; urgency=medium\n\n  * Kavo Bricks %s.\n\n -- %s  %s\n' \
    "$version" "$version" "Kavo Bricks developers <developers@kavo-bricks.example>" "$when" |
    gzip -9n >"$doc/changelog.gz"
  # One manual page per program, from its --help and its page under docs/.
  local man="$stage/usr/share/man/man6" man1="$stage/usr/share/man/man1" help
  mkdir -p "$man" "$man1"
  help=$(mktemp)
  build/release/kavo --help >"$help"
  python3 scripts/make_man.py kavo 6 "$version" "a casual brick-building game" "$help" \
    docs/kavo.md | gzip -9n >"$man/kavo.6.gz"
  local tool summary page
  for tool in kavo-save kavo-sim kavo-model kavo-content; do
    case $tool in
      kavo-save) summary="looks into and writes the player's save file" ;;
      kavo-sim) summary="plays the game headless as a simulated player" ;;
      kavo-model) summary="turns voxel sources into set models and draws models" ;;
      kavo-content) summary="checks every content file of the game" ;;
    esac
    page=()
    [ -f "docs/$tool.md" ] && page=("docs/$tool.md")
    "build/release/$tool" --help >"$help"
    python3 scripts/make_man.py "$tool" 1 "$version" "$summary" "$help" "${page[@]}" |
      gzip -9n >"$man1/$tool.1.gz"
  done
  rm -f "$help"
  # Gzipped documentation as Debian keeps it.
  find "$doc" -name '*.md' -exec gzip -9n {} +
  find "$stage" -type d -exec chmod 0755 {} +
  find "$stage" -type f -exec chmod 0644 {} +
  chmod 0755 "$stage"/usr/games/*

  # The runtime libraries, as the package's dependencies (never copied in), and the fonts the
  # interface reads from /usr/share/fonts.
  local shlibs work
  work=$(mktemp -d)
  mkdir -p "$work/debian"
  printf 'Source: kavo-bricks\n\nPackage: kavo-bricks\nArchitecture: amd64\n' >"$work/debian/control"
  shlibs=$(cd "$work" && dpkg-shlibdeps -O "${root_dir}/$stage"/usr/games/* 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
  rm -rf "$work"
  if [ -z "$shlibs" ]; then
    echo "package: dpkg-shlibdeps found no library dependencies" >&2
    exit 1
  fi
  local size
  size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
  mkdir -p "$stage/DEBIAN"
  cat >"$stage/DEBIAN/control" <<CONTROL
Package: kavo-bricks
Version: $version
Architecture: amd64
Maintainer: Kavo Bricks developers <developers@kavo-bricks.example>
Installed-Size: $size
Depends: $shlibs, fonts-dejavu-core, fonts-symbola, fonts-unifont
Section: games
Priority: optional
Description: casual brick-building game
 Collect sets, models made of coloured bricks, and build them piece by piece
 by tapping the matching piece among those scattered on the floor. Coins,
 mystery packs, auto-build pieces, a level track, daily quests, a weekly
 calendar and a shop come with it; the interface speaks English, Russian,
 Spanish, Portuguese, French and German, in a light or a dark theme.
 .
 The package also holds the game's tools: kavo-save (save files),
 kavo-sim (a simulated player), kavo-model (set models) and kavo-content
 (content checks).
CONTROL
  (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
  chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
  rm -f "$out_dir/$deb_name"
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$out_dir/$deb_name" >/dev/null
  echo "$out_dir/$deb_name"
}

case "${1:-}" in
  --web) web_bundle ;;
  "") debian_package ;;
  *) echo "usage: scripts/package.sh [--web]" >&2; exit 2 ;;
esac
