# Sourced by windows-check.sh, which gives it $workdir, a virtual display and
# new_prefix: the installer as a pilot uses it, and the portable archive.
#   check_installer_qor_folder   installs silently with and without /QOR into
#                                one prefix, starts the window from its
#                                Start-menu entry each time and has xdotool
#                                press Enter, finds a whole vaskel.m in the
#                                folder of QOR, then uninstalls
#   check_installer_pages        Enter through the pages, then the window
#                                started by the finish page
#   check_installer_qor_folder_warnings
#                                the page "Location of QOR": its Browse
#                                dialog's words, and its warnings, which Enter
#                                answers No to
#   check_installer_qor_folder_filled_in
#                                the page "Location of QOR" takes the trailing
#                                backslash off a folder put into its field
#                                while the field has not the keyboard focus,
#                                as Browse puts it, and leaves one typed
#   check_uninstaller_pages      the uninstaller's last page says that the
#                                missions were kept, and where: in the folder
#                                of QOR, or in Public Documents; and they are
#   check_install_modes          silently just for the pilot (the default,
#                                and with /CurrentUser) and for all users
#                                (/AllUsers), each in its own places, with
#                                its Apps entry and an uninstaller that says
#                                it is one, and uninstalled again
#   check_portable_archive       its four files, dates, modes, and bytes

# The release, as the built command tells it, and as a pattern for captions.
release=$(wine build-win/bin/qor-mission.exe --version | tr -d '\r')
release=${release#qor-mission }
release_pattern=${release//./\\.}
installer=build-win/qor-mission-generator-$release-setup.exe
# The caption of the installer's window and of its message boxes.
installer_caption="^QOR Random Mission Generator $release_pattern Setup *\$"
# The two texts beside the programs, under names that no file of the
# simulator's has.
texts=('QOR Random Mission Generator licence.txt' 'QOR Random Mission Generator.txt')

installer_fail() {
    echo "windows-installer-check: $*" >&2
    exit 1
}

# The Unix path of a path on wine's drive C:.
unix_path() {
    local path="${1#C:\\}"
    echo "$WINEPREFIX/drive_c/${path//\\//}"
}

# A folder of the Windows environment in the current prefix, such as APPDATA.
wine_folder() {
    wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'
}

# Where an install for MODE (AllUsers or CurrentUser) lies in the current
# prefix: install_folder, uninstall_key, start_menu_entry (from drive C:) and
# the key of the other mode, other_key, which the install leaves alone.
use_install_mode() {
    local product='QOR Random Mission Generator'
    local key='Software\Microsoft\Windows\CurrentVersion\Uninstall\qor-mission-generator'
    local menu='Microsoft\Windows\Start Menu\Programs'
    if [ "$1" = AllUsers ]; then
        install_folder="C:\\Program Files\\$product"
        uninstall_key="HKLM\\$key" other_key="HKCU\\$key"
        start_menu_entry="$(wine_folder ProgramData)\\$menu\\$product.lnk"
    else
        install_folder="$(wine_folder LOCALAPPDATA)\\Programs\\$product"
        uninstall_key="HKCU\\$key" other_key="HKLM\\$key"
        start_menu_entry="$(wine_folder APPDATA)\\$menu\\$product.lnk"
    fi
    start_menu_entry=${start_menu_entry#C:\\}
    start_menu_entry=${start_menu_entry//\\//}
}

# The data of a value in the uninstall key, or nothing when it is missing.
uninstall_value() {
    wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +REG_SZ */, ""); print; found = 1 }
            END { exit !found }'
}

# The text of KEY in the version information of the Windows program FILE (a
# Unix path), as binutils' windres reads it back; nothing when it has none.
version_text() {
    x86_64-w64-mingw32-windres --input-format=coff -i "$1" -O rc 2>/dev/null |
        awk -v key="\"$2\"," '$1 == "VALUE" && $2 == key {
            sub(/^[^,]*, *"/, ""); sub(/"[^"]*$/, ""); print }'
}

# The installer and the uninstaller it installed in PROGRAMS (a Unix path)
# each say what they are, and the uninstaller nowhere that it is a setup.
check_uninstaller_version() {
    local uninstaller="$1/uninstall.exe"
    [ "$(version_text "$uninstaller" FileDescription)" = "QOR Random Mission Generator uninstaller" ] &&
        [ "$(version_text "$uninstaller" OriginalFilename)" = uninstall.exe ] ||
        installer_fail "the uninstaller's version information says '$(version_text "$uninstaller" FileDescription)', '$(version_text "$uninstaller" OriginalFilename)'"
    ! x86_64-w64-mingw32-windres --input-format=coff -i "$uninstaller" -O rc |
        sed -n '/ VERSIONINFO$/,/^END$/p' | grep -qi setup ||
        installer_fail "the uninstaller's version information speaks of a setup"
    [ "$(version_text "$installer" FileDescription)" = "QOR Random Mission Generator setup" ] &&
        [ "$(version_text "$installer" OriginalFilename)" = "${installer##*/}" ] ||
        installer_fail "the installer's version information says '$(version_text "$installer" FileDescription)'"
}

# What the visible windows whose caption starts with CAPTION (else every
# visible window) show, another program's included: each caption, then the
# text of each of its controls.
window_texts() {
    wine build-win/bin/qor-window-texts.exe "$@" </dev/null 2>/dev/null | tr -d '\r'
}

# Installs silently with ARGUMENTS as they are, quotes and all: written into a
# batch file that cmd runs, as wine's own quoting of a program's arguments
# would escape the quotes in /QOR="...".
install_silently() {
    local batch="$workdir/install.bat"
    printf '"%s" /S /%s %s\r\n' "$(winepath -w "$installer")" "$install_mode" "$1" >"$batch"
    wine cmd /c "$(winepath -w "$batch")" </dev/null >/dev/null 2>&1
    wineserver -w
}

# The first visible window whose name matches PATTERN, once there is one
# (within a minute); fails otherwise. A search fails with an X error when a
# window it lists is destroyed before it looks at it, as wine's passing
# windows are, so a failed search is tried again rather than taken as final.
visible_window() {
    local window deadline=$((SECONDS + 60))
    while ((SECONDS < deadline)); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.2
    done
    return 1
}

# Presses Enter (Generate Mission) in the window once it shows and expects a
# new, whole vaskel.m in FOLDER (a Windows path); then ends the window.
generate_in_window() {
    local folder="$1" mission window
    mission="$(unix_path "$folder")/vaskel.m"
    window=$(visible_window "^QOR Random Mission Generator $release_pattern\$") ||
        installer_fail "the window does not show"
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers Return
    for _ in $(seq 100); do [ -s "$mission" ] && break; sleep 0.2; done
    [ -s "$mission" ] || installer_fail "Enter in the window wrote no $folder\\vaskel.m"
    wine "$install_folder\\qor-mission.exe" --check "$folder\\vaskel.m" </dev/null 2>&1 |
        grep -q ': ok, ' || installer_fail "$folder\\vaskel.m is not a whole mission"
    wine taskkill /f /im qor-mission-generator.exe >/dev/null 2>&1 || true
    wineserver -w
}

# Starts the window from the installed Start-menu entry, which honours the
# entry's working folder, and generates a mission in FOLDER with it.
generate_from_start_menu() {
    rm -f "$(unix_path "$1")/vaskel.m"
    wine start /unix "$WINEPREFIX/drive_c/$start_menu_entry" </dev/null >/dev/null 2>&1
    generate_in_window "$1"
}

# Installs with ARGUMENTS and expects the folder of QOR to be FOLDER, kept in
# the uninstall key (empty for the shared documents folder) and the one the
# window writes its mission into.
expect_install() {
    local arguments="$1" kept="$2" folder="$3"
    install_silently "$arguments"
    [ "$(uninstall_value QorFolder)" = "$kept" ] ||
        installer_fail "after /S $arguments the folder of QOR is '$(uninstall_value QorFolder)', not '$kept'"
    generate_from_start_menu "$folder"
}

check_installer_qor_folder() (
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
    new_prefix wine-qor 96
    install_mode=AllUsers
    use_install_mode "$install_mode"
    local games='C:\Games\QOR' spaced='C:\Games\My QOR' documents='C:\users\Public\Documents'
    local folder
    for folder in "$games" "$spaced"; do
        mkdir -p "$(unix_path "$folder")"
        printf 'qor.exe\r\n' >"$(unix_path "$folder")/QOR.BAT"
    done

    expect_install "/QOR=\"$games\"" "$games" "$games"
    local programs
    programs=$(unix_path "$install_folder")
    for file in "${texts[@]}"; do
        [ "$(head -c 3 "$programs/$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
            installer_fail "$file is not UTF-8 with a byte-order mark"
        [ "$(grep -c -v $'\r$' "$programs/$file")" = 0 ] && [ "$(tail -c 1 "$programs/$file")" = "" ] ||
            installer_fail "$file has line ends other than CR LF"
    done
    expect_install "" "$games" "$games"
    expect_install "/QOR=\"$spaced\"" "$spaced" "$spaced"
    expect_install "/QOR=" "" "$documents"
    # A folder given with a trailing backslash is kept without it.
    expect_install "/QOR=\"$games\\\"" "$games" "$games"

    wine "$install_folder\\uninstall.exe" /S </dev/null >/dev/null 2>&1
    wineserver -w
    for folder in "$games" "$spaced" "$documents"; do
        [ -s "$(unix_path "$folder")/vaskel.m" ] || installer_fail "the uninstall removed $folder\\vaskel.m"
    done
    [ ! -e "$programs" ] || installer_fail "the uninstall leaves $(ls "$programs")"
    [ ! -e "$WINEPREFIX/drive_c/$start_menu_entry" ] || installer_fail "the uninstall leaves the Start-menu entry"
    ! wine reg query "$uninstall_key" >/dev/null 2>&1 || installer_fail "the uninstall leaves its key"
    echo "windows-installer-check: the window starts in the folder of QOR given with /QOR, kept without it; the uninstall leaves every vaskel.m"
)

# The installer's pages taken with Enter alone: the page "Location of QOR"
# offers C:\Games\QOR, which comes before %ProgramFiles(x86)%\QOR, and the
# finish page starts the window (through explorer.exe) in that folder.
check_installer_pages() (
    new_prefix wine-pages 96
    use_install_mode CurrentUser
    local games='C:\Games\QOR' folder
    for folder in "$games" 'C:\Program Files (x86)\QOR'; do
        mkdir -p "$(unix_path "$folder")"
        printf 'qor.exe\r\n' >"$(unix_path "$folder")/QOR.BAT"
    done
    wine "$installer" </dev/null >/dev/null 2>&1 &
    local window
    window=$(visible_window "$installer_caption") ||
        installer_fail "the installer shows no window"
    # Welcome, licence, install mode (just for the pilot), components,
    # install folder, folder of QOR.
    for _ in 1 2 3 4 5 6; do
        xdotool windowfocus --sync "$window" key --clearmodifiers Return
        sleep 1
    done
    for _ in $(seq 100); do wine reg query "$uninstall_key" >/dev/null 2>&1 && break; sleep 0.3; done
    [ "$(uninstall_value QorFolder)" = "$games" ] ||
        installer_fail "the pages chose the folder of QOR '$(uninstall_value QorFolder)', not '$games'"
    sleep 2
    xdotool windowfocus --sync "$window" key --clearmodifiers Return
    generate_in_window "$games"
    echo "windows-installer-check: the pages offer the folder of QOR found, and the finish page starts the window there"
)

check_portable_archive() {
    local archive=build-win/qor-mission-generator-$release-win64.zip
    local names=(qor-mission-generator.exe qor-mission.exe "${texts[@]}")
    SOURCE_DATE_EPOCH=1700000000 cmake --build --preset windows --target portable >/dev/null
    [ "$(unzip -Z1 "$archive")" = "$(printf '%s\n' "${names[@]}")" ] ||
        installer_fail "the portable archive holds $(unzip -Z1 "$archive" | tr '\n' ' ')"
    # 1700000000 is 2023-11-14 22:13:20 UTC; every entry -rw-r--r--, and no
    # extra fields, which would carry owners and more time stamps.
    [ "$(zipinfo -T "$archive" | awk 'NF == 8 { print $1, $7 }' | sort -u)" = \
        "-rw-r--r-- 20231114.221320" ] || installer_fail "the portable archive's dates or modes vary"
    [ "$(zipinfo -v "$archive" | grep -c 'length of extra field: *0 bytes')" = ${#names[@]} ] ||
        installer_fail "the portable archive's entries carry extra fields"
    cp "$archive" "$workdir/portable.zip"
    touch "${texts[@]/#/build-win/}"
    SOURCE_DATE_EPOCH=1700000000 cmake --build --preset windows --target portable >/dev/null
    cmp "$archive" "$workdir/portable.zip" || installer_fail "the portable archive is made with other bytes"
    echo "windows-installer-check: the portable archive holds its four files, the same bytes each time"
}

# The page "Location of QOR" in the installer's own window, a folder typed
# into it and Enter (Install) pressed: whether a warning box opens over it,
# which one, and that Enter in the box answers No and leaves the page as it
# was. Each case: the folder (empty for the shared documents folder), whether
# it holds QOR.BAT, and the warning expected (none, qor-bat or program-files).
# The first case also opens the page's Browse dialog and reads what it asks.
check_installer_qor_folder_warnings() (
    new_prefix wine-pages 96
    use_install_mode CurrentUser
    local cases=(
        '|no|none'
        'C:\Games\QOR|yes|none'
        'C:\Games\Later|no|qor-bat'
        'C:\Program Files\QOR|yes|program-files'
        'C:\Program Files (x86)\QOR|yes|program-files'
    )
    local -A warning_words=(
        [qor-bat]='holds no QOR.BAT'
        [program-files]='is under Program Files, where only administrators may write'
    )
    local browse_words='Select the folder of QOR, the one that holds QOR.BAT'
    local caption="QOR Random Mission Generator $release Setup"
    local entry folder holds warning browsed=no
    for entry in "${cases[@]}"; do
        IFS='|' read -r folder holds warning <<<"$entry"
        rm -rf "$(unix_path "$install_folder")"
        if [ -n "$folder" ]; then
            mkdir -p "$(unix_path "$folder")"
            [ "$holds" = no ] || printf 'qor.exe\r\n' >"$(unix_path "$folder")/QOR.BAT"
        fi
        wine "$installer" </dev/null >/dev/null 2>&1 &
        local window
        window=$(visible_window "$installer_caption") ||
            installer_fail "the installer shows no window"
        # Welcome, licence, install mode, components, install folder: Enter
        # moves on.
        for _ in 1 2 3 4 5; do
            xdotool windowfocus --sync "$window" key --clearmodifiers Return
            sleep 1
        done
        if [ "$browsed" = no ]; then
            xdotool windowfocus --sync "$window" key --clearmodifiers alt+r
            local asked=no
            for _ in $(seq 50); do
                window_texts | grep -qF "$browse_words" && { asked=yes; break; }
                sleep 0.2
            done
            [ "$asked" = yes ] || installer_fail "Browse on \"Location of QOR\" does not ask for the folder of QOR"
            xdotool key --clearmodifiers Escape
            sleep 1
            browsed=yes
        fi
        xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+a BackSpace
        [ -z "$folder" ] || xdotool type --delay 20 "$folder"
        xdotool key --clearmodifiers Return
        sleep 2
        # A warning box carries the installer's caption; without one, the
        # installer goes on to install the programs.
        local shown programs texts_shown
        programs="$(unix_path "$install_folder")/qor-mission-generator.exe"
        shown=$(xdotool search --onlyvisible --name "$installer_caption" | wc -l || true)
        if [ "$warning" = none ]; then
            for _ in $(seq 50); do [ -e "$programs" ] && break; sleep 0.2; done
            [ "$shown" = 1 ] && [ -e "$programs" ] ||
                installer_fail "${folder:-An empty folder} (QOR.BAT: $holds) does not go on to install"
        else
            [ "$shown" = 2 ] ||
                installer_fail "${folder:-An empty folder} (QOR.BAT: $holds) gets no warning"
            texts_shown=$(window_texts "$caption")
            grep -qF "$folder ${warning_words[$warning]}" <<<"$texts_shown" ||
                installer_fail "$folder (QOR.BAT: $holds) gets another warning than the $warning one: $texts_shown"
            # Enter: No, back to the page, nothing installed.
            xdotool key --clearmodifiers Return
            sleep 2
            shown=$(xdotool search --onlyvisible --name "$installer_caption" | wc -l || true)
            [ "$shown" = 1 ] && [ ! -e "$programs" ] &&
                window_texts "$caption" | grep -qF 'Folder of QOR (the one that holds QOR.BAT)' ||
                installer_fail "Enter on the $warning warning for $folder does not go back to the page"
        fi
        wineserver -k 2>/dev/null || true
    done
    echo "windows-installer-check: the page \"Location of QOR\" asks Browse for the folder of QOR, warns of a folder without QOR.BAT and of one under either Program Files, and Enter on a warning goes back to the page"
)

# Whether what the windows whose caption starts with CAPTION show holds TEXT
# as a whole line, once they do (within 20 seconds).
wait_for_line() {
    local deadline=$((SECONDS + 20))
    while ((SECONDS < deadline)); do
        window_texts "$1" | grep -qxF -- "$2" && return 0
        sleep 0.2
    done
    return 1
}

# Presses Enter in the installer's WINDOW, whose caption is CAPTION, and waits
# until another page shows (within 20 seconds).
next_page() {
    local caption="$2" before deadline=$((SECONDS + 20))
    before=$(window_texts "$caption")
    xdotool windowfocus --sync "$1" key --clearmodifiers Return
    while ((SECONDS < deadline)); do
        [ "$(window_texts "$caption")" != "$before" ] && return 0
        sleep 0.2
    done
    installer_fail "Enter does not go on from the page that shows $before"
}

# Sets the text of the field on the installer's page, whose caption is
# CAPTION, to TEXT as Browse does, once the field has not the keyboard focus
# (within 20 seconds).
fill_in_field() {
    local deadline=$((SECONDS + 20)) status
    while ((SECONDS < deadline)); do
        status=0
        wine build-win/bin/qor-set-text.exe "$1" "$2" </dev/null >/dev/null 2>&1 || status=$?
        [ "$status" = 0 ] && return 0
        [ "$status" = 3 ] || installer_fail "qor-set-text finds no field to put '$2' in ($status)"
        sleep 0.2
    done
    installer_fail "the field keeps the keyboard focus, so '$2' cannot be put in as Browse puts it"
}

# The page "Location of QOR": a folder typed with a trailing backslash stays
# as typed; one that Browse puts into the field, with the keyboard focus on a
# button, comes without its trailing backslash, but for a drive's own (C:\).
check_installer_qor_folder_filled_in() (
    new_prefix wine-filled-in 96
    use_install_mode CurrentUser
    local games='C:\Games\QOR' spaced='C:\Games\My QOR'
    mkdir -p "$(unix_path "$games")" "$(unix_path "$spaced")"
    printf 'qor.exe\r\n' >"$(unix_path "$games")/QOR.BAT"
    local caption="QOR Random Mission Generator $release Setup" window
    wine "$installer" </dev/null >/dev/null 2>&1 &
    window=$(visible_window "$installer_caption") || installer_fail "the installer shows no window"
    # Welcome, licence, install mode, components, install folder.
    for _ in 1 2 3 4 5; do next_page "$window" "$caption"; done
    wait_for_line "$caption" "  $games" ||
        installer_fail "the installer does not come to the page \"Location of QOR\" with $games"
    xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 20 "$spaced\\"
    wait_for_line "$caption" "  $spaced\\" ||
        installer_fail "the field of \"Location of QOR\" does not keep '$spaced\\' as typed: $(window_texts "$caption")"
    # Tab: the keyboard focus goes on to the Browse button.
    xdotool key --clearmodifiers Tab
    local entry put expected
    for entry in "$games\\|$games" "$spaced\\|$spaced" "C:\\|C:\\"; do
        IFS='|' read -r put expected <<<"$entry"
        fill_in_field "$caption" "$put"
        wait_for_line "$caption" "  $expected" ||
            installer_fail "'$put' put into the field as Browse puts it shows as '$(window_texts "$caption" | grep -E '^  [A-Z]:' || true)', not '$expected'"
    done
    wineserver -k 2>/dev/null || true
    echo "windows-installer-check: the page \"Location of QOR\" takes the trailing backslash off the folder that Browse puts in, but for C:\\, and keeps one typed"
)

# The uninstaller with its pages, Enter through them: its last page says that
# the missions were kept and where they went, the folder of QOR when one was
# given, Public Documents when not, and the vaskel.m there is still there.
check_uninstaller_pages() (
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
    new_prefix wine-uninstall 96
    install_mode=CurrentUser
    use_install_mode "$install_mode"
    local games='C:\Games\QOR' documents='C:\users\Public\Documents'
    mkdir -p "$(unix_path "$games")" "$(unix_path "$documents")"
    printf 'qor.exe\r\n' >"$(unix_path "$games")/QOR.BAT"
    local entry option folder place
    for entry in "/QOR=\"$games\"|$games|the folder of QOR, $games" \
        "/QOR=|$documents|the shared documents folder, $documents"; do
        IFS='|' read -r option folder place <<<"$entry"
        printf 'a mission\r\n' >"$(unix_path "$folder")/vaskel.m"
        install_silently "$option"
        local caption="QOR Random Mission Generator $release Uninstall" window
        wine "$install_folder\\uninstall.exe" </dev/null >/dev/null 2>&1 &
        window=$(visible_window "^$caption") || installer_fail "the uninstaller shows no window"
        # The confirm page's Uninstall; the finish page follows once it is done.
        xdotool windowfocus --sync "$window" key --clearmodifiers Return
        local said=no
        for _ in $(seq 100); do
            window_texts "$caption" | grep -qF "Your missions (vaskel.m) were kept where they were written, in $place." &&
                { said=yes; break; }
            sleep 0.3
        done
        [ "$said" = yes ] || installer_fail "the uninstaller's last page does not say that the missions were kept in $place: $(window_texts "$caption")"
        window=$(visible_window "^$caption") || installer_fail "the uninstaller's last page is gone"
        xdotool windowfocus --sync "$window" key --clearmodifiers Return
        wineserver -w
        [ "$(cat "$(unix_path "$folder")/vaskel.m")" = $'a mission\r' ] ||
            installer_fail "the uninstaller removed or changed $folder\\vaskel.m"
        [ ! -e "$(unix_path "$install_folder")" ] || installer_fail "the uninstaller leaves $(ls "$(unix_path "$install_folder")")"
    done
    echo "windows-installer-check: the uninstaller's last page says that the missions were kept, in the folder of QOR or in Public Documents, and they are"
)

# Installs silently in each mode and expects the programs, the Start-menu
# entry and the Apps entry (with its size and read-me) in that mode's places
# and none in the other's; the window started from the entry writes its
# mission; the uninstall removes all of it and keeps the mission.
check_install_modes() (
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
    new_prefix wine-modes 96
    local games='C:\Games\QOR' option
    mkdir -p "$(unix_path "$games")"
    printf 'qor.exe\r\n' >"$(unix_path "$games")/QOR.BAT"
    for option in "" /CurrentUser /AllUsers; do
        install_mode=${option#/}
        use_install_mode "${install_mode:-CurrentUser}"
        local batch="$workdir/install.bat"
        printf '"%s" /S %s /QOR="%s"\r\n' "$(winepath -w "$installer")" "$option" "$games" >"$batch"
        wine cmd /c "$(winepath -w "$batch")" </dev/null >/dev/null 2>&1
        wineserver -w
        local programs
        programs=$(unix_path "$install_folder")
        [ -f "$programs/qor-mission-generator.exe" ] && [ -f "$programs/qor-mission.exe" ] ||
            installer_fail "/S $option installs no programs in $install_folder"
        [ -f "$WINEPREFIX/drive_c/$start_menu_entry" ] ||
            installer_fail "/S $option makes no Start-menu entry at $start_menu_entry"
        [ "$(uninstall_value InstallLocation)" = "$install_folder" ] ||
            installer_fail "/S $option leaves no Apps entry in $uninstall_key"
        ! wine reg query "$other_key" >/dev/null 2>&1 ||
            installer_fail "/S $option writes $other_key too"
        [ "$(uninstall_value Readme)" = "$install_folder\\${texts[1]}" ] ||
            installer_fail "the Apps entry names no read-me: '$(uninstall_value Readme)'"
        local size
        size=$(wine reg query "$uninstall_key" /v EstimatedSize 2>/dev/null | tr -d '\r' |
            awk '$1 == "EstimatedSize" { print $3 }')
        size=$((${size:-0}))
        local bytes
        bytes=$(cat "$programs"/* | wc -c)
        ((size > 0 && size * 1024 + 64 * 1024 > bytes && size * 1024 < bytes + 64 * 1024)) ||
            installer_fail "the Apps entry's EstimatedSize is '$size' KiB for $bytes bytes"
        check_uninstaller_version "$programs"
        generate_from_start_menu "$games"
        wine "$install_folder\\uninstall.exe" /S </dev/null >/dev/null 2>&1
        wineserver -w
        [ ! -e "$programs" ] || installer_fail "the uninstall of /S $option leaves $(ls "$programs")"
        [ ! -e "$WINEPREFIX/drive_c/$start_menu_entry" ] ||
            installer_fail "the uninstall of /S $option leaves the Start-menu entry"
        ! wine reg query "$uninstall_key" >/dev/null 2>&1 ||
            installer_fail "the uninstall of /S $option leaves $uninstall_key"
        [ -s "$(unix_path "$games")/vaskel.m" ] || installer_fail "the uninstall removed $games\\vaskel.m"
        echo "windows-installer-check: /S $option installs into $install_folder with its Apps entry in ${uninstall_key%%\\*}, and uninstalls"
    done
)
