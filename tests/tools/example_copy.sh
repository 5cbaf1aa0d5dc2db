#!/usr/bin/env bash
# run.sh opens the example job from a fresh copy in the user's data folder:
# the calculation saves at once, and must never write into the checkout.
set -euo pipefail
root="$1"
source "$root/tools/setup.sh"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data"
fail() { echo "FAIL: $*"; exit 1; }

mapfile -t args < <(kavo_example_args "$root/resources/example.FBL" other.FBL 2>/dev/null)
copy="$home/data/KAVOCut/example.FBL"
[ "${args[0]}" = "$copy" ] || fail "the example is opened as ${args[0]}"
[ "${args[1]}" = "other.FBL" ] || fail "other arguments change: ${args[1]}"
cmp -s "$copy" "$root/resources/example.FBL" || fail "the copy differs from the example"

# A copy changed by a calculation is replaced by the example at the next start.
echo changed >"$copy"
mapfile -t args < <(cd "$root/resources" && kavo_example_args example.FBL 2>/dev/null)
[ "${args[0]}" = "$copy" ] || fail "a relative path to the example is not copied"
cmp -s "$copy" "$root/resources/example.FBL" || fail "the copy is not fresh"
