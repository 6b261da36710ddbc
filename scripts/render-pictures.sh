#!/usr/bin/env bash
# Renders the window pictures in src/forms/pictures/ from their SVG sources to PNG at
# 1x and 2x. Only needed when a picture changes: the PNGs are committed.
# Needs rsvg-convert (librsvg2-bin) and the Liberation fonts.
set -euo pipefail
cd "$(dirname "$0")/../src/forms/pictures"
for svg in *.svg; do
  name=${svg%.svg}
  rsvg-convert "$svg" -z 1 -o "$name.png"
  rsvg-convert "$svg" -z 2 -o "$name@2x.png"
done
