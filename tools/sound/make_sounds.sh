#!/usr/bin/env bash
# Synthesizes the game's effect sounds and music tracks with sox and writes them as MP3:
#   make_sounds.sh OUT_DIR    ->  OUT_DIR/se/NAME.mp3 and OUT_DIR/bgm/NAME.mp3
# Every sound is made from fixed synth parameters (no dither, repeatable mode), so a rebuild gives
# the same files. Effects are short and normalised to the same loudness; music sits lower.
set -euo pipefail
out=${1:?usage: make_sounds.sh OUT_DIR}
mkdir -p "$out/se" "$out/bgm"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

SOX=(sox -R -D -q)
MP3=(-C 128)

# fx NAME LEVEL_DB SYNTH-AND-EFFECTS...: one effect, normalised to LEVEL_DB.
fx() {
  local name=$1 level=$2
  shift 2
  "${SOX[@]}" -G -n -r 44100 -c 2 "$tmp/$name.wav" "$@"
  "${SOX[@]}" "$tmp/$name.wav" "${MP3[@]}" "$out/se/$name.mp3" gain -n "$level"
}

# Clicks and taps
fx action      -6 synth 0.10 square 660-990 fade 0 0.10 0.05
fx decide      -5 synth 0.18 sine 880 sine 1320 fade 0 0.18 0.12 : synth 0.18 sine 1320 fade 0 0.18 0.14
fx cancel      -6 synth 0.16 triangle 600-300 fade 0 0.16 0.10
fx pi          -8 synth 0.06 sine 1760 fade 0 0.06 0.03
fx switch      -7 synth 0.05 square 1200 fade 0 0.05 0.03
fx choice      -6 synth 0.12 sine 990 fade 0 0.12 0.08
fx back        -6 synth 0.14 triangle 700-450 fade 0 0.14 0.08
fx name_kettei -5 synth 0.30 pluck C6 fade 0 0.30 0.2 : synth 0.30 pluck G6 fade 0 0.30 0.25
fx save        -5 synth 0.35 pluck E5 pluck G5 fade 0 0.35 0.25
fx deck        -6 synth 0.12 brownnoise highpass 800 fade 0 0.12 0.08
fx touroku     -4 synth 0.6 pluck C5 fade 0 0.6 0.4 : synth 0.6 pluck E5 fade 0 0.6 0.4 : synth 0.8 pluck G5 fade 0 0.8 0.6
fx start       -4 synth 0.5 sine 523 sine 784 fade 0 0.5 0.3 : synth 0.7 sine 1046 sine 1568 fade 0 0.7 0.5

# Cards
fx card            -7 synth 0.12 pinknoise highpass 1500 fade 0 0.12 0.1
fx card_sureru     -8 synth 0.18 pinknoise bandpass 3000 1500h fade 0 0.18 0.15
fx card_sureru_dai -6 synth 0.35 pinknoise bandpass 2000 1500h fade 0.02 0.35 0.3
fx card_mekuru     -7 synth 0.20 pinknoise highpass 2500 fade 0.01 0.20 0.16
fx card_kira       -5 synth 0.8 sine 2093 sine 2637 tremolo 18 60 fade 0 0.8 0.6
fx draw            -7 synth 0.22 pinknoise bandpass 2500 1000h fade 0.02 0.22 0.18
fx samune          -8 synth 0.10 sine 1200-1500 fade 0 0.10 0.06
fx use             -5 synth 0.30 sine 440-880 fade 0 0.30 0.2
fx add             -6 synth 0.25 sine 660-990 sine 990-1320 fade 0 0.25 0.15
fx yaburu          -4 synth 0.30 whitenoise lowpass 3000 fade 0 0.30 0.25
fx change          -6 synth 0.40 sine 400-1200 tremolo 12 40 fade 0 0.40 0.3

# Battle
fx attack      -3 synth 0.25 brownnoise lowpass 1500 fade 0 0.25 0.2 : synth 0.08 square 90-50 fade 0 0.08 0.06
fx death       -4 synth 0.60 sawtooth 300-60 lowpass 900 fade 0 0.60 0.5
fx sibou       -4 synth 0.70 sine 220-55 tremolo 8 50 fade 0 0.70 0.6
fx summon      -4 synth 0.50 sine 220-880 sine 330-1320 fade 0 0.50 0.3
fx summon_2    -4 synth 0.45 triangle 300-900 fade 0 0.45 0.3 reverb 30
fx move        -7 synth 0.18 pinknoise lowpass 1200 fade 0.02 0.18 0.14
fx turn        -5 synth 0.25 sine 587 fade 0 0.25 0.2 : synth 0.35 sine 880 fade 0 0.35 0.3
fx soul        -5 synth 0.6 sine 330-660 tremolo 6 60 fade 0 0.6 0.4
fx gem         -5 synth 0.5 sine 1568 sine 2093 fade 0 0.5 0.45
fx gem_power   -3 synth 0.7 sawtooth 110-440 lowpass 2000 fade 0 0.7 0.4 reverb 40
fx awake       -3 synth 1.0 sine 261-1046 sine 392-1568 fade 0 1.0 0.5 reverb 50
fx explosion   -2 synth 0.9 brownnoise lowpass 600 fade 0 0.9 0.8
fx bakuha      -3 synth 0.5 whitenoise lowpass 1200 fade 0 0.5 0.45
fx garasu      -4 synth 0.5 whitenoise gain -6 highpass 3000 fade 0 0.5 0.45 : synth 0.3 sine 3520 gain -6 fade 0 0.3 0.28
fx cip         -5 synth 0.35 sine 880-1760 tremolo 20 50 fade 0 0.35 0.25
fx cip_2       -5 synth 0.35 sine 1760-880 tremolo 20 50 fade 0 0.35 0.25
fx kira        -6 synth 0.45 sine 2637 sine 3136 fade 0 0.45 0.4
fx kira2       -6 synth 0.45 sine 3136 sine 3951 fade 0 0.45 0.4
fx buff        -5 synth 0.40 sine 523-1046 fade 0 0.40 0.25
fx debuff      -5 synth 0.40 sine 700-240 tremolo 10 40 fade 0 0.40 0.25
fx vanish      -5 synth 0.5 sine 1200-200 fade 0 0.5 0.4 reverb 40
fx deathrattle -4 synth 0.7 sawtooth 160-80 tremolo 7 70 lowpass 1200 fade 0 0.7 0.55
fx event       -5 synth 0.4 pluck A5 fade 0 0.4 0.3 : synth 0.5 pluck E6 fade 0 0.5 0.4
fx battle_start -3 synth 0.3 square 392 lowpass 3000 fade 0 0.3 0.1 : synth 0.7 square 523 lowpass 3000 fade 0 0.7 0.5
fx found_opponent -4 synth 0.2 sine 784 fade 0 0.2 0.1 : synth 0.2 sine 988 fade 0 0.2 0.1 : synth 0.4 sine 1175 fade 0 0.4 0.3
fx win         -3 synth 0.2 pluck C5 : synth 0.2 pluck E5 : synth 0.2 pluck G5 : synth 0.8 pluck C6 fade 0 0.8 0.6
fx lose        -4 synth 0.35 triangle 392 : synth 0.35 triangle 349 : synth 0.9 triangle 262 fade 0 0.9 0.7
fx clear       -4 synth 0.2 pluck G5 : synth 0.2 pluck C6 : synth 0.6 pluck E6 fade 0 0.6 0.5

# Shop and menus
fx coin        -5 synth 0.08 square 988 fade 0 0.08 0.02 : synth 0.35 square 1319 fade 0 0.35 0.3
fx buying      -4 synth 0.15 sine 1046 : synth 0.15 sine 1319 : synth 0.4 sine 1568 fade 0 0.4 0.3
fx present     -4 synth 0.5 pluck D6 pluck A6 fade 0 0.5 0.4

# music NAME TEMPO_SECONDS_PER_STEP LEVEL_DB NOTES...: a short looping tune of plucked notes over
# a soft pad; "-" rests for one step.
music() {
  local name=$1 step=$2 level=$3
  shift 3
  local parts=() i=0
  for note in "$@"; do
    local f="$tmp/$name-$i.wav"
    if [ "$note" = "-" ]; then
      "${SOX[@]}" -n -r 44100 -c 2 "$f" trim 0 "$step"
    else
      "${SOX[@]}" -n -r 44100 -c 2 "$f" synth "$step" pluck "$note" fade 0 "$step" "$step"
    fi
    parts+=("$f")
    i=$((i + 1))
  done
  "${SOX[@]}" "${parts[@]}" "$tmp/$name-melody.wav"
  local len
  len=$(sox --i -D "$tmp/$name-melody.wav")
  "${SOX[@]}" -n -r 44100 -c 2 "$tmp/$name-pad.wav" synth "$len" sine "$1" sine "$1" tremolo 0.5 30 vol 0.15 2>/dev/null ||
    "${SOX[@]}" -n -r 44100 -c 2 "$tmp/$name-pad.wav" trim 0 "$len"
  "${SOX[@]}" -m "$tmp/$name-melody.wav" "$tmp/$name-pad.wav" "$tmp/$name.wav" reverb 35
  "${SOX[@]}" "$tmp/$name.wav" "${MP3[@]}" "$out/bgm/$name.mp3" gain -n "$level"
}

music title  0.30 -9 C4 E4 G4 C5 B4 G4 E4 G4 A4 F4 A4 C5 B4 G4 D4 G4 C4 E4 G4 C5 D5 B4 G4 B4 C5 G4 E4 C4 - - - -
music menu   0.25 -11 E4 G4 A4 - E4 G4 B4 - D4 F4 A4 - C4 E4 G4 - E4 G4 A4 C5 B4 A4 G4 - F4 A4 C5 - G4 B4 D5 -
music battle 0.18 -9 A3 A3 C4 A3 D4 A3 E4 D4 A3 A3 C4 A3 G4 F4 E4 D4 F3 F3 A3 F3 C4 F3 D4 C4 G3 G3 B3 G3 D4 C4 B3 G3
