#!/usr/bin/env bash
# Sources the generated completion script and checks what it offers, as bash
# would ask it while a user types. Whatever the script writes to standard
# error would show up in the user's terminal, so any of it fails the test.
set -uo pipefail
script=$1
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

mkdir "$folder/files" && cd "$folder/files" && touch mission-a.m mission-b.m other.svg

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

if ((failures > 0)); then
    echo "$failures completion checks failed"
    exit 1
fi
echo "all completion checks passed"
