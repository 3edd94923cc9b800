#!/usr/bin/env bash
# Renders one piece of artwork from its SVG source.
#   render.sh bmp4  SOURCE.svg OUT.bmp   16 colours, mapped onto the standard palette without dithering
#   render.sh bmp24 SOURCE.svg OUT.bmp   24 bits a pixel
#   render.sh cur   SOURCE.svg OUT.cur X Y   a cursor with its hot spot at (X, Y)
set -euo pipefail
kind=$1 source=$2 output=$3
here=$(cd "$(dirname "$0")" && pwd)
raster=$output.png
rsvg-convert "$source" -o "$raster"
case $kind in
  bmp4) pngtopnm -mix "$raster" | pnmremap -quiet -mapfile="$here/palette16.ppm" -nofloyd |
          ppmtobmp -quiet -bpp=4 >"$output" ;;
  bmp24) pngtopnm -mix "$raster" | ppmtobmp -quiet -bpp=24 >"$output" ;;
  cur) icotool -c --cursor --hotspot-x="$4" --hotspot-y="$5" -o "$output" "$raster" ;;
  *) echo "render.sh: unknown kind $kind" >&2; exit 1 ;;
esac
rm -f "$raster"
