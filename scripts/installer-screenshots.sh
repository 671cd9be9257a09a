#!/usr/bin/env bash
# Draws the installer's pages into docs/installer-*.png: the installer from
# build-win/ under wine, in a wine desktop of its own on a virtual X display,
# in a prefix where C:\Games\QOR holds a QOR.BAT; Enter moves it on page by
# page. Build it first: cmake --build --preset windows --target installer
set -euo pipefail
cd "$(dirname "$0")/.."
output="${1:-docs}"
pages=(welcome licence components folder qor-folder)

bash scripts/install-deps.sh wine wine64 xvfb imagemagick x11-utils xdotool

source scripts/wine-desktop.sh
mkdir -p "$WINEPREFIX/drive_c/Games/QOR"
printf 'qor.exe\r\n' >"$WINEPREFIX/drive_c/Games/QOR/QOR.BAT"
# The release, as the built command tells it.
release=$(wine build-win/bin/qor-mission.exe --version | tr -d '\r')
start_wine_desktop setup 640x480 "build-win/qor-mission-generator-${release#qor-mission }-setup.exe"

# Waits for the desktop to show a page other than the one in FILE (or any
# page at all) and to hold still, and writes that page, cut to the installer.
capture_next_page() {
    local shot="$workdir/shot.png" last="$workdir/last.png" previous="${1:-}"
    rm -f "$last"
    for _ in $(seq 120); do
        sleep 0.5
        import -window "$desktop" "$shot"
        [ "$(identify -format %k "$shot")" -gt 16 ] || continue
        if [ -e "$last" ] && [ "$(compare -metric AE "$shot" "$last" null: 2>&1)" = 0 ] &&
            { [ -z "$previous" ] ||
                [ "$(compare -metric AE "$shot" "$previous" null: 2>&1)" != 0 ]; }; then
            cp "$shot" "$workdir/page.png"
            return 0
        fi
        cp "$shot" "$last"
    done
    echo "installer-screenshots: no new page appeared" >&2
    exit 1
}

previous=
for page in "${pages[@]}" finish; do
    capture_next_page "$previous"
    previous="$workdir/$page.png"
    cp "$workdir/page.png" "$previous"
    convert "$previous" -trim +repage "$output/installer-$page.png"
    echo "installer-screenshots: wrote $output/installer-$page.png"
    [ "$page" = finish ] && break
    xdotool windowfocus --sync "$desktop" key --clearmodifiers Return
done
