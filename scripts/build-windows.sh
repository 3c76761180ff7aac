#!/usr/bin/env bash
# Builds Quillmark for 64-bit Windows on Debian by cross-compiling: installs
# what is missing (MinGW-w64, Wine, NSIS, icoutils, Qt's source), builds Qt for
# Windows once into a cache outside the clone (scripts/windows/qt.sh), then
# builds the program and its tests in build/windows and packs the installer
# quillmark-VERSION-win64.exe and the portable quillmark-VERSION-win64.zip there.
#   scripts/build-windows.sh [JOBS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${1:-$(($(nproc) < 6 ? $(nproc) : 6))}

scripts/install-deps.sh build test windows
QUILLMARK_QT_JOBS=${QUILLMARK_QT_JOBS:-$jobs} scripts/windows/qt.sh >build-windows-qt.path
QUILLMARK_QT_WINDOWS=$(tail -n 1 build-windows-qt.path)
rm -f build-windows-qt.path
export QUILLMARK_QT_WINDOWS

# A build folder made with another Qt starts afresh: CMake keeps the toolchain
# file of its first configuration.
if [[ -f build/windows/CMakeCache.txt ]] &&
    ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$QUILLMARK_QT_WINDOWS/lib/cmake/Qt6/qt.toolchain.cmake" \
        build/windows/CMakeCache.txt; then
    rm -rf build/windows
fi
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
(cd build/windows && cpack -G "NSIS64;ZIP" >/dev/null)
ls -l build/windows/quillmark-*-win64.exe build/windows/quillmark-*-win64.zip
