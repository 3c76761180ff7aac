#!/usr/bin/env bash
# Installs the Debian packages Quillmark needs to build, run and test.
# Quick when everything is present: it only asks dpkg.
set -euo pipefail

packages=(
    # toolchain and build
    g++ cmake make
    # windows
    qt6-base-dev libgl-dev
    # fonts the design's families fall back to
    fonts-dejavu-core fonts-liberation2
    # tests: unit tests, a real X server for the end-to-end test, fuzzing
    googletest libgtest-dev libgmock-dev
    xvfb xdotool xclip x11-utils x11-xkb-utils
    clang libclang-rt-14-dev
    # install metadata checks and the Debian package
    appstream desktop-file-utils dpkg-dev file
    # benchmarks
    libbenchmark-dev python3 xxd
    # the accessibility test: the accessible tree over AT-SPI, on a private
    # session bus (dbus-run-session) with the AT-SPI bus, read with pyatspi
    at-spi2-core dbus-bin dbus-daemon python3-pyatspi
    # the manual page check: man and groff, as lintian runs them
    man-db groff-base
)

missing=()
for pkg in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    if [[ "$status" != "installed" ]]; then
        missing+=("$pkg")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
