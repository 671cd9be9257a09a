#!/bin/sh
# Renders the application icon's PNGs from qor.svg (needs librsvg2-bin).
set -e
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" qor.svg -o "qor-$size.png"
done
