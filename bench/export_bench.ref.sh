#!/usr/bin/env bash
# One run of the same two exports by outside tools, on the frames and the sound track export_bench wrote:
# the ffmpeg command line to an MJPEG AVI at quantiser 2 (our quality 100) with the track as PCM (as ours
# writes it), the same AVI by one ffmpeg per core and a join, and to PNG files by ffmpeg (or ImageMagick's mogrify). Prints "<benchmark> <tool> <seconds> s"
# lines for bench/ref_compare.py.
set -euo pipefail
build=${1:-build-bench}
data="$build/bench/export_bench_data"
if [ ! -d "$data/frames" ] || [ ! -f "$data/s.wav" ]; then
  echo "$data/frames or s.wav is missing: run $build/bench/export_bench first" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

timed() {
  local name=$1 tool=$2 start end
  shift 2
  rm -rf "$scratch/out" && mkdir -p "$scratch/out"
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$name $tool $(echo "$end - $start" | bc -l) s"
}

# The same AVI with every core busy: ffmpeg decodes MJPEG on one thread whatever -threads says, so one
# ffmpeg per core encodes a slice of the frames, and a stream-copy join puts the slices and the track
# together.
sliced_avi() {
  local frames slices size first count i list=$scratch/out/slices.txt
  frames=$(find "$data/frames" -name 'f*.jpg' | wc -l)
  slices=$(nproc)
  size=$(( (frames + slices - 1) / slices ))
  : >"$list"
  for ((i = 0; i < slices; i++)); do
    first=$((i * size + 1))
    count=$(( frames - first + 1 < size ? frames - first + 1 : size ))
    [ "$count" -gt 0 ] || break
    ffmpeg -y -loglevel error -framerate 25 -start_number "$first" -i "$data/frames/f%04d.jpg" -frames:v "$count" \
      -c:v mjpeg -q:v 2 -qmin 2 -qmax 2 "$scratch/out/slice$i.avi" &
    echo "file '$scratch/out/slice$i.avi'" >>"$list"
  done
  wait
  ffmpeg -y -loglevel error -f concat -safe 0 -i "$list" -i "$data/s.wav" -map 0:v -map 1:a -c:v copy \
    -c:a pcm_s16le "$scratch/out/clip.avi"
}

if command -v ffmpeg >/dev/null; then
  timed BM_ExportMjpegAvi ffmpeg ffmpeg -y -loglevel error -framerate 25 -i "$data/frames/f%04d.jpg" \
    -i "$data/s.wav" -c:v mjpeg -q:v 2 -qmin 2 -qmax 2 -c:a pcm_s16le "$scratch/out/clip.avi"
  timed BM_ExportPng ffmpeg ffmpeg -y -loglevel error -i "$data/frames/f%04d.jpg" "$scratch/out/clip%04d.png"
  timed BM_ExportMjpegAvi ffmpeg-sliced sliced_avi
fi
# ImageMagick writes the PNG files about ten times slower than ffmpeg, so it is the reference only without
# ffmpeg.
if ! command -v ffmpeg >/dev/null && command -v mogrify >/dev/null; then
  timed BM_ExportPng mogrify mogrify -path "$scratch/out" -format png "$data"/frames/*.jpg
fi
