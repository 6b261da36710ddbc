#!/usr/bin/env bash
# Regenerates the sample course's videos and workbook documents. Only needed
# when they change: the results are committed. Needs ffmpeg and python3.
set -euo pipefail
cd "$(dirname "$0")/../sample-course"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf
audio=$(mktemp -d)
trap 'rm -rf "$audio"' EXIT
# Each lesson's sound, and the parts it plays (make-sample-audio.py).
python3 ../scripts/make-sample-audio.py "$audio"

# video OUT LESSON TITLE CODEC_ARGS...: the lesson's sound under a slow
# violet gradient with its title, the time in large figures and the part
# that plays now, so that a loop, a speed or a chapter shows on the picture.
video() {
  local out=$1 name=$2 title=$3; shift 3
  local seconds filters
  seconds=$(python3 -c "import wave; w = wave.open('$audio/$name.wav'); print(w.getnframes() / w.getframerate())")
  filters="drawtext=fontfile=${font}:text='${title}':fontcolor=white:fontsize=20:x=(w-tw)/2:y=18"
  filters+=",drawtext=fontfile=${mono}:text='%{pts\:gmtime\:0\:%M\\\\\:%S}':fontcolor=0xffd24d:fontsize=40:x=(w-tw)/2:y=(h-th)/2"
  while read -r start end part; do
    filters+=",drawtext=fontfile=${font}:text='${part}':fontcolor=0x9fd8ff:fontsize=16:x=(w-tw)/2:y=h-52:enable='between(t,${start},${end})'"
  done < "$audio/$name.parts"
  filters+=",drawtext=fontfile=${font}:text='Corvanta Courseware':fontcolor=white@0.6:fontsize=10:x=(w-tw)/2:y=h-20"
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "gradients=s=320x180:r=15:d=${seconds}:c0=0x3a1466:c1=0x140a24:speed=0.005" \
    -i "$audio/$name.wav" \
    -filter_complex "[0:v]${filters}[v]" -map "[v]" -map 1:a -shortest "$@" "$out"
}
# chapters OUT LESSON: the lesson's parts as a WebVTT chapters file.
chapters() {
  python3 - "$audio/$2.parts" "$1" <<'PY'
import sys
def stamp(seconds):
    ms = round(float(seconds) * 1000)
    return f"{ms // 60000:02d}:{ms // 1000 % 60:02d}.{ms % 1000:03d}"
lines = ["WEBVTT", ""]
for row in open(sys.argv[1], encoding="utf-8"):
    start, end, title = row.rstrip("\n").split(" ", 2)
    lines += [f"{stamp(start)} --> {stamp(end)}", title, ""]
open(sys.argv[2], "w", encoding="utf-8", newline="\n").write("\n".join(lines))
PY
}
# Every lesson offers H.264 MP4 (AAC audio), which both page engines play;
# lessons 2 and 5 offer WebM beside it. A keyframe every 5 s keeps seeks
# quick; the whole course stays under 5 MB.
h264=(-c:v libx264 -profile:v baseline -pix_fmt yuv420p -crf 30 -g 75
      -c:a aac -ac 1 -b:a 40k -movflags +faststart)
webm=(-c:v libvpx-vp9 -b:v 0 -crf 45 -g 75 -c:a libopus -ac 1 -b:a 32k)
video data/lesson01.mp4 lesson01 "Tuning Up" "${h264[@]}"
video data/lesson02.mp4 lesson02 "Open Chords" "${h264[@]}"
video data/lesson02.webm lesson02 "Open Chords" "${webm[@]}"
video data/lesson04.mp4 lesson04 "Your First Song" "${h264[@]}"
video data/lesson05.mp4 lesson05 "Fingerpicking" "${h264[@]}"
video data/lesson05.webm lesson05 "Fingerpicking" "${webm[@]}"
chapters data/lesson02.vtt lesson02
chapters data/lesson04.vtt lesson04

python3 ../scripts/make-odt.py
