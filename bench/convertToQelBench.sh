#!/bin/bash
# Times convertToQel in every mode on flat-colour shapes and on a noisy
# gradient of growing size, and prints seconds, peak memory, the object's
# bytes and the bytes of the same picture as PNG.
#   bench/convertToQelBench.sh BUILD_DIR [SIZE ...]   (default sizes 64 128 256 512 1024)
# BUILD_DIR is an optimised build with the benchmarks (bench/makeBenchImage).
set -euo pipefail
build=${1:?call: convertToQelBench.sh BUILD_DIR [SIZE ...]}
shift
sizes=${*:-64 128 256 512 1024}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-9s %-6s %-5s %9s %10s %12s %10s\n' picture size mode seconds "peak MB" "object B" "PNG B"
for kind in shapes gradient; do
  for size in $sizes; do
    png=$work/$kind$size.png
    "$build/bench/makeBenchImage" "$kind" "$size" "$size" "$png"
    for mode in s c r; do
      out=$work/$kind$size-$mode.qel
      /usr/bin/time -f '%e %M' -o "$work/time" "$build/convertToQel" "-mode=$mode" "$png" "$out" \
          >/dev/null 2>&1 || true
      read -r seconds kilobytes < <(tail -n 1 "$work/time")
      bytes=$( [ -f "$out" ] && stat -c %s "$out" || echo "(none)" )
      printf '%-9s %-6s %-5s %9s %10s %12s %10s\n' "$kind" "$size" "$mode" "$seconds" \
          "$((kilobytes / 1024))" "$bytes" "$(stat -c %s "$png")"
    done
  done
done
