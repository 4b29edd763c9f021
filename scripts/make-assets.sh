#!/usr/bin/env bash
# Makes the program's icon and banner from Debian's ImageMagick and DejaVu
# fonts. The outputs are committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")/../assets"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
font_plain=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# 396 x 82 banner: product and version, maker and web address.
convert -size 396x82 gradient:'#1d4f91'-'#5b8fd6' \
  -font "$font" -fill white -pointsize 30 -annotate +16+42 'Pellucor' \
  -font "$font" -fill '#ffd75e' -pointsize 18 -annotate +160+42 '2.0' \
  -font "$font_plain" -fill white -pointsize 12 -annotate +18+68 'Corvanta  ·  www.corvanta.com' \
  -fill 'rgba(255,255,255,0.25)' -draw 'circle 350,40 350,4' \
  -fill white -draw 'polygon 336,24 366,40 336,56' \
  -strip -quality 92 banner.jpg

# 48 x 48, 256 colours: a white play mark on a blue disc.
convert -size 48x48 xc:none -fill '#1d4f91' -draw 'circle 24,24 24,2' \
  -fill white -draw 'polygon 18,13 36,24 18,35' \
  -colors 256 -type Palette -define icon:auto-resize=48 pellucor.ico
