#!/usr/bin/env bash
# Renders the desktop icon (packaging/linux/icons/courseware.svg, the
# window icon's plectrum on a transparent ground) to the PNG sizes of the
# hicolor theme. Only needed when the icon changes: the PNGs are committed.
# Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../packaging/linux/icons"
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert courseware.svg -w "$size" -h "$size" -o "courseware-$size.png"
done
