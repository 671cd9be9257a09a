#!/usr/bin/env bash
# Cross-compiles the core, qor-mission and the window for 64-bit Windows with
# mingw-w64, runs their tests under wine (the window's on a virtual X display,
# at 96 DPI and again at 192), installs and uninstalls the installer silently,
# checks the installer with the folder of QOR and the portable archive
# (windows-installer-check.sh), and checks that the Windows program writes the
# same mission bytes as the Linux one of QOR_PRESET (default release, in
# build/).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh

bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine wine64 googletest xvfb nsis \
    xdotool zip unzip

# Fresh wine prefixes of their own, and no dialogs: no debug output and no
# offer to install Mono or Gecko.
workdir=$(mktemp -d)
# wineserver keeps its socket in a folder under TMPDIR, which goes with the rest.
export TMPDIR="$workdir/tmp"
mkdir "$TMPDIR"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
source scripts/virtual-display.sh
cleanup() {
    for prefix in "$workdir"/wine*; do
        WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    done
    stop_virtual_display
    rm -rf "$workdir"
}
trap cleanup EXIT

# Wine makes windows only on an X display.
start_virtual_display "$workdir" 1280x1024x24

# A new prefix at the given DPI. Made here, as the first program in a new
# prefix waits for its set-up. With no window manager on the display, windows
# are left unmanaged, or wine would wait for one on every hide.
new_prefix() {
    export WINEPREFIX="$workdir/$1"
    wineboot --init </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f \
        >/dev/null 2>&1
    wineserver -w
}
new_prefix wine 96

configure_preset windows
cmake --build --preset windows
# The window is a GUI program that imports nothing but the Windows DLLs that its
# start needs (advapi32 for the random guard value of the stack protector). The
# save's random names (bcrypt) and the open-file dialog (comdlg32) are loaded
# when first used: imported, they would be loaded, with what they bring in, at
# every start.
exe=build-win/bin/qor-mission-generator.exe
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
if ! grep -q 'Subsystem.*(Windows GUI)' <<<"$headers"; then
    echo "windows-check: $exe is not a GUI-subsystem program" >&2
    exit 1
fi
imports=$(awk '/DLL Name:/ { print tolower($3) }' <<<"$headers" | sort)
unexpected=$(comm -23 <(echo "$imports") <(printf '%s\n' advapi32.dll comctl32.dll gdi32.dll \
    kernel32.dll msvcrt.dll user32.dll | sort))
if [ -n "$unexpected" ]; then
    echo "windows-check: $exe imports $unexpected" >&2
    exit 1
fi
bash scripts/windows-hardening.sh build-win/bin/qor-mission-generator.exe build-win/bin/qor-mission.exe

# A zone away from UTC, so that the clock test tells UTC from local time.
TZ=Asia/Kolkata ctest --preset windows

# The window's layout again where the system's DPI is 192.
(
    new_prefix wine192 192
    QOR_EXPECTED_DPI=192 cmake/wine-run.sh build-win/bin/win32_window_test.exe \
        --gtest_filter='LayoutTest.*' --gtest_brief=1
)

# The installer, silently for all users into a new prefix and out again. Wine's menu builder
# is off, so that the Start-menu entry lands nowhere outside the prefix.
cmake --build --preset windows --target installer
# Its sums name the programs and the installer as they lie beside them.
(cd build-win && sha256sum --check --quiet SHA256SUMS)
(
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
    new_prefix wine-install 96
    folder='C:\Program Files\QOR Random Mission Generator'
    unix_folder="$WINEPREFIX/drive_c/Program Files/QOR Random Mission Generator"
    shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/QOR Random Mission Generator.lnk"
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\qor-mission-generator'
    # The release, as the built command tells it ("qor-mission 0.01b").
    version=$(wine build-win/bin/qor-mission.exe --version | tr -d '\r')
    wine "build-win/qor-mission-generator-${version#qor-mission }-setup.exe" /S /AllUsers
    wineserver -w
    test -f "$unix_folder/qor-mission-generator.exe"
    test -f "$shortcut"
    wine reg query "$key" >/dev/null 2>&1
    test "$(wine "$folder\qor-mission.exe" --version | tr -d '\r')" = "$version"
    # The uninstaller runs a copy of itself, which the wait outlasts.
    wine "$folder\uninstall.exe" /S
    wineserver -w
    test ! -e "$unix_folder"
    test ! -e "$shortcut"
    if wine reg query "$key" >/dev/null 2>&1; then
        echo "windows-check: the uninstall key is left" >&2
        exit 1
    fi
    echo "windows-check: the installer installs, runs and uninstalls silently, leaving nothing"
)

# The installer with the folder of QOR, the window started from its Start-menu
# entry, and the portable archive.
source scripts/windows-installer-check.sh
check_installer_qor_folder
check_installer_pages
check_installer_qor_folder_warnings
check_installer_qor_folder_filled_in
check_uninstaller_pages
check_install_modes
check_portable_archive

configure_preset >/dev/null
cmake --build --preset "$preset" --target qor-mission
linux_command=$(preset_binary_dir)/bin/qor-mission
compare() {
    "$linux_command" "$@" --output - >"$workdir/linux.m" 2>/dev/null
    wine build-win/bin/qor-mission.exe "$@" --output - >"$workdir/windows.m" 2>/dev/null
    cmp "$workdir/linux.m" "$workdir/windows.m"
}
compare --seed 7
compare --seed 43200000 --aircraft "Su-27 Flanker" --theatre Baltics --skill 4 --wingman --guns-only
echo "windows-check: the Windows build passes its tests, at 96 and 192 DPI, and writes the Linux build's bytes"
