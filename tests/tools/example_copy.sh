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

# Work saved in the copy stays: the copy is made only when there is none.
echo changed >"$copy"
mapfile -t args < <(cd "$root/resources" && kavo_example_args example.FBL 2>/dev/null)
[ "${args[0]}" = "$copy" ] || fail "a relative path to the example is not copied"
[ "$(cat "$copy")" = changed ] || fail "the saved copy was overwritten"
rm "$copy"
mapfile -t args < <(kavo_example_args "$root/resources/example.FBL" 2>/dev/null)
cmp -s "$copy" "$root/resources/example.FBL" || fail "a deleted copy is not made again"
