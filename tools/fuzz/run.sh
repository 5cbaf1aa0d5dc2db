#!/usr/bin/env bash
# Feeds thousands of malformed project files to `kavo summary` and to the main
# window's open path, and sums up crashes, slow files, memory and unclear
# messages. BUILD is a build folder configured with -DKAVO_FUZZ_TOOLS=ON, for
# example with the sanitizers:
#   cmake -S . -B build-asan -G Ninja -DKAVO_FUZZ_TOOLS=ON -DBUILD_TESTING=OFF \
#     -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
#     -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
#   cmake --build build-asan --target kavo open_files kavo_database
#   tools/fuzz/run.sh build-asan 10000
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
count="${2:-10000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds"
# Seeds with plans: the example and the benchmark jobs, calculated once.
n=0
for job in "$root/resources/example.FBL" "$root"/bench/jobs/*.FBL "$root"/bench/public/roadef-A3.FBL; do
    n=$((n + 1))
    "$build/bin/kavo" optimize "$job" -o "$work/seeds/$n.FBL" --generations 1 --seed 1 >/dev/null
done
cp "$root/tests/data/golden.FBL" "$work/seeds/"
/usr/bin/python3 "$root/tools/fuzz/mutate.py" "$work/cases" "$count" "$work"/seeds/*.FBL
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
/usr/bin/python3 "$root/tools/fuzz/check.py" "$build/bin" "$work/cases"
