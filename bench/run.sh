#!/usr/bin/env bash
# Builds and runs the optimizer benchmark: every job at 10 and 100 generations
# (the extra-large one at 10), then the large job side by side with the plain
# reference implementation.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../tools/setup.sh"
kavo_install_packages
kavo_build >/dev/null
bench="$KAVO_BUILD/bin/kavo_bench"
jobs=()
for job in "$here"/jobs/*.FBL; do
    [[ "$job" == */xlarge-* ]] || jobs+=("$job")
done
"$bench" --generations "${GENERATIONS:-10,100}" "${jobs[@]}" "$here"/public/*.FBL
"$bench" --generations 10 "$here"/jobs/xlarge-*.FBL
echo
echo "Plain reference implementation, one thread:"
"$bench" --naive "$here/jobs/large-150.FBL"
echo "This optimizer, one thread:"
"$bench" --threads 1 "$here/jobs/large-150.FBL"
