#!/usr/bin/env bash
# Renders the program's icon, src/app/resources/huewright.xpm (32 x 32 pixel art, the one
# source of the design), as the PNGs that HiDPI desktops pick from:
# src/app/resources/icons/huewright-{32,48,64,128,256}.png.
#
# Run it from anywhere after editing the XPM, then commit the PNGs with it:
#     tools/render-icons.sh
# Needs ImageMagick's convert (Debian package imagemagick).
#
# Whole multiples of 32 are scaled nearest-neighbour, so every pixel of the art becomes
# a crisp square. 48 is one and a half times 32, where nearest-neighbour would make
# uneven pixels; it is scaled three times up and then halved by averaging, which softens
# only the seams between pixels. Dates and other metadata are left out so that running
# the script again on the same XPM writes the same files.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source_xpm=$root/src/app/resources/huewright.xpm
out=$root/src/app/resources/icons
mkdir -p "$out"

write_png() {  # write_png SIZE convert-operations...
    local size=$1
    shift
    convert "$source_xpm" "$@" -strip -define png:exclude-chunks=date,time \
        "PNG32:$out/huewright-$size.png"
}

for size in 32 64 128 256; do
    write_png "$size" -filter point -resize "${size}x${size}"
done
write_png 48 -filter point -resize 96x96 -filter box -resize 48x48

for size in 32 48 64 128 256; do
    actual=$(identify -format '%wx%h' "$out/huewright-$size.png")
    [[ $actual == "${size}x${size}" ]] || { echo "error: huewright-$size.png is $actual" >&2; exit 1; }
done
echo "Wrote $out/huewright-{32,48,64,128,256}.png"
