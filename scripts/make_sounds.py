#!/usr/bin/env python3
"""Synthesises the game's sound clips into content/audio/*.wav (16-bit mono, 22050 Hz).

Run it again after changing a sound; the WAV files it writes are committed.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")
rng = random.Random(7)


def tone(freq, seconds, volume=0.5, shape="sine", attack=0.005, decay=None, sweep=0.0):
    """A tone with a linear attack and exponential decay; sweep is Hz per second."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    decay = decay if decay is not None else seconds / 4
    for i in range(n):
        t = i / RATE
        f = max(20.0, freq + sweep * t)
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(v * env * volume)
    return out


def noise(seconds, volume=0.5, decay=0.2, lowpass=0.2):
    n = int(seconds * RATE)
    out = []
    last = 0.0
    for i in range(n):
        t = i / RATE
        last += lowpass * (rng.uniform(-1, 1) - last)
        out.append(last * volume * math.exp(-t / decay))
    return out


def mix(*parts, offsets=None):
    offsets = offsets or [0.0] * len(parts)
    length = max(int(o * RATE) + len(p) for p, o in zip(parts, offsets))
    out = [0.0] * length
    for p, o in zip(parts, offsets):
        start = int(o * RATE)
        for i, v in enumerate(p):
            out[start + i] += v
    return out


# Every clip is normalised to a peak level of its own, under full scale: the game mixes
# many at once and its limiter works best with headroom left in the clips.
PEAK = 0.7            # -3 dBFS: effects
PEAK_MUSIC = 0.5      # -6 dBFS: loops under the effects
PEAK_CLICK = 0.2      # -14 dBFS: the menus' click, heard often


def write(name, samples, peak=PEAK):
    loudest = max(1e-6, max(abs(s) for s in samples))
    scale = peak / loudest
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * scale * 32767)) for s in samples))


def music_loop():
    """Eight bars of a steady sea shanty-like pattern that loops seamlessly."""
    bpm = 112
    beat = 60 / bpm
    bass = [45, 45, 52, 52, 50, 50, 52, 52, 45, 45, 52, 52, 48, 50, 52, 45]
    melody = [69, 72, 76, 72, 74, 72, 71, 69, 69, 72, 76, 79, 77, 76, 74, 72,
              69, 72, 76, 72, 74, 76, 77, 76, 74, 72, 71, 72, 69, 67, 69, 69]
    total = int(len(bass) * 2 * beat * RATE)
    out = [0.0] * total
    add = looped_adder(out)
    def hz(note):
        return 440.0 * 2 ** ((note - 69) / 12)
    for i, note in enumerate(bass):
        add(tone(hz(note), beat * 1.9, 0.35, "triangle", decay=beat), i * 2 * beat)
    for i, note in enumerate(melody):
        add(tone(hz(note), beat * 0.95, 0.18, "square", decay=beat * 0.4), i * beat)
    for i in range(len(bass) * 2):
        add(noise(0.08, 0.25 if i % 2 == 0 else 0.12, decay=0.03, lowpass=0.9), i * beat)
    return out


def looped_adder(out):
    """Adds a part at a time in seconds; what runs past the end wraps to the start, so the
    loop has no seam where the last notes ring out."""
    total = len(out)
    def add(part, at):
        start = int(at * RATE)
        for i, v in enumerate(part):
            out[(start + i) % total] += v
    return add


def menu_music():
    """A calm loop for the menus: pads on A minor, F, C and G under a slow arpeggio, with a
    soft swell of surf; sixteen bars at 84 beats a minute."""
    bpm = 84
    beat = 60 / bpm
    chords = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]  # Am F C G
    bars = 16
    total = int(bars * 4 * beat * RATE)
    out = [0.0] * total
    add = looped_adder(out)
    def hz(note):
        return 440.0 * 2 ** ((note - 69) / 12)
    for bar in range(bars):
        chord = chords[bar % 4]
        at = bar * 4 * beat
        for note in chord:  # a pad: slow attack, long fade, two voices a little apart
            add(tone(hz(note), 4.6 * beat, 0.10, "sine", attack=0.6, decay=2.5 * beat), at)
            add(tone(hz(note) * 1.003, 4.6 * beat, 0.05, "triangle", attack=0.8, decay=2.0 * beat), at)
        add(tone(hz(chord[0] - 12), 4 * beat, 0.16, "sine", attack=0.05, decay=1.5 * beat), at)
        pattern = [chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[1] + 12, chord[2] + 12, chord[0] + 24,
                   chord[2] + 12, chord[1] + 12]
        for k, note in enumerate(pattern):
            add(tone(hz(note), 0.9 * beat, 0.07, "triangle", attack=0.004, decay=0.35 * beat), at + k * beat / 2)
    surf = noise(total / RATE, 0.08, decay=1e9, lowpass=0.05)
    for i in range(total):  # the surf swells twice a bar
        out[i] += surf[i] * (0.5 + 0.5 * math.sin(2 * math.pi * i / (2 * beat * RATE)))
    return out


def aircraft_loop():
    """A propeller engine's drone, two seconds that loop seamlessly (whole cycles of every tone)."""
    n = 2 * RATE
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for k, (freq, amp) in enumerate(((55, 0.5), (110, 0.35), (165, 0.2), (220, 0.12))):
            v += amp * math.sin(2 * math.pi * freq * t + k)
        beat = 0.75 + 0.25 * math.sin(2 * math.pi * 14 * t)  # the blades' throb
        out.append(v * beat * 0.6)
    hiss = noise(2.0, 0.15, decay=1e9, lowpass=0.3)
    return [a + b for a, b in zip(out, hiss)]


def main():
    os.makedirs(OUT, exist_ok=True)
    # A short, soft tick: 25 ms, quiet enough to be heard on every tap without tiring.
    write("button_click", mix(tone(2400, 0.025, 0.6, attack=0.001, decay=0.004),
                              noise(0.012, 0.2, decay=0.002, lowpass=0.6)), peak=PEAK_CLICK)
    write("coin_pop", tone(660, 0.18, 0.6, "square", decay=0.06, sweep=2400))
    write("coin_pick", mix(tone(988, 0.08, 0.5, "square", decay=0.05), tone(1319, 0.25, 0.5, "square", decay=0.09),
                           offsets=[0, 0.07]))
    write("nitro_pick", mix(tone(300, 0.45, 0.5, "triangle", decay=0.3, sweep=1600), noise(0.45, 0.2, decay=0.3, lowpass=0.5)))
    write("purchase", mix(*(tone(f, 0.3, 0.45, "triangle", decay=0.12) for f in (523, 659, 784, 1047)),
                          offsets=[0, 0.08, 0.16, 0.24]))
    write("level_complete", mix(*(tone(f, 0.6, 0.4, "square", decay=0.25) for f in (392, 523, 659, 784, 1047)),
                                offsets=[0, 0.15, 0.3, 0.45, 0.6]))
    write("coins_counting", mix(*(tone(1200 + 80 * i, 0.06, 0.4, "square", decay=0.02) for i in range(8)),
                                offsets=[i * 0.07 for i in range(8)]))
    write("bip", tone(880, 0.12, 0.5, "sine", decay=0.05))
    write("beep", tone(1000, 0.35, 0.5, "square", attack=0.01, decay=1.0))
    write("gunshot", mix(noise(0.35, 0.9, decay=0.06, lowpass=0.7), tone(120, 0.3, 0.7, decay=0.08, sweep=-200)))
    write("missile_launch", mix(noise(1.2, 0.6, decay=0.6, lowpass=0.15), tone(200, 1.2, 0.25, "square", decay=0.5, sweep=500)))
    write("explosion", mix(noise(1.6, 1.0, decay=0.45, lowpass=0.08), tone(55, 1.2, 0.8, decay=0.35, sweep=-20),
                           noise(0.2, 0.6, decay=0.05, lowpass=0.9)))
    write("music_loop", music_loop(), peak=PEAK_MUSIC)
    write("menu_music", menu_music(), peak=PEAK_MUSIC)
    write("splash", mix(noise(0.7, 0.7, decay=0.25, lowpass=0.35), tone(90, 0.4, 0.4, decay=0.12, sweep=-60)))
    write("hit", mix(noise(0.25, 0.8, decay=0.05, lowpass=0.9), tone(900, 0.15, 0.35, "square", decay=0.03, sweep=-2000)))
    write("aircraft", aircraft_loop(), peak=PEAK_MUSIC)


if __name__ == "__main__":
    main()
