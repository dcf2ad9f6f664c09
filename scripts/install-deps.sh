#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not installed yet.
# Idempotent: prints what it installs, or that nothing was missing. Works as root or through sudo.
#   scripts/install-deps.sh [--sanitize]
set -euo pipefail

packages=(
  # build and tests
  build-essential cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  # the script engine's benchmark compares with an embedded Lua
  lua5.4 liblua5.4-dev
  # libraries
  qt6-base-dev zlib1g-dev nettle-dev libpcre2-dev libfmt-dev
  # the exporter's test sources
  libyaml-cpp-dev
  # end-to-end runs of the player under a virtual display
  xvfb xauth xdotool fonts-liberation2 imagemagick
  # reading the player's windows over the accessibility bus in end-to-end runs
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
)

# --sanitize: also what the sanitizer build needs (./test.sh --sanitize, fuzz/run.sh): clang with
# its sanitizer and libFuzzer runtimes, which Debian ships in a package of their own.
if [ "${1:-}" = "--sanitize" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are installed."
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: run this script as root or install sudo." >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done."
