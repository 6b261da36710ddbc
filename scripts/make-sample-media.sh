#!/usr/bin/env bash
# Regenerates the sample course's videos and workbook documents. Only needed
# when they change: the results are committed. Needs ffmpeg and python3.
set -euo pipefail
cd "$(dirname "$0")/../sample-course"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# video OUT TITLE NOTE_HZ CODEC_ARGS...: four seconds of a slow violet
# gradient with the lesson's title, over a plucked open-string note.
video() {
  local out=$1 title=$2 hz=$3; shift 3
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "gradients=s=320x180:r=15:d=4:c0=0xad0fff:c1=0x2a0a4a:speed=0.02" \
    -f lavfi -i "sine=f=${hz}:d=4:sample_rate=22050" \
    -filter_complex "[0:v]drawtext=fontfile=${font}:text='${title}':fontcolor=white:fontsize=22:x=(w-tw)/2:y=(h-th)/2-10,drawtext=fontfile=${font}:text='Corvanta Courseware':fontcolor=white@0.7:fontsize=11:x=(w-tw)/2:y=h-24[v];[1:a]afade=t=out:st=0.2:d=3.8,volume=0.5[a]" \
    -map "[v]" -map "[a]" -shortest "$@" "$out"
}
# Every lesson offers H.264 MP4 (AAC audio), which both page engines play;
# lessons 2 and 5 offer WebM beside it.
h264=(-c:v libx264 -profile:v baseline -pix_fmt yuv420p -crf 30 -c:a aac -b:a 48k -movflags +faststart)
video data/lesson01.mp4 "Tuning Up" 110 "${h264[@]}"
video data/lesson02.mp4 "Open Chords" 147 "${h264[@]}"
video data/lesson02.webm "Open Chords" 147 -c:v libvpx-vp9 -b:v 0 -crf 45 -c:a libopus -b:a 32k
video data/lesson04.mp4 "Your First Song" 196 "${h264[@]}"
video data/lesson05.mp4 "Fingerpicking" 165 "${h264[@]}"
video data/lesson05.webm "Fingerpicking" 165 -c:v libvpx-vp9 -b:v 0 -crf 45 -c:a libopus -b:a 32k

python3 ../scripts/make-odt.py
