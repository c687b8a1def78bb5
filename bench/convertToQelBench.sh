#!/bin/bash
# Times convertToQel in every mode, and vtracer beside it, on pictures made by
# bench/makeBenchImage at growing sizes, and prints per picture and size the
# seconds, peak memory, the output's bytes and a short checksum of it; then
# the ratios -mode=c / vtracer and -mode=r / -mode=c, and how time and memory
# grow from the smallest size to the largest.
#   bench/convertToQelBench.sh BUILD_DIR [SIZE ...]   (default sizes 64 128 256 512 1024)
# BUILD_DIR is an optimised build with the benchmarks (convertToQel and
# bench/makeBenchImage). The pictures are square, SIZE pixels wide; their PNGs
# have no background colour chunk, as most files come, except "drawing-bkgd"
# (the drawing with a white bKGD chunk, as ImageMagick writes by default).
# Settings by environment:
#   PICTURES  pictures to time (default "shapes gradient photo drawing drawing-bkgd")
#   MODES     what to run on each (default "s c r vtracer"): convertToQel -mode=s, c
#             or r, and vtracer
#   LIMIT     seconds before a run is stopped and shown as "timeout" (default 1200);
#             the larger sizes of that picture and mode are then skipped
#   MAKE_IMAGE  the picture maker (default BUILD_DIR/bench/makeBenchImage), to
#             time an older build on pictures that its own maker does not know
#   KEEP      a folder that keeps the PNGs and outputs, to compare them later
#   VTRACER   the folder whose node_modules holds vtracer (default: Node's own
#             search from the current folder). Install it anywhere outside the
#             repository with
#               mkdir -p DIR && cd DIR && npm install @neplex/vectorizer@0.1.0
#             and call with VTRACER=DIR. It traces with its "poster" preset and
#             is left out, with a note, when Node or the package is missing.
# For example: MODES="c vtracer" PICTURES=shapes bench/convertToQelBench.sh build-rel 1024 4096
set -euo pipefail
build=${1:?call: convertToQelBench.sh BUILD_DIR [SIZE ...]}
shift
sizes=${*:-64 128 256 512 1024}
pictures=${PICTURES:-shapes gradient photo drawing drawing-bkgd}
modes=${MODES:-s c r vtracer}
limit=${LIMIT:-1200}
maker=${MAKE_IMAGE:-$build/bench/makeBenchImage}
vtracer=${VTRACER:-$PWD}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keep=${KEEP:-$work}
mkdir -p "$keep"

# Reads a PNG and writes vtracer's SVG of it: node -e SCRIPT VTRACER PNG SVG.
trace='const [folder, input, output] = process.argv.slice(1);
const fs = require("fs");
const vectorizer = require(require.resolve("@neplex/vectorizer", { paths: [folder] }));
fs.writeFileSync(output, vectorizer.vectorizeSync(fs.readFileSync(input), vectorizer.Preset.Poster));'
version='console.log(require(require.resolve("@neplex/vectorizer/package.json",
{ paths: [process.argv[1]] })).version)'

if [[ " $modes " == *" vtracer "* ]]; then
  if traced=$(node -e "$version" "$vtracer" 2>/dev/null); then
    echo "vtracer: @neplex/vectorizer $traced, poster preset"
  else
    echo "vtracer: not found from $vtracer (see the header of $0); left out"
    modes=${modes//vtracer/}
  fi
fi

# The results by "picture size mode": seconds (or timeout, failed, skipped) and KB.
declare -A seconds kilobytes

# Runs one conversion under the time limit: run MODE PNG OUTPUT.
run() {
  local command
  if [ "$1" = vtracer ]; then
    command=(node -e "$trace" "$vtracer" "$2" "$3")
  else
    command=("$build/convertToQel" "-mode=$1" "$2" "$3")
  fi
  local status=0
  /usr/bin/time -f '%e %M' -o "$work/time" timeout "$limit" "${command[@]}" \
      >"$work/log" 2>&1 || status=$?
  read -r elapsed peak < <(tail -n 1 "$work/time")
  if [ "$status" = 124 ]; then
    elapsed=timeout
  elif [ "$status" != 0 ]; then
    elapsed="failed($status)"
  fi
}

# The picture's PNG: picture PICTURE SIZE FILE.
picture() {
  case $1 in
    *-bkgd) "$maker" -background "${1%-bkgd}" "$2" "$2" "$3" ;;
    *) "$maker" "$1" "$2" "$2" "$3" ;;
  esac
}

row() { printf '%-13s %5s %-7s %9s %8s %6s %11s %-8s %10s\n' "$@"; }
row picture size mode seconds "peak MB" "B/px" "output B" md5 "PNG B"
for kind in $pictures; do
  for size in $sizes; do
    png=$keep/$kind$size.png
    picture "$kind" "$size" "$png"
    for mode in $modes; do
      out=$keep/$kind$size-$mode.$([ "$mode" = vtracer ] && echo svg || echo qel)
      rm -f "$out"
      key="$kind $size $mode"
      if [[ ${seconds["$kind skip $mode"]:-} ]]; then
        elapsed=skipped peak=-
      else
        run "$mode" "$png" "$out"
        [ "$elapsed" = timeout ] && seconds["$kind skip $mode"]=1
      fi
      seconds[$key]=$elapsed
      kilobytes[$key]=$peak
      bytes="(none)" sum=-
      if [ -f "$out" ]; then
        bytes=$(stat -c %s "$out")
        sum=$(md5sum "$out" | cut -c 1-8)
      fi
      megabytes=- perpixel=-
      if [[ $peak =~ ^[0-9]+$ ]]; then
        megabytes=$((peak / 1024)) perpixel=$((peak * 1024 / (size * size)))
      fi
      row "$kind" "$size" "$mode" "$elapsed" "$megabytes" "$perpixel" "$bytes" \
          "$sum" "$(stat -c %s "$png")"
    done
  done
done

# Prints A / B of two figures, or "-" when either is not a number of seconds.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    if (a !~ /^[0-9.]+$/ || b !~ /^[0-9.]+$/) { print "-"; exit }
    if (b == 0) b = 0.01
    printf "%.1fx\n", a / b }'
}

# The time ratio with the memory ratio; the peak of a run stopped at the time
# limit is only a lower bound.
both() {
  local bound=
  [ "${seconds[$1]:-}" = timeout ] && bound=">="
  [ "${seconds[$2]:-}" = timeout ] && bound="<="
  local memory
  memory=$(ratio "${kilobytes[$1]:-}" "${kilobytes[$2]:-}")
  [ "$memory" = - ] && bound=
  echo "$(ratio "${seconds[$1]:-}" "${seconds[$2]:-}") time, $bound$memory memory"
}

ratios=
for kind in $pictures; do
  for size in $sizes; do
    line=
    if [[ " $modes " == *" c "* && " $modes " == *" vtracer "* ]]; then
      line+="  c/vtracer $(both "$kind $size c" "$kind $size vtracer")"
    fi
    if [[ " $modes " == *" r "* && " $modes " == *" c "* ]]; then
      line+="  r/c $(both "$kind $size r" "$kind $size c")"
    fi
    if [ -n "$line" ]; then
      ratios+=$(printf '%-13s %5s%s' "$kind" "$size" "$line")$'\n'
    fi
  done
done
if [ -n "$ratios" ]; then
  printf '\nratios\n%s' "$ratios"
fi

# The exponent e of time growing as pixels^e between two sizes: exponent A B SMALL LARGE.
exponent() {
  awk -v a="$1" -v b="$2" -v small="$3" -v large="$4" 'BEGIN {
    if (a !~ /^[0-9.]+$/ || b !~ /^[0-9.]+$/ || a == 0 || b == 0) { print "-"; exit }
    printf "%.2f\n", log(a / b) / log(large * large / (small * small)) }'
}

read -r smallest largest < <(tr ' ' '\n' <<<"$sizes" | grep . | sort -n | sed -n '1p;$p' | xargs)
if [ "${largest:-$smallest}" != "$smallest" ]; then
  echo
  echo "growth from $smallest to $largest ($(awk -v s="$smallest" -v l="$largest" \
      'BEGIN { printf "%g", l * l / (s * s) }')x the pixels)"
  for kind in $pictures; do
    for mode in $modes; do
      large="$kind $largest $mode" small="$kind $smallest $mode"
      printf '%-13s %-7s %s, time as pixels^%s\n' "$kind" "$mode" "$(both "$large" "$small")" \
          "$(exponent "${seconds[$large]:-}" "${seconds[$small]:-}" "$smallest" "$largest")"
    done
  done
fi
