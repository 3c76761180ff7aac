#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (static, Release, Widgets and Test only) from
# Debian's qt6-base source package with MinGW-w64, once, into a cache outside
# the clone, and prints the install prefix on its last line. The cache entry is
# keyed by Qt's version and a hash of everything that shapes the build (this
# script's configuration, the toolchain file, the compiler's version), so a
# second run reuses it and a changed configuration builds a new one.
#   scripts/windows/qt.sh            (QUILLMARK_CACHE overrides ~/.cache/quillmark;
#                                     QUILLMARK_QT_JOBS the number of compile jobs)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${QUILLMARK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmark}
jobs=${QUILLMARK_QT_JOBS:-$(nproc)}
toolchain=$root/cmake/windows/mingw-w64.cmake
# Debian's own Qt (the same version) provides the host tools: moc, rcc, uic.
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/cmake

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

# Static, Release, only what the windows and their tests use. Tablet events are
# off because Debian's source tarball leaves out the tablet header Qt's Windows
# plugin needs for them; OpenGL stays (dynamic: chosen at run time), as Qt's
# Windows platform plugin does not build without it in this version.
configure_args=(
    -release -static -static-runtime -opensource -confirm-license
    -nomake examples -nomake tests -nomake benchmarks
    -qt-host-path /usr
    -opengl dynamic
    -no-dbus -no-icu -no-openssl -no-feature-sql -no-feature-network
    -no-feature-printsupport -no-feature-concurrent -no-feature-xml
    -no-feature-tabletevent -no-feature-testlib_selfcover
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)

# Qt's source: Debian's source package, fetched once into the cache. apt needs a
# deb-src entry beside the deb one; one is added when missing.
source_dir() {
    local found
    found=$(find "$cache/src" -maxdepth 1 -type d -name 'qt6-base-*' 2>/dev/null | sort | tail -n 1)
    [[ -n $found && -f $found/configure ]] && { echo "$found"; return; }
    if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx 'Sources'; then
        echo "qt.sh: adding a deb-src entry to the apt sources" >&2
        local list=/etc/apt/sources.list.d/quillmark-deb-src.sources
        # The same archives as the deb entries, for source packages.
        "${sudo[@]}" python3 - "$list" <<'PY'
import re, sys, glob
stanzas = []
for path in glob.glob('/etc/apt/sources.list.d/*.sources'):
    for block in open(path).read().split('\n\n'):
        fields = dict(re.findall(r'^(\S+):\s*(.*)$', block, re.M))
        if 'deb' in fields.get('Types', '').split() and fields.get('URIs'):
            stanzas.append('Types: deb-src\n' + ''.join(
                f'{k}: {fields[k]}\n' for k in ('URIs', 'Suites', 'Components', 'Signed-By') if k in fields))
if not stanzas:
    for line in open('/etc/apt/sources.list'):
        if line.startswith('deb '):
            parts = line.split()
            stanzas.append(f'Types: deb-src\nURIs: {parts[1]}\nSuites: {parts[2]}\nComponents: {" ".join(parts[3:])}\n')
open(sys.argv[1], 'w').write('\n'.join(stanzas))
PY
        "${sudo[@]}" apt-get update -qq
    fi
    mkdir -p "$cache/src"
    (cd "$cache/src" && apt-get source -qq --download-only qt6-base >&2 &&
        dpkg-source --no-check -x qt6-base_*.dsc >&2)
    find "$cache/src" -maxdepth 1 -type d -name 'qt6-base-*' | sort | tail -n 1
}

src=$(source_dir)
version=$(sed -n 's/^set(QT_REPO_MODULE_VERSION "\(.*\)")/\1/p' "$src/.cmake.conf")
key=$( {
    printf '%s\n' "${configure_args[@]}"
    cat "$toolchain"
    x86_64-w64-mingw32-g++-posix --version | head -n 1
    /usr/lib/qt6/bin/qtpaths6 --qt-query QT_VERSION 2>/dev/null || true
} | sha256sum | cut -c1-12)
prefix=$cache/qt-$version-win64-$key

if [[ -f $prefix/.complete ]]; then
    echo "qt.sh: Qt $version for Windows from the cache ($prefix)" >&2
    echo "$prefix"
    exit 0
fi

echo "qt.sh: building Qt $version for Windows into $prefix (a one-time build, $jobs jobs)" >&2
build=$cache/build-qt-$version-win64-$key
rm -rf "$build" "$prefix"
mkdir -p "$build"
(
    cd "$build"
    "$src/configure" -prefix "$prefix" "${configure_args[@]}" -- \
        -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" >configure.log 2>&1 ||
        { tail -n 60 configure.log >&2; exit 1; }
    cmake --build . --parallel "$jobs" >build.log 2>&1 || { grep -m 20 -B 2 -A 8 'error' build.log >&2; exit 1; }
    cmake --install . >install.log 2>&1 || { tail -n 30 install.log >&2; exit 1; }
)
touch "$prefix/.complete"
rm -rf "$build"
echo "$prefix"
