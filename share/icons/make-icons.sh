#!/usr/bin/env bash
# Redraws the menu icons biorhythm-NN.png from a real chart: the chart of
# 15 March 1987 for a birth on 15 September 1973, shown at 4:3 as in the
# window, a square of its curves cut out, the lines thickened so that they
# survive the shrinking, and scaled to each size. Needs ImageMagick; run it
# by hand after the chart's look changes, and commit the pictures.
#   share/icons/make-icons.sh build/biorhythm-shot
set -euo pipefail
shot=${1:?usage: make-icons.sh PATH/TO/biorhythm-shot}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$shot" --today 03-15-1987 --out "$work/chart.png" 9-15-73
convert "$work/chart.png" -filter point -resize '640x480!' -crop 300x300+170+80 +repage "$work/square.png"
for size in 16 24 32 48 64 128 256; do
  # About one pixel of line at each size.
  radius=$(awk -v size="$size" 'BEGIN { printf "%.1f", 300 / size * 1.1 }')
  convert "$work/square.png" -morphology Dilate "Disk:$radius" -filter box -resize "${size}x${size}" \
    -strip -define png:color-type=2 "$here/biorhythm-$size.png"
done
# The web page's icon: the 256 px picture again, its few colours as a
# palette, about half the bytes to download. Needs Python's Pillow.
python3 - "$here/biorhythm-256.png" "$here/biorhythm-256-palette.png" <<'PYTHON'
import sys
from PIL import Image

picture = Image.open(sys.argv[1]).convert("RGB")
colours = sorted(colour for _, colour in picture.getcolors(256))
index_of = {colour: index for index, colour in enumerate(colours)}
palette_picture = Image.new("P", picture.size)
palette_picture.putpalette([level for colour in colours for level in colour])
palette_picture.putdata([index_of[colour] for colour in picture.getdata()])
palette_picture.save(sys.argv[2], optimize=True)
if list(Image.open(sys.argv[2]).convert("RGB").getdata()) != list(picture.getdata()):
    sys.exit("make-icons.sh: the palette icon differs from biorhythm-256.png")
PYTHON
