#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# nothing that is already there; the package lists are updated first. It says
# in a line what it installs (before sudo asks for a password) and in another
# that it is done; apt's and dpkg's own words are added to
# build/install-deps.log, each installation after a line naming its packages,
# and a failure names the log.
set -euo pipefail

packages=(
  cmake g++ make
  qt6-base-dev libgl-dev fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils librsvg2-bin fiu-utils strace
  xvfb x11-utils openbox qt6-gtk-platformtheme xdotool
  weston qt6-wayland
  desktop-file-utils libgtk-3-bin
  locales libc-l10n
  "$@"
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing ${#missing[@]} Debian packages (a few minutes on a fresh system): ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
  # Asked for here, after the line that says what for and before the words go to the log.
  sudo -v
fi
log_folder="$(cd "$(dirname "$0")/.." && pwd)/build"
mkdir -p "$log_folder"
log="$log_folder/install-deps.log"
echo "== Installing ${missing[*]}" >>"$log"
if ! { "${sudo[@]}" apt-get update &&
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"; } >>"$log" 2>&1; then
  tail -n 5 "$log" >&2
  echo "install-deps: installing the packages failed; apt's words are in $log" >&2
  exit 1
fi
echo "Installed them; apt's words are in $log"
