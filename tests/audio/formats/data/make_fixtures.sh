#!/usr/bin/env bash
# Writes the codec fixtures with outside encoders: half-second tones at half of full scale.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -n -r 22050 -c 1 -b 16 "$tmp/m22.wav" synth 0.5 sine 1000 vol 0.5
sox -n -r 22050 -c 2 -b 16 "$tmp/s22.wav" synth 0.5 sine 1000 vol 0.5
sox -n -r 8000 -c 1 -b 16 "$tmp/m8.wav" synth 0.5 sine 440 vol 0.5
sox -n -r 44100 -c 2 -b 16 "$tmp/s44.wav" synth 0.5 sine 1000 vol 0.5
sox -n -r 44100 -c 1 -b 16 "$tmp/m44.wav" synth 0.5 sine 1000 vol 0.5
sox "$tmp/m22.wav" -e ima-adpcm ima_mono.wav
sox "$tmp/s22.wav" -e ima-adpcm ima_stereo.wav
sox "$tmp/m8.wav" -e gsm-full-rate gsm.wav
lame --quiet -b 128 -m j --tt "Joint title" --tc "Joint comment" --tv TBPM=128 --id3v2-only "$tmp/s44.wav" joint.mp3
lame --quiet -b 64 -m m --id3v1-only --tt "Old title" --tc "Old comment" "$tmp/m44.wav" mono.mp3
lame --quiet -V 5 -m j --id3v2-only --id3v2-utf16 --tt "Tït16" "$tmp/s44.wav" vbr.mp3
