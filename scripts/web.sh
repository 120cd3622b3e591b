#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly on WebGL2) into build/web/:
# index.html, babycare.js, babycare.wasm, babycare.data, and the headless
# runner for node (babycare-sim.js, babycare-sim.wasm).
#
# Installs what is missing (emscripten, fonttools, chromium, dpkg-dev, npm),
# builds the libraries once from Debian's source packages into a cache outside
# the checkout, then builds the game with the same CMake targets as the
# desktop build.
#
# Settings (environment):
#   BABYCARE_WEB_CACHE      where the libraries are built and kept
#                           (default ${XDG_CACHE_HOME:-~/.cache}/babycare-web)
#   BABYCARE_RECAST_TARBALL Recast/Detour's source, checked against its sha256
#                           (default ../shared/third_party/recastnavigation-e75adf86.tar.gz,
#                           relative to the checkout; for a worktree in a
#                           folder of worktrees, ../../shared/... also serves)
#   BABYCARE_WEB_OUT        the output folder (default build/web)
#
# `scripts/web.sh serve [PORT [ADDRESS]]` builds, then serves the output on
# http://ADDRESS:PORT/ (default 127.0.0.1:8080), with the visit's signalling
# endpoint at ws://ADDRESS:PORT/signal (scripts/web_serve.py).
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD

recast_name=shared/third_party/recastnavigation-e75adf86.tar.gz
recast_tarball=${BABYCARE_RECAST_TARBALL:-../$recast_name}
[ -n "${BABYCARE_RECAST_TARBALL:-}" ] || [ -e "$recast_tarball" ] || [ ! -e "../../$recast_name" ] ||
  recast_tarball=../../$recast_name
recast_sha256=305fe5de4429f2afd98fc7efa81516d3130fdc2ad1e6f770447f5aa554284bc4
cache=${BABYCARE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/babycare-web}
out=${BABYCARE_WEB_OUT:-$checkout/build/web}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
# The Debian source packages the browser build compiles itself.
source_packages=(libsdl2 bullet box2d sqlite3 freetype)

log() { echo "== web: $*" >&2; }

install_tools() {
  scripts/install_deps.sh  # the header-only libraries and the CJK font come from the desktop build's list
  local wanted=(emscripten fonttools chromium dpkg-dev xz-utils) missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return
  log "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# emscripten as Debian packages it: node must see Debian's node modules.
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1

# --- Debian source packages, through an APT configuration of our own --------
# The system's lists stay untouched: a private sources list with deb-src for
# bookworm main (at the mirror the system's own lists name) and private state.
apt_dir=$cache/apt
private_apt() { APT_CONFIG=$apt_dir/apt.conf apt-get -o Debug::NoLocking=1 "$@"; }

mirror_uri() {
  local uri
  uri=$(awk '/^URIs:/ {u=$2} /^Suites:/ && / bookworm( |$)/ {print u; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=$(awk '$1=="deb" && $3=="bookworm" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [ -n "$uri" ] || { echo "web.sh: no bookworm mirror in the system's apt sources" >&2; exit 1; }
  echo "$uri"
}

setup_private_apt() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/parts" "$apt_dir/prefs.d"
  cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/parts";
Dir::Etc::Preferences "$apt_dir/preferences";
Dir::Etc::PreferencesParts "$apt_dir/prefs.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::Cache::Archives "$apt_dir/archives";
APT::Sandbox::User "$(id -un)";
EOF
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(mirror_uri) bookworm main" \
    >"$apt_dir/sources.list"
  ls "$apt_dir"/lists/*Sources* >/dev/null 2>&1 || { log "reading the source index"; private_apt update -qq; }
}

# The version of a source package in the private index.
source_version() { APT_CONFIG=$apt_dir/apt.conf apt-cache showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }

# Unpacks a source package into $cache/src/NAME-VERSION (once); prints the folder.
unpacked_source() {
  local name=$1 version=$2 dir=$cache/src/$1-$2
  if [ ! -f "$dir/.unpacked" ]; then
    log "fetching the source of $name $version"
    rm -rf "$dir" "$cache/src/fetch-$name"
    mkdir -p "$cache/src/fetch-$name"
    (cd "$cache/src/fetch-$name" && private_apt source -qq --download-only "$name=$version" >&2 &&
      dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null)
    rm -rf "$cache/src/fetch-$name"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# --- the libraries ------------------------------------------------------------
prefix_for_key() { echo "$cache/prefix-$(echo "$1" | sha256sum | cut -c1-16)"; }

emcmake_build() {  # SOURCE BUILD [cmake options...]
  local src=$1 build=$2
  shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 || { tail -40 "$build.log" >&2; return 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -40 "$build.log" >&2; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1
}

build_libsdl2() {
  # SDL's configure probes a lot under emscripten: minutes, once.
  emcmake_build "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
build_bullet() {
  emcmake_build "$1" "$2" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=ON
}
build_box2d() {
  emcmake_build "$1" "$2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
build_freetype() {
  emcmake_build "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sqlite3() {
  # The source tree makes its one-file amalgamation with the host's compiler
  # and tclsh; that file is then compiled for the browser. The browser's file
  # system has no shared memory for a WAL index, so WAL is left out: asking
  # for it keeps the rollback journal.
  local src=$1 build=$2
  mkdir -p "$build"
  (cd "$build" && "$src/configure" --disable-tcl >"$build.log" 2>&1 && make sqlite3.c >>"$build.log" 2>&1) ||
    { tail -40 "$build.log" >&2; return 1; }
  emcc -O2 -DSQLITE_OMIT_WAL -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
}
build_recast() {
  emcmake_build "$1" "$2" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
}
build_stb() {
  # Debian's libstb holds the implementations for the host only; these are
  # compiled from the same headers.
  mkdir -p "$2" "$prefix/lib"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$2/stb.c"
  emcc -O2 -I/usr/include/stb -c "$2/stb.c" -o "$2/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$2/stb.o"
}

# Links the header-only libraries Debian installs (no code for the host in them).
link_headers() {
  mkdir -p "$prefix/include"
  for dir in nlohmann CLI glm tweeny stb; do
    ln -sfn "/usr/include/$dir" "$prefix/include/$dir"
  done
}

build_library() {  # NAME SOURCE
  local name=$1 src=$2 stamp=$prefix/.built-$1
  [ -f "$stamp" ] && return
  log "building $name"
  local build=$cache/build/$(basename "$prefix")/$name
  rm -rf "$build"
  mkdir -p "$build"
  "build_$name" "$src" "$build"
  touch "$stamp"
}

build_libraries() {
  setup_private_apt
  local key="emscripten $(cat /usr/share/emscripten/emscripten-version.txt)" versions=()
  for name in "${source_packages[@]}"; do
    local version
    version=$(source_version "$name")
    [ -n "$version" ] || { echo "web.sh: no source package $name in the index" >&2; exit 1; }
    versions+=("$version")
    key+=" $name=$version"
  done
  key+=" recastnavigation=$recast_sha256 stb=$(dpkg-query -W -f='${Version}' libstb-dev)"
  prefix=$(prefix_for_key "$key")
  mkdir -p "$prefix"
  echo "$key" >"$prefix/KEY"
  local i=0
  for name in "${source_packages[@]}"; do
    [ -f "$prefix/.built-$name" ] || build_library "$name" "$(unpacked_source "$name" "${versions[$i]}")"
    i=$((i + 1))
  done
  if [ ! -f "$prefix/.built-recast" ]; then
    local tarball
    tarball=$(cd "$checkout" && realpath -e "$recast_tarball") ||
      { echo "web.sh: Recast/Detour source not found at $recast_tarball (set BABYCARE_RECAST_TARBALL)" >&2; exit 1; }
    echo "$recast_sha256  $tarball" | sha256sum -c --quiet - ||
      { echo "web.sh: $tarball is not the expected Recast/Detour source" >&2; exit 1; }
    local src=$cache/src/recastnavigation-$recast_sha256
    if [ ! -f "$src/.unpacked" ]; then
      rm -rf "$src" && mkdir -p "$src"
      tar -xzf "$tarball" -C "$src" --strip-components=1
      touch "$src/.unpacked"
    fi
    build_library recast "$src"
  fi
  build_library stb ""
  link_headers
}

# --- the font -------------------------------------------------------------------
# The page preloads one face, cut down to the characters the game's texts use
# (all of printable ASCII, and every other character in the sources and data).
subset_font() {
  local font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc face=2  # "Noto Sans CJK SC"
  local target=$out/font/babycare-font.otf chars=$cache/font-chars.txt
  mkdir -p "$out/font"
  python3 - "$chars" src apps assets <<'EOF'
import pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7f)}
for root in sys.argv[2:]:
    for path in pathlib.Path(root).rglob('*'):
        if path.is_file() and path.suffix in ('.cpp', '.h', '.txt', '.json', '.sim', '.xml', ''):
            chars.update(c for c in path.read_text(encoding='utf-8', errors='ignore') if ord(c) > 0x7f)
pathlib.Path(sys.argv[1]).write_text(''.join(sorted(chars)), encoding='utf-8')
EOF
  if [ -f "$target" ] && [ "$target" -nt "$chars" ] && cmp -s "$chars" "$cache/font-chars.done"; then return; fi
  log "cutting the font down to $(python3 -c 'import sys;print(len(open(sys.argv[1],encoding="utf-8").read()))' "$chars") characters"
  pyftsubset "$font" --font-number=$face --text-file="$chars" --output-file="$target" \
    --layout-features='*' --no-hinting --desubroutinize 2>/dev/null
  cp "$chars" "$cache/font-chars.done"
}

# --- the game -------------------------------------------------------------------
build_game() {
  local build=$checkout/build/web-cmake
  log "building the game"
  emcmake cmake -S "$checkout" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBABYCARE_WEB_PREFIX="$prefix" -DBABYCARE_WEB_OUT="$out" \
    -DBABYCARE_BUILD_TESTS=OFF -DBABYCARE_BUILD_BENCH=OFF >"$build.log" 2>&1 ||
    { tail -40 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" --target babycare babycare-sim
  cp apps/web/index.html "$out/index.html"
}

install_tools
build_libraries
mkdir -p "$out"
subset_font
build_game
log "done: $out ($(du -sh "$out" | cut -f1))"

# --- serving ----------------------------------------------------------------------
# The page and, at /signal, the endpoint two pages meet through for a visit
# (scripts/web_serve.py, on Debian's aiohttp). Phones on the LAN reach it
# with ADDRESS 0.0.0.0 (or the computer's own address).
serve_page() {
  local port=$1 address=$2
  log "serving on http://$address:$port/ with the visit's signalling at /signal (Ctrl-C stops)"
  exec /usr/bin/python3 scripts/web_serve.py --port "$port" --bind "$address" --root "$out"
}

if [ "${1:-}" = serve ]; then
  serve_page "${2:-8080}" "${3:-127.0.0.1}"
fi
