#!/usr/bin/env bash
# Builds and runs the optimizer benchmark: every job at 10 and 100 generations
# (the extra-large one at 10), the deep search, the fifty public instances, then
# the large job side by side with the plain reference implementation.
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
echo "The deep search:"
"$bench" --search deep --generations 10 "${jobs[@]}" "$here"/public/*.FBL
echo
echo "Fifty public instances, standard and deep search, 10 generations:"
for search in standard deep; do
  "$bench" --search "$search" --generations 10 "$here"/public/bpp100/*.FBL |
    awk -v s="$search" 'NR > 1 { n += $7; if ($4 > t) t = $4 } END { printf "%s: %d sheets, slowest %.2f s\n", s, n, t }'
done
echo
echo "Plain reference implementation, one thread:"
"$bench" --naive "$here/jobs/large-150.FBL"
echo "This optimizer, one thread:"
"$bench" --threads 1 "$here/jobs/large-150.FBL"
