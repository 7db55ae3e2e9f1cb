#!/usr/bin/env bash
# Makes the program's artwork and click sound in this folder, reproducibly:
#   skin.bmp     main window skin, 333 x 180
#   btn-*.bmp    the eight button pictures, each of its click area's size
#   splash.bmp   splash picture, 250 x 150
#   help.bmp     help window picture, 200 x 250
#   quorvane.ico window icon, 32 x 32, 256 colours
#   aolsim.ico   icon of the replacement AOL client, 32 x 32, 256 colours
#   Quorv1       click sound (a short wave file, no extension)
# Needs ImageMagick 6 (convert), the DejaVu fonts and Python 3. Pictures are
# written as 256-colour BMPs to keep the program small.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

BOLD=DejaVu-Sans-Bold
COND=DejaVu-Sans-Condensed-Bold

# final IN OUT: 256-colour BMP without alpha.
final() { convert "$1" -alpha off -colors 256 -type Palette -compress None "BMP3:$2"; }

# --- Main skin: a dark violet and cyan nebula inside a grey bevelled frame ---
# A pale cyan glow behind the find counter and the ban caption, whose dark
# letters stand on it.
convert -size 327x174 -seed 11 plasma:'#7a2aa8'-'#1090a8' -blur 0x2 -modulate 100,150 \
  -evaluate multiply 0.42 \
  \( -size 150x46 xc:'#8adfe8' \( -size 100x100 radial-gradient:white-black -resize '150x46!' \
     -evaluate multiply 0.8 \) -alpha off -compose CopyOpacity -composite \) \
  -geometry +113+53 -compose Over -composite "$tmp/neb.png"
convert -size 327x174 xc:black -seed 3 +noise Random -channel R -separate +channel \
  -threshold 99.7% -blur 0x0.5 -evaluate multiply 0.8 "$tmp/stars.png"
convert "$tmp/neb.png" "$tmp/stars.png" -compose Screen -composite -compose Over \
  -mattecolor '#8c8c96' -frame 3x3+1+1 \
  -fill '#a9a9b4' -stroke none -draw 'rectangle 3,3 329,14' \
  -fill '#d6d6de' -draw 'line 3,3 329,3' \
  -fill '#5e5e68' -draw 'line 3,14 329,14' \
  -font "$BOLD" -pointsize 8 -fill '#1c1626' -annotate +8+12 'Quorvane Server By: Zantik' \
  "$tmp/skin.png"
# The three small square buttons: help, minimize, close.
button_args=()
for desc in '274:?' '294:-' '314:X'; do
  x=${desc%%:*}; glyph=${desc#*:}
  x2=$((x + 15))
  button_args+=(-fill '#b8b8c2' -draw "rectangle $x,4 $x2,17"
    -fill '#f0f0f6' -draw "line $x,4 $x2,4" -draw "line $x,4 $x,17"
    -fill '#4a4a54' -draw "line $x,17 $x2,17" -draw "line $x2,4 $x2,17"
    -fill '#1c1626' -annotate "+$((x + 5))+15" "$glyph")
done
convert "$tmp/skin.png" -font "$BOLD" -pointsize 10 "${button_args[@]}" "$tmp/skin2.png"
final "$tmp/skin2.png" skin.bmp

# --- Button pictures: the word in dark letters on a violet and cyan ground ---
mkbutton() {  # NAME WIDTH HEIGHT WORD
  convert -size "${3}x${2}" gradient:'#a27ae0'-'#58c6d4' -rotate -90 \
    -raise 1x1 -gravity center -font "$COND" -pointsize 9 -fill '#170b2e' \
    -annotate +0+0 "$4" "$tmp/btn.png"
  final "$tmp/btn.png" "btn-$1.bmp"
}
mkbutton getlist 50 19 'Get List'
mkbutton start 34 19 'Start'
mkbutton reqoff 76 19 'Requests off'
mkbutton options 51 20 'Options'
mkbutton exit 28 19 'Exit'
mkbutton send 37 20 'Send'
mkbutton stop 34 19 'Stop'
mkbutton reqon 76 19 'Requests on'

# --- Splash: violet and teal swirls with glassy bubbles, title with a glow ---
convert -size 242x142 -seed 21 plasma:'#6a2aa0'-'#1a9a9a' -blur 0x1 -swirl 220 \
  -modulate 90,130 "$tmp/sw.png"
bubbles=()
for b in '30,30,12' '210,28,9' '196,118,14' '46,116,8' '122,20,6' '150,128,7' '224,78,5' '16,76,6'; do
  IFS=, read -r bx by br <<<"$b"
  bubbles+=(-fill 'rgba(255,255,255,0.18)' -stroke 'rgba(230,255,255,0.7)' -strokewidth 1
    -draw "circle $bx,$by $((bx + br)),$by"
    -stroke none -fill 'rgba(255,255,255,0.85)'
    -draw "circle $((bx - br / 3)),$((by - br / 3)) $((bx - br / 3 + br / 4 + 1)),$((by - br / 3))")
done
convert "$tmp/sw.png" "${bubbles[@]}" "$tmp/sw2.png"
convert -size 242x142 xc:none -font "$BOLD" -pointsize 22 -fill white -stroke white -strokewidth 3 \
  -gravity center -annotate +0-14 'Quorvane Server' -pointsize 18 -annotate +0+16 'By: Zantik' \
  -blur 0x3 "$tmp/glow.png"
convert "$tmp/sw2.png" "$tmp/glow.png" -composite \
  -font "$BOLD" -gravity center -fill '#0c1a78' -pointsize 22 -annotate +0-14 'Quorvane Server' \
  -pointsize 18 -annotate +0+16 'By: Zantik' \
  -mattecolor '#c8b8e8' -frame 4x4+2+2 "$tmp/splash.png"
final "$tmp/splash.png" splash.bmp

# --- Help picture: a dark teal panel with a broad bevel, title band and X ---
convert -size 188x238 -seed 31 plasma:'#0c4448'-'#0a3438' -blur 0x3 -modulate 80 \
  -mattecolor '#3a8a8a' -frame 6x6+3+3 \
  -fill '#5aaaa8' -draw 'rectangle 6,8 193,33' \
  -fill '#9ad6d2' -draw 'line 6,8 193,8' -fill '#245a5a' -draw 'line 6,33 193,33' \
  -font "$BOLD" -pointsize 10 -fill '#0a1e20' -annotate +12+25 'Quorvane Server Help' \
  -fill '#8ccac6' -draw 'rectangle 170,14 185,29' \
  -fill '#d8f4f2' -draw 'line 170,14 185,14' -draw 'line 170,14 170,29' \
  -fill '#1a4444' -draw 'line 170,29 185,29' -draw 'line 185,14 185,29' \
  -font "$BOLD" -pointsize 11 -fill '#0a1e20' -annotate +174+27 'X' \
  "$tmp/help.png"
final "$tmp/help.png" help.bmp

# --- Icon: a violet and cyan disc with a dark Q ---
convert -size 32x32 xc:none -fill 'radial-gradient:#9a6ae0-#1a8a9a' \
  \( -size 32x32 radial-gradient:'#b48cf0'-'#10707e' \) -delete 0 \
  \( -size 32x32 xc:black -fill white -draw 'circle 15.5,15.5 15.5,1' \) \
  -alpha off -compose CopyOpacity -composite \
  -font "$BOLD" -pointsize 22 -gravity center -fill '#140a2c' -annotate +0+0 'Q' \
  -colors 256 "$tmp/icon.png"
convert "$tmp/icon.png" -channel A -threshold 50% +channel -colors 256 -type PaletteMatte -define icon:auto-resize=32 quorvane.ico

# --- The replacement client's icon: a blue and gold disc with a light A ---
convert \( -size 32x32 radial-gradient:'#f0c040'-'#1a3a9a' \) \
  \( -size 32x32 xc:black -fill white -draw 'circle 15.5,15.5 15.5,1' \) \
  -alpha off -compose CopyOpacity -composite \
  -font "$BOLD" -pointsize 22 -gravity center -fill '#f4f4ff' -annotate +0+0 'A' \
  -colors 256 "$tmp/aolsim.png"
convert "$tmp/aolsim.png" -channel A -threshold 50% +channel -colors 256 -type PaletteMatte -define icon:auto-resize=32 aolsim.ico

# --- Click sound: 40 ms of a damped two-tone tick, 22050 Hz, 8-bit mono ---
python3 - <<'PY'
import math, wave
rate = 22050
frames = bytearray()
for i in range(int(rate * 0.04)):
    t = i / rate
    env = math.exp(-t * 140.0)
    v = env * (0.7 * math.sin(2 * math.pi * 2200 * t) + 0.3 * math.sin(2 * math.pi * 900 * t))
    frames.append(max(0, min(255, int(round(128 + 110 * v)))))
with wave.open("Quorv1", "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(1)
    w.setframerate(rate)
    w.writeframes(bytes(frames))
PY
ls -l skin.bmp btn-*.bmp splash.bmp help.bmp quorvane.ico aolsim.ico Quorv1
