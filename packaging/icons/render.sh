#!/usr/bin/env bash
# Renders the hand-drawn SVG icons into the PNG sizes of the hicolor theme. The PNGs are kept in
# the tree, so building and packaging need no SVG renderer; run this after changing an SVG
# (needs rsvg-convert, Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for svg in scalable/*.svg; do
  name=$(basename "$svg" .svg)
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "${size}x${size}/$name.png"
  done
done
