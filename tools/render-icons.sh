#!/usr/bin/env bash
# Renders the program's icon as the PNGs that desktops pick from, in
# src/app/resources/icons/huewright-SIZE.png:
#   - 16, 22 and 24 pixels, for menus, panels and small lists, each drawn for its size
#     in tools/icons/huewright-SIZE.xpm and written out pixel for pixel;
#   - 32 to 256 pixels, for everything larger and for HiDPI desktops, from
#     src/app/resources/huewright.xpm, the 32 x 32 pixel art that the program carries.
# All four drawings use the same sixteen colours.
# And as the Windows icon src/app/resources/icons/huewright.ico: the 32 x 32 art itself in
# its sixteen colours first, then the PNGs, the 256 one stored as PNG inside the icon as
# Windows Vista and later read it.
#
# Run it from anywhere after editing an XPM, then commit the PNGs with it:
#     tools/render-icons.sh
# Needs ImageMagick's convert (Debian package imagemagick) and icotool (icoutils).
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

for size in 16 22 24; do
    convert "$root/tools/icons/huewright-$size.xpm" -strip -define png:exclude-chunks=date,time \
        "PNG32:$out/huewright-$size.png"
done
for size in 32 64 128 256; do
    write_png "$size" -filter point -resize "${size}x${size}"
done
write_png 48 -filter point -resize 96x96 -filter box -resize 48x48

for size in 16 22 24 32 48 64 128 256; do
    actual=$(identify -format '%wx%h' "$out/huewright-$size.png")
    [[ $actual == "${size}x${size}" ]] || { echo "error: huewright-$size.png is $actual" >&2; exit 1; }
done
palette=$(mktemp --suffix=.png)
trap 'rm -f "$palette"' EXIT
convert "$source_xpm" -strip -define png:exclude-chunks=date,time "PNG8:$palette"
icotool -c -o "$out/huewright.ico" -b 4 "$palette" -b 32 "$out"/huewright-{16,24,32,48,64,128}.png \
    -r "$out/huewright-256.png"
echo "Wrote $out/huewright-{16,22,24,32,48,64,128,256}.png and $out/huewright.ico"
