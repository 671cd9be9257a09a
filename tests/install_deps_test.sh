#!/usr/bin/env bash
# scripts/install-deps.sh, with stand-ins for dpkg-query, apt-get, id and
# sudo: it says in two lines what it installs and that it is done, the first
# before sudo asks for a password, apt's and dpkg's progress goes to the log
# alone, each installation adds to the log, and a failure names the log.
#   install_deps_test.sh SCRIPT
set -uo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/tree/scripts" "$folder/bin"
cp "$1" "$folder/tree/scripts/install-deps.sh"
log="$folder/tree/build/install-deps.log"

# Nothing is installed; the user is root unless QOR_USER_ID says otherwise;
# sudo asks for a password as it does; apt-get talks as apt and dpkg do, and
# fails when QOR_APT_FAILS is set.
printf '#!/bin/sh\nexit 1\n' >"$folder/bin/dpkg-query"
printf '#!/bin/sh\necho "${QOR_USER_ID:-0}"\n' >"$folder/bin/id"
cat >"$folder/bin/sudo" <<'FAKE'
#!/bin/sh
if [ "$1" = -v ]; then echo "[sudo] password for ann:"; exit 0; fi
exec "$@"
FAKE
cat >"$folder/bin/apt-get" <<'FAKE'
#!/bin/sh
for n in $(seq 500); do echo "Unpacking package-$n (1.0) ..."; done
echo "E: Unable to locate package $*" >&2
[ -z "${QOR_APT_FAILS:-}" ]
FAKE
chmod +x "$folder/bin/"*

failures=0
fail() {
    echo "install_deps_test: $*"
    failures=$((failures + 1))
}

out=$(PATH="$folder/bin:$PATH" bash "$folder/tree/scripts/install-deps.sh" extra-package 2>&1)
status=$?
[ "$status" = 0 ] || fail "a good installation exits $status"
[ "$(wc -l <<<"$out")" -le 2 ] || fail "a good installation prints $(wc -l <<<"$out") lines:"$'\n'"$out"
grep -q 'extra-package' <<<"$out" || fail "a good installation does not say what it installs: $out"
[ "$(grep -c '^Unpacking' "$log" 2>/dev/null)" = 1000 ] || fail "$log does not hold apt's words"

out=$(QOR_APT_FAILS=1 PATH="$folder/bin:$PATH" bash "$folder/tree/scripts/install-deps.sh" 2>&1)
status=$?
[ "$status" != 0 ] || fail "a failed installation exits 0"
grep -qF "$log" <<<"$out" || fail "a failed installation does not name its log: $out"
grep -q '^Unpacking package-1 ' <<<"$out" && fail "a failed installation shows apt's progress: $out"
[ "$(grep -c '^Unpacking' "$log" 2>/dev/null)" = 1500 ] || fail "the second installation did not add to $log"
[ "$(grep -c '^== Installing' "$log" 2>/dev/null)" = 2 ] || fail "$log does not name each installation's packages"

out=$(QOR_USER_ID=1000 PATH="$folder/bin:$PATH" bash "$folder/tree/scripts/install-deps.sh" 2>&1)
[ "$(head -n 1 <<<"$out" | cut -c 1-10)" = Installing ] ||
    fail "a user's installation does not say what it installs before sudo asks:"$'\n'"$out"
grep -q '^\[sudo\] password' <<<"$out" || fail "a user's installation does not ask sudo: $out"
((failures == 0))
