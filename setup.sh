#!/usr/bin/env bash
# Installs the Debian packages VORNIKA needs to build, run and test.
# Idempotent: quiet and quick when everything is already there.
# twm: a small window manager that the window-placement test runs on a display of its own,
# so that the graphics window is framed (title bar) as on a desktop.
# lld: the linker of the build (CMakeLists.txt), much faster than the default one.
# librapidcheck-dev: the tests' properties over generated inputs (tests/support/property.h).
set -euo pipefail
pkgs=(qt6-base-dev libqt6opengl6-dev libgl1-mesa-dev libglu1-mesa-dev libegl-dev
      xvfb xauth cmake ninja-build g++ ccache libgtest-dev libgmock-dev libbenchmark-dev
      fonts-liberation ghostscript locales twm lld librapidcheck-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  echo "setup.sh: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# A locale with a decimal comma, for the test that numbers in files keep their point.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
fi
