#!/usr/bin/env bash
# Sources the generated completion script and checks what it offers, as bash
# would ask it while a user types. Whatever the script writes to standard
# error would show up in the user's terminal, so any of it fails the test.
# Then types command lines into an interactive bash, Tab and all, and checks
# that the completed command, given PROGRAM, flies what was completed.
# Usage: bash_completion_test.sh SCRIPT PROGRAM
set -uo pipefail
script=$1
program=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
errors=$folder/stderr
source "$script" 2>"$errors" || { echo "cannot source $script"; exit 1; }

failures=0

# Counts a failure when the script has written to standard error.
expect_no_errors() {
    if [[ -s $errors ]]; then
        echo "$1 wrote to standard error:"
        cat "$errors"
        failures=$((failures + 1))
    fi
}
expect_no_errors "sourcing $script"

# offers EXPECTED WORD...: completes the last word of the command line.
offers() {
    local expected=$1
    shift
    COMP_WORDS=(qor-mission "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _qor_mission 2>"$errors"
    expect_no_errors "completing after '$*'"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort)
    if [[ $got != "$expected" ]]; then
        echo "after '$*': expected"
        echo "$expected"
        echo "got"
        echo "$got"
        failures=$((failures + 1))
    fi
}

mkdir "$folder/files" && cd "$folder/files" && touch mission-a.m mission-b.m other.svg &&
    mkdir "QOR folder" QOR-2 &&
    touch "QOR folder/QOR.BAT"

offers $'Su-27\\ Flanker\nSu-35\\ Super\\ Flanker' --aircraft Su
offers $'Su-27\\ Flanker\nSu-35\\ Super\\ Flanker' --aircraft = Su
offers 'F/A-18C\ Hornet' --aircraft F/
offers 'Su-35\ Super\ Flanker' --aircraft 'Su-35\ S'
offers '--skill' --sk
offers $'--seed\n--skill\n--summary' --s
offers $'0\n1\n2\n3\n4' --skill ''
offers $'Baltics' --theatre B
offers $'Clear\nCloudy' --weather Cl
offers $'mission-a.m\nmission-b.m' --output mission
offers 'other.svg' --seed 7 --map o
offers 'mission-a.m' --check mission-a
offers '' --seed 1
offers '--wingman' --skill 2 --wi
offers '-h' -h
offers '--find-qor' --f
offers '--install-menu-entry' --in
offers '--remove-menu-entry' --r
offers $'QOR folder\nQOR-2' --install-menu-entry Q
offers 'QOR folder' --install-menu-entry = 'QOR\ '
offers 'QOR folder/QOR.BAT' --output 'QOR\ folder/'
# Inside an opening quote bash puts the word after the quote and closes it.
offers $'Su-27 Flanker\nSu-35 Super Flanker' --aircraft '"Su'
offers 'Su-27 Flanker' --aircraft '"Su-27'
offers 'Su-27 Flanker' --aircraft = '"Su-27'
offers 'Su-35 Super Flanker' --aircraft '"Su-35 S'
offers 'Rafale C' --aircraft "'Rafale"
offers 'Rafale C' --aircraft = "'Raf"
offers 'Vladivostok' --theatre '"V'
offers $'0\n1\n2\n3\n4' --skill '"'
offers '' --aircraft '"su'

# typed FILE LINE: types LINE, in which a tab completes, into an interactive
# bash that has the completion loaded and PROGRAM as qor-mission, in the
# folder of FILE, and shows FILE's player model and map and what the command said.
typed() {
    local session=$folder/session
    rm -rf "$session" && mkdir -p "$session/bin"
    ln -s "$program" "$session/bin/qor-mission"
    printf 'source %q\n%s --output %q >%q 2>&1\nexit\n' \
        "$script" "$2" "$1" "$session/said" |
        (cd "$session" && HOME=$session HISTFILE= INPUTRC=/dev/null PATH=$session/bin:$PATH \
            timeout 30 script -qec 'bash --norc --noprofile -i' /dev/null >/dev/null 2>&1)
    local player map
    player=$(sed -n 's/^ *type //p' "$session/$1" 2>/dev/null | head -n 1)
    map=$(sed -n 's/^map //p' "$session/$1" 2>/dev/null)
    echo "${player%$'\r'} ${map%$'\r'}"
    cat "$session/said" 2>/dev/null
}

# flies FILE LINE MODEL MAP: the typed line writes FILE with the player in
# MODEL over MAP, and no warning.
flies() {
    local got
    got=$(typed "$1" "$2")
    local expected="$3 $4"$'\n'"Wrote $1: 116 lines, seed 7"
    if [[ $got != "$expected" ]]; then
        echo "typing '$2' into bash: expected"
        echo "$expected"
        echo "got"
        echo "$got"
        failures=$((failures + 1))
    fi
}

flies double.m $'qor-mission --seed 7 --aircraft "Su-27\t' SU27.PT EGY.T2
flies single.m $'qor-mission --seed 7 --aircraft \'Rafale\t' RAFALE.PT EGY.T2
flies equals.m $'qor-mission --seed 7 --aircraft="X-31\t' F31.PT EGY.T2
flies plain.m $'qor-mission --seed 7 --aircraft Su-27\t' SU27.PT EGY.T2
flies theatre.m $'qor-mission --seed 7 --aircraft "F-14\t--theatre "Vla\t' F14.PT VLA.T2

if ((failures > 0)); then
    echo "$failures completion checks failed"
    exit 1
fi
echo "all completion checks passed"
