#!/usr/bin/env bash
# Puts the README's pictures and room transcript into docs/ from a demo run
# (scripts/demo.sh --docs calls it):
#   demo-docs.sh SHOTS_DIR LIVE_LOG DOCS_DIR [README]
# beside.png    the main window beside the client, the server running
# serving.png   a request being served
# splash.png    the splash, cut out
# help.png      the help window, cut out
# transcript.txt  the room's lines as people saw them; its first lines also go
#               into README between the lines "<!-- transcript..." and
#               "<!-- /transcript -->"
# The cut-outs are placed for the 1024 x 768 desktop of the virtual display;
# on a screen of another size the whole pictures are kept.
set -eu
shots=$1 live=$2 docs=$3 readme=${4:-}
mkdir -p "$docs"

# pick NAME: the first screenshot of that stage.
pick() {
  local file
  file=$(ls "$shots"/[0-9][0-9]-"$1".png 2>/dev/null | head -n1)
  [[ -n $file ]] || { echo "demo-docs: no screenshot of $1" >&2; return 1; }
  echo "$file"
}

# cut IN OUT GEOMETRY: OUT is IN cut to GEOMETRY (WxH+X+Y) on a 1024 x 768 picture.
cut() {
  if [[ $(identify -format '%wx%h' "$1") == 1024x768 ]]; then
    convert "$1" -crop "$3" +repage "$2"
  else
    cp "$1" "$2"
  fi
}

cp "$(pick start)" "$docs/beside.png"
cp "$(pick serving)" "$docs/serving.png"
cut "$(pick splash)" "$docs/splash.png" 290x190+367+289
cut "$(pick help)" "$docs/help.png" 240x291+392+238
grep -v -e '^\[[0-9:.]*\] >> ' -e '^# ' "$live" >"$docs/transcript.txt"
if [[ -n $readme ]]; then
  awk -v from="$docs/transcript.txt" '
    /^<!-- \/transcript -->/ { inside = 0 }
    !inside { print }
    /^<!-- transcript/ {
      inside = 1
      print "```"
      for (n = 0; n < 21 && (getline line < from) > 0; n++) print line
      print "```"
    }' "$readme" >"$readme.new" && mv "$readme.new" "$readme"
fi
ls -l "$docs"
