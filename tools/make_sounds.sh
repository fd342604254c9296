#!/usr/bin/env bash
# Regenerates data/Sound: the sound list Sound.ini (line n is sound id n) and
# its WAV files, 16 kHz mono 16-bit. Tones come from sox, the spoken clock
# counts from espeak-ng's Mandarin voice
# (read from pinyin, which it pronounces reliably). Needs: sox, espeak-ng.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/data/Sound"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

rate=16000
fmt=(-r "$rate" -c 1 -b 16)

# note FILE SECONDS SYNTH-ARGS...: one piece, faded in and out.
note() {
    local file="$1" secs="$2"
    shift 2
    sox -R -n "${fmt[@]}" "$file" synth "$secs" "$@" fade q 0.005 "$secs" 0.04 vol 0.6
}

# tone NAME PIECE... where each piece is "SECONDS SYNTH-ARGS...": the pieces
# one after the other.
tone() {
    local name="$1"
    shift
    local parts=() i=0 piece
    for piece in "$@"; do
        # shellcheck disable=SC2086
        note "$work/$name.$i.wav" $piece
        parts+=("$work/$name.$i.wav")
        i=$((i + 1))
    done
    if ((${#parts[@]} == 1)); then
        cp "${parts[0]}" "$out/$name.wav"
    else
        sox "${parts[@]}" "$out/$name.wav"
    fi
}

# speak NAME TEXT: a spoken word, silence trimmed, level normalised.
speak() {
    espeak-ng -v cmn-latn-pinyin -s 150 -w "$work/$1.raw.wav" "$2"
    sox "$work/$1.raw.wav" "${fmt[@]}" "$out/$1.wav" \
        silence 1 0.01 1% reverse silence 1 0.01 1% reverse norm -3
}

tone welcome "0.12 sine 660" "0.25 sine 880"
tone logon "0.08 sine 523" "0.08 sine 659" "0.2 sine 784"
tone room_enter "0.1 sine 523" "0.18 sine 659"
tone user_enter "0.08 sine 880"
tone user_leave "0.08 sine 440"
tone chat "0.05 sine 1200"
tone whisper "0.05 sine 1000" "0.04 sine 0" "0.05 sine 1000"
tone trumpet "0.1 sawtooth 440" "0.1 sawtooth 554" "0.25 sawtooth 659"
tone system "0.12 square 700"
tone sit_down "0.15 pluck 330"
tone stand_up "0.15 pluck 392"
tone notify "0.3 sine 880 sine 1320"
tone message "0.12 sine 784" "0.25 sine 1047"
tone game_start "0.1 sine 523" "0.1 sine 659" "0.1 sine 784" "0.25 sine 1047"
tone game_end "0.1 sine 1047" "0.1 sine 784" "0.1 sine 659" "0.3 sine 523"
tone game_cancel "0.15 triangle 392" "0.25 triangle 294"
tone stone "0.05 pluck 180"
tone undo "0.2 sine 800-400"
tone request "0.1 sine 600" "0.06 sine 0" "0.1 sine 600"
tone warning "0.08 square 1000" "0.05 sine 0" "0.08 square 1000" "0.05 sine 0" "0.08 square 1000"
tone clear "0.25 pinknoise"
tone byoyomi "0.4 sine 1000"
tone timeout "0.15 square 220" "0.05 sine 0" "0.15 square 220" "0.05 sine 0" "0.3 square 220"

numbers=(ling2 yi1 er4 san1 si4 wu3 liu4 qi1 ba1 jiu3 shi2)
for n in "${!numbers[@]}"; do
    speak "$(printf 'count%02d' "$n")" "${numbers[$n]}"
done
speak count20 "er4 shi2"

# Ids 23 + s speak s seconds left (24..33 for 1..10); 34 speaks 20.
names=(welcome logon room_enter user_enter user_leave chat whisper trumpet system
       sit_down stand_up notify message game_start game_end game_cancel stone undo
       request warning clear byoyomi timeout)
for n in $(seq 0 10); do names+=("$(printf 'count%02d' "$n")"); done
names+=(count20)
# No line break after the last line: a final break would list one more,
# empty, sound.
printf '%s.wav\n' "${names[@]}" | head -c -1 > "$out/Sound.ini"
