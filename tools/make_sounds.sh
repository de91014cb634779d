#!/usr/bin/env bash
# Generates the game's placeholder sounds with sox: short music loops under data/sounds/BGM/ and
# effects under data/sounds/SoundEFX/. All mono 22.05 kHz 16-bit and short, so they stay small in
# the repository; the engine converts them to its own mixing format when it loads them.
# Re-running it gives the same files (sox -R: repeatable noise and dither).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "make_sounds: sox is not installed" >&2; exit 1; }

out=data/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-R -D -r 22050 -c 1 -b 16)

# notes OUT SECONDS_PER_NOTE WAVE FREQ...: a sequence of notes with a soft attack and release.
notes() {
  local dest=$1 len=$2 wave=$3
  shift 3
  local parts=() i=0
  for f in "$@"; do
    sox "${fmt[@]}" -n "$tmp/n$i.wav" synth "$len" "$wave" "$f" fade t 0.01 "$len" 0.05 vol 0.35
    parts+=("$tmp/n$i.wav")
    i=$((i + 1))
  done
  sox "${fmt[@]}" "${parts[@]}" "$dest"
}

# Music loops: whole bars, no fade at the ends, so they wrap cleanly.
notes "$out/BGM/Lobby.wav" 0.25 triangle 262 330 392 523 392 330 294 349
notes "$out/BGM/Stage.wav" 0.2 square 110 110 165 110 147 110 196 165 110 110 165 110 220 196 165 147
notes "$out/BGM/StageClear.wav" 0.18 triangle 523 659 784 1047 1047
notes "$out/BGM/StageFail.wav" 0.3 sine 392 349 311 262

# Effects.
sox "${fmt[@]}" -n "$out/SoundEFX/Fire.wav" synth 0.12 square 880-220 fade t 0 0.12 0.08 vol 0.4
sox "${fmt[@]}" -n "$out/SoundEFX/Hit.wav" synth 0.1 noise vol 0.5 lowpass 2500 fade t 0 0.1 0.07
sox "${fmt[@]}" -n "$out/SoundEFX/Move.wav" synth 0.15 brownnoise vol 0.5 lowpass 800 fade t 0.02 0.15 0.05
sox "${fmt[@]}" -n "$out/SoundEFX/Button.wav" synth 0.05 sine 1200 fade t 0 0.05 0.03 vol 0.5
sox "${fmt[@]}" -n "$out/SoundEFX/Explosion.wav" synth 0.6 brownnoise vol 0.8 lowpass 1200 fade t 0 0.6 0.5
sox "${fmt[@]}" -n "$out/SoundEFX/Coin_1.wav" synth 0.08 sine 988 : synth 0.2 sine 1319 fade t 0 0.2 0.15 vol 0.4
sox "${fmt[@]}" -n "$out/SoundEFX/Boss_gate.wav" synth 0.8 sawtooth 55-110 vol 0.6 lowpass 600 fade t 0.05 0.8 0.3
sox "${fmt[@]}" -n "$out/SoundEFX/Equip_6.wav" synth 0.1 square 440-660 fade t 0 0.1 0.04 vol 0.3
# The stage interface's effects: portal and warp travel, repair, the over-time count, the stealth
# skill and the end of the super snipe.
sox "${fmt[@]}" -n "$out/SoundEFX/Tile_Function.wav" synth 0.35 sine 300-1200 fade t 0.02 0.35 0.15 vol 0.4
sox "${fmt[@]}" -n "$out/SoundEFX/Heal.wav" synth 0.45 sine 660-1320 fade t 0.02 0.45 0.2 vol 0.4
sox "${fmt[@]}" -n "$out/SoundEFX/CountDown.wav" synth 0.1 square 1000 fade t 0 0.1 0.06 vol 0.3
sox "${fmt[@]}" -n "$out/SoundEFX/Skill_Stealth.wav" synth 0.5 pinknoise vol 0.4 highpass 2000 fade t 0.1 0.5 0.3
sox "${fmt[@]}" -n "$out/SoundEFX/Sniper_Reload.wav" synth 0.05 square 400 : synth 0.08 noise vol 0.5 lowpass 3000 : synth 0.05 square 600 fade t 0 0.05 0.03 vol 0.4
echo "make_sounds: wrote $(find "$out" -name '*.wav' | wc -l) files"
