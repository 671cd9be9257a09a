#!/usr/bin/env bash
# scripts/install-deps.sh, with stand-ins for dpkg-query, apt-get and id: it
# says in two lines what it installs and that it is done, apt's and dpkg's
# progress goes to the log alone, and a failure names the log.
#   install_deps_test.sh SCRIPT
set -uo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/tree/scripts" "$folder/bin"
cp "$1" "$folder/tree/scripts/install-deps.sh"
log="$folder/tree/build/install-deps.log"

# Nothing is installed; the user is root; apt-get talks as apt and dpkg do,
# and fails when QOR_APT_FAILS is set.
printf '#!/bin/sh\nexit 1\n' >"$folder/bin/dpkg-query"
printf '#!/bin/sh\necho 0\n' >"$folder/bin/id"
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
((failures == 0))
