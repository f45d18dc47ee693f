#!/usr/bin/env bash
# The SHX fonts shipped in resources/fonts are what velmo_make_shx compiles
# from Debian's Hershey font data: compiles them afresh into a private
# folder and compares byte for byte.
#   check-shx-fonts.sh <velmo_make_shx> <source tree>
set -euo pipefail
tool="$1"
src="$2"
hershey=/usr/share/hershey-fonts
if [[ ! -d "$hershey" ]]; then
  echo "missing $hershey (package hershey-fonts-data; scripts/install-deps.sh installs it)" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$tool" "$hershey" "$out"
status=0
for f in "$out"/*.shx; do
  name=$(basename "$f")
  if ! cmp -s "$f" "$src/resources/fonts/$name"; then
    echo "resources/fonts/$name differs from a fresh compilation" >&2
    status=1
  fi
done
for f in "$src"/resources/fonts/*.shx; do
  [[ -e "$out/$(basename "$f")" ]] || { echo "resources/fonts/$(basename "$f") is not made by the tool" >&2; status=1; }
done
exit $status
