#!/usr/bin/env python3
"""Builds every sound Sluice plays, from nothing but maths.

Run from anywhere:  python3 tools/make_sounds.py
Writes 16-bit mono 22050 Hz WAV files and a README into resources/sounds/.
Standard library only; each clip has its own fixed seed, so a rerun gives
byte-identical files.
"""

import math
import os
import random
import struct
import wave

SR = 22050
SEED = 20240601
TAU = 2.0 * math.pi

OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")

EFFECT_PEAK_DB = -3.0
MUSIC_PEAK_DB = -6.0


# ---------------------------------------------------------------- building blocks

def n_samples(seconds):
    return int(round(seconds * SR))


def white(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of time (s)."""
    y = 0.0
    out = []
    if callable(cutoff):
        for i, s in enumerate(x):
            a = 1.0 - math.exp(-TAU * cutoff(i / SR) / SR)
            y += a * (s - y)
            out.append(y)
    else:
        a = 1.0 - math.exp(-TAU * cutoff / SR)
        for s in x:
            y += a * (s - y)
            out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [s - l for s, l in zip(x, low)]


def lowpass_n(x, cutoff, order):
    """One-pole low-pass run `order` times, for a steeper slope on noise."""
    for _ in range(order):
        x = lowpass(x, cutoff)
    return x


def highpass_n(x, cutoff, order):
    for _ in range(order):
        x = highpass(x, cutoff)
    return x


def bandpass(x, centre, q):
    """State-variable band-pass; centre may follow time so noise can sweep."""
    low = band = 0.0
    damp = 1.0 / q
    out = []
    for i, s in enumerate(x):
        fc = centre(i / SR) if callable(centre) else centre
        f = 2.0 * math.sin(math.pi * min(fc, SR / 6.0) / SR)
        low += f * band
        high = s - low - damp * band
        band += f * high
        out.append(band)
    return out


def svf_lowpass(x, cutoff, q):
    """Resonant low-pass, used for the brassy wah."""
    low = band = 0.0
    damp = 1.0 / q
    out = []
    for i, s in enumerate(x):
        fc = cutoff(i / SR) if callable(cutoff) else cutoff
        f = 2.0 * math.sin(math.pi * min(fc, SR / 6.0) / SR)
        low += f * band
        high = s - low - damp * band
        band += f * high
        out.append(low)
    return out


def osc(freq, seconds, shape="sine", phase=0.0):
    """Oscillator with a frequency that may follow time; phase is accumulated
    so sweeps stay smooth."""
    n = n_samples(seconds)
    out = []
    ph = phase
    for i in range(n):
        f = freq(i / SR) if callable(freq) else freq
        if shape == "sine":
            v = math.sin(TAU * ph)
        elif shape == "triangle":
            p = ph % 1.0
            v = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "square":
            v = 1.0 if (ph % 1.0) < 0.5 else -1.0
        elif shape == "saw":
            # band-limited by summing harmonics under 8 kHz, so it doesn't alias
            v = 0.0
            k = 1
            while k * f < 8000.0 and k <= 40:
                v += math.sin(TAU * k * ph) / k
                k += 1
            v *= 0.6
        else:
            raise ValueError(shape)
        out.append(v)
        ph += f / SR
    return out


def env_ad(n, attack, decay_tau, hold=0.0):
    """Linear attack, optional hold, then exponential decay (time constant)."""
    a = max(1, n_samples(attack))
    h = n_samples(hold)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay_tau * SR)))
    return out


def env_shape(n, points):
    """Piecewise-linear envelope through (time_s, level) points."""
    out = []
    j = 0
    for i in range(n):
        t = i / SR
        while j + 1 < len(points) - 1 and t > points[j + 1][0]:
            j += 1
        t0, v0 = points[j]
        t1, v1 = points[min(j + 1, len(points) - 1)]
        if t1 <= t0:
            out.append(v1)
        else:
            u = min(1.0, max(0.0, (t - t0) / (t1 - t0)))
            out.append(v0 + (v1 - v0) * u)
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def gain(x, g):
    return [s * g for s in x]


def mix_into(dst, src, at=0.0, g=1.0):
    """Adds src into dst starting at time `at`, growing dst if needed."""
    start = n_samples(at)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, s in enumerate(src):
        dst[start + i] += s * g
    return dst


def mix_wrapped(dst, src, start):
    """Adds src into a loop buffer, wrapping the tail round to the start so
    the loop has no seam."""
    n = len(dst)
    for i, s in enumerate(src):
        dst[(start + i) % n] += s


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Short raised-cosine ramps so a clip never starts or stops with a click."""
    n = len(x)
    fi = min(n // 2, max(1, n_samples(fade_in)))
    fo = min(n // 2, max(1, n_samples(fade_out)))
    y = list(x)
    for i in range(fi):
        y[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(fo):
        y[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return y


def remove_dc(x):
    m = sum(x) / len(x)
    return [s - m for s in x]


def normalise(x, peak_db):
    peak = max(abs(s) for s in x) or 1.0
    return gain(x, (10.0 ** (peak_db / 20.0)) / peak)


def bell(freq, seconds, decay=0.5, partials=None, attack=0.002):
    """Struck-metal tone: a few partials, higher ones dying quicker."""
    if partials is None:
        partials = [(1.0, 1.0), (2.0, 0.45), (3.0, 0.22), (4.2, 0.12), (5.4, 0.06)]
    n = n_samples(seconds)
    out = [0.0] * n
    for ratio, amp in partials:
        f = freq * ratio
        if f >= SR / 2.2:
            continue
        tau = decay / (ratio ** 0.7)
        e = env_ad(n, attack, tau)
        tone = osc(f, seconds)
        for i in range(n):
            out[i] += amp * tone[i] * e[i]
    # let whatever still rings die away instead of stopping dead
    return fade_edges(out, attack, min(0.04, seconds / 3.0))


def note_hz(name):
    """'C5', 'F#4', 'Bb3' -> Hz (A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    s = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        s += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        s -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((s + 12 * (octave - 4)) / 12.0)


def crackle(rng, n, rate, min_ms=0.5, max_ms=3.0):
    """Random short bursts of noise: the pops in a sizzle."""
    out = [0.0] * n
    i = 0
    p = rate / SR
    while i < n:
        if rng.random() < p:
            length = n_samples(rng.uniform(min_ms, max_ms) / 1000.0)
            amp = rng.uniform(0.3, 1.0)
            for k in range(length):
                if i + k >= n:
                    break
                out[i + k] += amp * rng.uniform(-1, 1) * (1.0 - k / length)
            i += length
        i += 1
    return out


def sizzle(rng, seconds, brightness=3000.0, crackle_rate=180.0):
    """Fat frying hiss that flickers, with sharp spits of fat in it."""
    n = n_samples(seconds)
    hiss = highpass_n(white(rng, n), brightness, 2)
    hiss = lowpass(hiss, 9000.0)
    flicker = lowpass([rng.uniform(0.2, 1.0) for _ in range(n)], 60.0)
    pops = highpass_n(crackle(rng, n, crackle_rate, 0.3, 1.5), 2000.0, 2)
    return [0.5 * h * f * 1.6 + 1.2 * p for h, f, p in zip(hiss, flicker, pops)]


# ---------------------------------------------------------------- the clips

def make_stick(rng):
    # wood dragging along its slot in little catches, then knocking into the stop
    dur = 0.3
    n = n_samples(dur)
    # stick-slip: friction lets go in small jerks, each one ringing the wood
    jerks = [0.0] * n
    i = 0
    while i < n:
        jerks[i] = rng.uniform(0.4, 1.0) * rng.choice((-1.0, 1.0))
        i += max(1, int(SR / rng.uniform(70.0, 130.0)))
    wood = [0.0] * n
    for fc, q, g in ((850.0, 6.0, 1.0), (1900.0, 5.0, 0.5), (420.0, 4.0, 0.6)):
        band = bandpass(jerks, fc, q)
        wood = [w + g * b for w, b in zip(wood, band)]
    bed = lowpass_n(bandpass(white(rng, n), lambda t: 900.0 + 900.0 * t / dur, 1.5), 3000.0, 2)
    e = env_shape(n, [(0.0, 0.0), (0.04, 0.8), (0.2, 1.0), (dur - 0.02, 0.35), (dur, 0.0)])
    out = [(0.8 * w + 0.7 * b) * v for w, b, v in zip(wood, bed, e)]

    kd = 0.16
    kn = n_samples(kd)
    body = osc(lambda t: 190.0 - 40.0 * t / kd, kd)
    hollow = osc(470.0, kd)
    tap = fade_edges(lowpass_n(white(rng, kn), 2200.0, 2), 0.0015, 0.001)
    knock = [0.9 * b * math.exp(-i / (0.035 * SR)) + 0.35 * c * math.exp(-i / (0.014 * SR))
             + 1.5 * t * math.exp(-i / (0.004 * SR))
             for i, (b, c, t) in enumerate(zip(body, hollow, tap))]
    knock = fade_edges(knock, 0.0005, 0.03)
    mix_into(out, knock, at=dur - 0.02, g=2.0)
    return out


def make_block(rng):
    # lava meets water: a gritty stone thump under a burst of steam
    dur = 0.75
    n = n_samples(dur)
    steam = lowpass_n(highpass_n(white(rng, n), 2200.0, 2), 7500.0, 2)
    flicker = lowpass([rng.uniform(0.3, 1.0) for _ in range(n)], 40.0)
    steam = mul(mul(steam, flicker),
                env_shape(n, [(0.0, 0.0), (0.05, 0.6), (0.12, 1.0), (0.3, 0.6), (dur, 0.0)]))

    td = 0.35
    tn = n_samples(td)
    thud = osc(lambda t: 70.0 * math.exp(-t * 6.0) + 48.0, td)
    thud = mul(thud, env_ad(tn, 0.002, 0.09))
    # crunch: stone grains cracking, thick at first and thinning out
    grains = [0.0] * tn
    for _ in range(90):
        at = int(tn * rng.random() ** 2.5)
        length = n_samples(rng.uniform(0.0008, 0.004))
        amp = rng.uniform(0.3, 1.0) * math.exp(-at / (0.08 * SR))
        for k in range(length):
            if at + k < tn:
                grains[at + k] += amp * rng.uniform(-1, 1) * (1.0 - k / length)
    crunch = lowpass_n(bandpass(grains, 1300.0, 1.2), 3500.0, 2)
    rumble = lowpass_n(white(rng, tn), 300.0, 3)
    rumble = mul(rumble, env_ad(tn, 0.002, 0.08))

    thud = fade_edges(thud, 0.002, 0.05)
    rumble = fade_edges(rumble, 0.002, 0.05)
    out = gain(steam, 0.35)
    mix_into(out, thud, at=0.005, g=1.0)
    mix_into(out, crunch, at=0.005, g=2.5)
    mix_into(out, rumble, at=0.005, g=9.0)
    return out


def make_currency_token_drop(rng):
    coin = [(1.0, 1.0), (2.76, 0.35), (5.4, 0.12)]
    out = []
    mix_into(out, bell(note_hz("B5"), 0.25, 0.09, coin), at=0.0, g=0.8)
    mix_into(out, bell(note_hz("E6"), 0.42, 0.16, coin), at=0.085, g=1.0)
    return out


def make_mission_complete(rng):
    # C major up the bell, then the whole chord rings out
    out = []
    arp = ["C5", "E5", "G5", "C6"]
    for k, name in enumerate(arp):
        mix_into(out, bell(note_hz(name), 0.6, 0.35), at=0.11 * k, g=0.7)
    for name, g in (("C6", 0.55), ("E6", 0.45), ("G6", 0.4), ("C5", 0.45)):
        mix_into(out, bell(note_hz(name), 1.35, 0.55), at=0.48, g=g)
    # a little glitter on top of the last chord
    for k in range(6):
        f = note_hz(rng.choice(["C7", "E7", "G7", "D7"]))
        mix_into(out, bell(f, 0.25, 0.06, [(1.0, 1.0), (2.0, 0.2)]), at=0.5 + 0.09 * k, g=0.12)
    out = out[:n_samples(1.85)]
    return fade_edges(out, 0.002, 0.25)


def make_mission_incomplete(rng):
    # a muted horn slumping down a semitone at a time, the last note wobbling
    notes = [("G4", 0.0, 0.3), ("F#4", 0.3, 0.3), ("F4", 0.6, 0.3), ("E4", 0.9, 0.6)]
    out = []
    for k, (name, at, dur) in enumerate(notes):
        f0 = note_hz(name) / 2.0
        last = k == len(notes) - 1
        if last:
            freq = lambda t, f0=f0: f0 * (1.0 + 0.025 * math.sin(TAU * 6.0 * t) * min(1.0, t / 0.15)) * (1.0 - 0.03 * t)
        else:
            freq = lambda t, f0=f0: f0 * (1.0 - 0.01 * t)
        tone = osc(freq, dur, "saw")
        if last:
            wah = lambda t: 300.0 + 1300.0 * (0.5 - 0.5 * math.cos(TAU * 3.0 * t)) * math.exp(-t * 1.5)
        else:
            wah = lambda t, d=dur: 300.0 + 1400.0 * math.sin(math.pi * min(1.0, t / d))
        tone = svf_lowpass(tone, wah, 2.5)
        m = len(tone)
        e = env_shape(m, [(0.0, 0.0), (0.025, 1.0), (dur - 0.06, 0.85), (dur - 0.005, 0.0), (dur, 0.0)])
        mix_into(out, mul(tone, e), at=at)
    return fade_edges(out, 0.002, 0.02)


def make_queen_danger(rng):
    # a sharp intake of breath that rises into a wailing tone
    dur = 0.7
    n = n_samples(dur)
    pitch = lambda t: 440.0 * 2.0 ** (t * 1.5)
    tone = osc(lambda t: pitch(t) * (1.0 + 0.02 * math.sin(TAU * 9.0 * t)), dur, "triangle")
    tone2 = osc(lambda t: pitch(t) * 2.0, dur)
    breath = white(rng, n)
    breath = [a + b for a, b in zip(bandpass(breath, lambda t: 900.0 + 1400.0 * t / dur, 4.0),
                                    gain(bandpass(breath, lambda t: 2400.0 + 900.0 * t / dur, 5.0), 0.6))]
    breath = lowpass_n(breath, 3500.0, 2)
    e_tone = env_shape(n, [(0.0, 0.0), (0.1, 0.0), (0.25, 1.0), (0.55, 0.9), (dur, 0.0)])
    e_breath = env_shape(n, [(0.0, 0.0), (0.03, 1.0), (0.18, 0.7), (0.35, 0.1), (dur, 0.0)])
    return [0.6 * a * e + 0.15 * b * e + 2.0 * c * eb
            for a, b, c, e, eb in zip(tone, tone2, breath, e_tone, e_breath)]


def make_big_knife(rng):
    # air parting: band-passed noise sweeping up and back down
    dur = 0.35
    n = n_samples(dur)
    centre = lambda t: 450.0 + 2400.0 * math.sin(math.pi * min(1.0, t / dur)) ** 1.5
    swish = lowpass_n(bandpass(white(rng, n), centre, 2.5), 5000.0, 2)
    body = lowpass_n(white(rng, n), 600.0, 2)
    e = [math.sin(math.pi * i / n) ** 2 for i in range(n)]
    skew = [math.exp(-((i / n - 0.42) ** 2) / 0.05) for i in range(n)]
    return [(s + 0.8 * b) * a * k for s, b, a, k in zip(swish, body, e, skew)]


def make_enemy_invade(rng):
    # a low, rough goblin grumble
    dur = 0.75
    n = n_samples(dur)
    jitter = lowpass([rng.uniform(-1, 1) for _ in range(n)], 8.0)
    freq = [78.0 * (1.0 + 0.1 * math.sin(TAU * 1.6 * i / SR)) * (1.0 + 0.6 * j) for i, j in enumerate(jitter)]
    buzz = osc(lambda t: freq[min(n - 1, int(t * SR))], dur, "saw")
    rough = [1.0 - 0.55 * (0.5 + 0.5 * math.sin(TAU * 27.0 * i / SR)) for i in range(n)]
    growl = svf_lowpass(mul(buzz, rough), lambda t: 500.0 + 500.0 * math.sin(math.pi * t / dur), 3.0)
    e = env_shape(n, [(0.0, 0.0), (0.06, 1.0), (0.5, 0.8), (dur, 0.0)])
    return mul(growl, e)


def make_enemy_death(rng):
    # a puff of smoke and a squeak that falls away
    dur = 0.5
    n = n_samples(dur)
    puff = lowpass_n(white(rng, n), lambda t: 1600.0 * math.exp(-t * 10.0) + 150.0, 3)
    puff = mul(puff, env_ad(n, 0.006, 0.08))
    squeak = osc(lambda t: (1500.0 * math.exp(-t * 3.2) + 250.0) * (1.0 + 0.03 * math.sin(TAU * 14.0 * t)), dur)
    squeak = mul(squeak, env_shape(n, [(0.0, 0.0), (0.03, 0.0), (0.06, 1.0), (0.3, 0.55), (dur, 0.0)]))
    return [3.0 * p + 0.45 * s for p, s in zip(puff, squeak)]


def make_click(rng):
    dur = 0.06
    n = n_samples(dur)
    tick = highpass(white(rng, n), 2000.0)
    tick = mul(tick, env_ad(n, 0.0003, 0.0025))
    tone = mul(osc(1900.0, dur), env_ad(n, 0.0005, 0.012))
    low = mul(osc(600.0, dur), env_ad(n, 0.0005, 0.008))
    return fade_edges([0.9 * a + 0.5 * b + 0.3 * c for a, b, c in zip(tick, tone, low)], 0.0003, 0.01)


def make_player_reach_target(rng):
    # quick rising run of chimes with sparkle dusted over it
    out = []
    run = ["C6", "D6", "E6", "G6", "A6", "C7"]
    for k, name in enumerate(run):
        mix_into(out, bell(note_hz(name), 0.5, 0.18, [(1.0, 1.0), (2.0, 0.3), (3.0, 0.1)]), at=0.06 * k, g=0.6 + 0.06 * k)
    for _ in range(10):
        f = rng.uniform(3000.0, 6500.0)
        mix_into(out, bell(f, 0.12, 0.03, [(1.0, 1.0)]), at=rng.uniform(0.05, 0.55), g=rng.uniform(0.08, 0.18))
    out = out[:n_samples(0.85)]
    return fade_edges(out, 0.002, 0.08)


def make_burn_lava(rng):
    dur = 0.7
    n = n_samples(dur)
    s = sizzle(rng, dur, 2800.0, 260.0)
    e = env_shape(n, [(0.0, 0.0), (0.015, 1.0), (0.15, 0.8), (dur, 0.0)])
    # the whump of catching fire under the sizzle
    flame = lowpass_n(white(rng, n), 400.0, 3)
    fe = env_ad(n, 0.006, 0.1)
    return [a * b + 3.0 * f * g for a, b, f, g in zip(s, e, flame, fe)]


def make_hurt_sound(rng):
    # a body blow and a short "oof" that drops
    dur = 0.32
    n = n_samples(dur)
    thump = lowpass_n(white(rng, n), lambda t: 700.0 * math.exp(-t * 18.0) + 100.0, 3)
    thump = mul(thump, env_ad(n, 0.003, 0.05))
    voice = osc(lambda t: 230.0 * math.exp(-t * 2.6), dur, "saw")
    voice = svf_lowpass(voice, lambda t: 900.0 - 1200.0 * t, 4.0)
    voice = mul(voice, env_shape(n, [(0.0, 0.0), (0.015, 1.0), (0.12, 0.8), (dur, 0.0)]))
    return [12.0 * a + 0.7 * b for a, b in zip(thump, voice)]


def make_currency_tokens_burn(rng):
    # the coin sings as it melts, pitch sagging, under a sizzle
    dur = 0.9
    n = n_samples(dur)
    s = sizzle(rng, dur, 3200.0, 160.0)
    se = env_shape(n, [(0.0, 0.0), (0.02, 1.0), (0.4, 0.6), (dur, 0.0)])
    metal = [0.0] * n
    for ratio, amp in ((1.0, 1.0), (2.76, 0.4), (5.4, 0.15)):
        tone = osc(lambda t, r=ratio: r * (1250.0 * math.exp(-t * 1.6) + 300.0), dur)
        for i in range(n):
            metal[i] += amp * tone[i]
    me = env_ad(n, 0.003, 0.3)
    return [0.6 * a * b + 0.45 * m * e for a, b, m, e in zip(s, se, metal, me)]


def make_popup(rng):
    # a bubble surfacing: a quick upward blip, a smaller one chasing it
    dur = 0.12
    n = n_samples(dur)

    def blip(f0, f1, seconds):
        m = n_samples(seconds)
        b = osc(lambda t: f0 + (f1 - f0) * (t / seconds) ** 0.6, seconds)
        return mul(b, env_shape(m, [(0.0, 0.0), (0.005, 1.0), (seconds * 0.4, 0.5), (seconds, 0.0)]))

    out = [0.0] * n
    mix_into(out, blip(300.0, 1100.0, 0.08), at=0.0)
    mix_into(out, blip(600.0, 1500.0, 0.06), at=0.055, g=0.45)
    pop = lowpass_n(white(rng, n), 3000.0, 2)
    pop = mul(pop, env_ad(n, 0.0008, 0.004))
    out = [a + 1.0 * b for a, b in zip(out[:n], pop)]
    return fade_edges(out, 0.0005, 0.01)


def make_rope_cut(rng):
    # a taut rope snapping: fibres popping in a quick run, one sharp crack, then the freed
    # ends whipping away with a falling twang
    dur = 0.4
    n = n_samples(dur)
    out = [0.0] * n
    fibres = highpass_n(crackle(rng, n_samples(0.05), 900.0, 0.2, 0.8), 2500.0, 2)
    mix_into(out, gain(fibres, 0.7), at=0.0)
    cn = n_samples(0.06)
    crack = highpass_n(white(rng, cn), 1200.0, 2)
    crack = [c * math.exp(-i / (0.008 * SR)) for i, c in enumerate(crack)]
    mix_into(out, crack, at=0.045, g=1.6)
    tn = n_samples(dur - 0.05)
    twang = osc(lambda t: 330.0 * math.exp(-t * 5.0) + 90.0, dur - 0.05, "saw")
    twang = svf_lowpass(twang, lambda t: 2600.0 * math.exp(-t * 6.0) + 300.0, 2.0)
    twang = [w * math.exp(-i / (0.07 * SR)) for i, w in enumerate(twang[:tn])]
    mix_into(out, twang, at=0.05, g=0.5)
    whip = bandpass(white(rng, tn), lambda t: 3000.0 * math.exp(-t * 4.0) + 500.0, 3.0)
    whip = mul(whip, env_shape(tn, [(0.0, 0.0), (0.02, 1.0), (0.15, 0.3), (dur - 0.05, 0.0)]))
    mix_into(out, whip, at=0.05, g=0.6)
    return out


def make_coin_tick(rng):
    dur = 0.08
    t = bell(2600.0, dur, 0.02, [(1.0, 1.0), (1.47, 0.5), (2.76, 0.25)], attack=0.0005)
    return fade_edges(t, 0.0005, 0.01)


def make_coin_spread(rng):
    # softer and duller than the counter tick: many of these play at once
    dur = 0.08
    t = bell(1750.0, dur, 0.018, [(1.0, 1.0), (2.0, 0.15)], attack=0.003)
    t = lowpass(t, 4000.0)
    return fade_edges(t, 0.001, 0.012)


def make_lava_loop(rng):
    # slow rumble with bubbles bursting; built wrap-around so it loops clean
    dur = 3.0
    n = n_samples(dur)
    xf = n_samples(0.25)
    raw = lowpass(lowpass(white(rng, n + xf), 160.0), 160.0)
    raw = highpass(raw, 30.0)
    swell = [1.0 + 0.3 * math.sin(TAU * i / n) + 0.15 * math.sin(TAU * 3.0 * i / n + 1.0) for i in range(n + xf)]
    raw = mul(raw, swell)
    # fold the overhang onto the start with an equal-power crossfade
    rumble = raw[:n]
    for i in range(xf):
        u = i / xf
        rumble[i] = raw[i] * math.sin(0.5 * math.pi * u) + raw[n + i] * math.cos(0.5 * math.pi * u)
    peak = max(abs(s) for s in rumble)
    rumble = gain(rumble, 0.55 / peak)

    loop = list(rumble)
    t = 0.0
    while t < dur:
        bd = rng.uniform(0.05, 0.12)
        f0 = rng.uniform(90.0, 260.0)
        rise = rng.uniform(1.5, 3.0)
        b = osc(lambda tt, f0=f0, rise=rise: f0 * (1.0 + rise * tt / bd), bd)
        b = mul(b, env_shape(len(b), [(0.0, 0.0), (0.004, 1.0), (bd * 0.5, 0.6), (bd, 0.0)]))
        b = gain(b, rng.uniform(0.15, 0.4))
        # the burst at the top of the bubble
        pop_n = n_samples(0.02)
        pop = lowpass_n(white(rng, pop_n), 900.0, 2)
        pop = mul(pop, env_ad(pop_n, 0.0005, 0.004))
        mix_into(b, gain(pop, rng.uniform(0.2, 0.5)), at=bd * 0.8)
        mix_wrapped(loop, b, n_samples(t))
        t += rng.uniform(0.08, 0.35)
    return remove_dc(loop)


def make_water_loop(rng):
    # soft pouring and landing: a low wash with small bubbly plinks; wraps sample-exactly
    dur = 2.5
    n = n_samples(dur)
    xf = n_samples(0.2)
    raw = bandpass(white(rng, n + xf), 700.0, 0.7)
    raw = lowpass(raw, 1800.0)
    wash = raw[:n]
    for i in range(xf):
        u = i / xf
        wash[i] = raw[i] * math.sin(0.5 * math.pi * u) + raw[n + i] * math.cos(0.5 * math.pi * u)
    peak = max(abs(s) for s in wash)
    loop = gain(wash, 0.35 / peak)
    t = 0.0
    while t < dur:
        bd = rng.uniform(0.03, 0.07)
        f0 = rng.uniform(500.0, 1100.0)
        b = osc(lambda tt, f0=f0: f0 * (1.0 + 1.8 * tt / bd), bd)
        b = mul(b, env_shape(len(b), [(0.0, 0.0), (0.003, 1.0), (bd, 0.0)]))
        mix_wrapped(loop, gain(b, rng.uniform(0.08, 0.22)), n_samples(t))
        t += rng.uniform(0.04, 0.16)
    return remove_dc(loop)


def make_music_loop(rng):
    # a bouncy marimba tune over a plucked bass: C - Am - F - G, four bars
    bpm = 100
    beat = int(round(SR * 60.0 / bpm))
    eighth = beat // 2
    bars = 4
    n = beat * 4 * bars
    buf = [0.0] * n

    def marimba(freq, seconds, tau):
        m = n_samples(seconds)
        out = [0.0] * m
        for ratio, amp, k in ((1.0, 1.0, 1.0), (3.93, 0.25, 4.0), (9.2, 0.05, 9.0)):
            f = freq * ratio
            if f > SR / 2.5:
                continue
            tone = osc(f, seconds)
            e = env_ad(m, 0.0015, tau / k)
            for i in range(m):
                out[i] += amp * tone[i] * e[i]
        return fade_edges(out, 0.0015, 0.08)

    def bass(freq, seconds):
        m = n_samples(seconds)
        tone = lowpass_n(osc(freq, seconds, "triangle"), 1200.0, 2)
        tone2 = osc(freq * 2.0, seconds)
        e = env_ad(m, 0.004, 0.18)
        return fade_edges([(0.8 * a + 0.2 * b) * c for a, b, c in zip(tone, tone2, e)], 0.004, 0.03)

    def pluck(freq, seconds):
        m = n_samples(seconds)
        tone = lowpass(osc(freq, seconds, "square"), 1400.0)
        return fade_edges(mul(tone, env_ad(m, 0.003, 0.06)), 0.003, 0.02)

    def hat(seconds):
        m = n_samples(seconds)
        h = highpass(white(rng, m), 6000.0)
        return fade_edges(mul(h, env_ad(m, 0.0005, 0.012)), 0.0005, 0.005)

    # melody: (eighth index, name); each note rings on its own
    melody = [
        # bar 1, C
        (0, "E5"), (1, "G5"), (2, "C6"), (3, "G5"), (4, "A5"), (5, "G5"), (6, "E5"),
        # bar 2, Am
        (8, "C5"), (9, "E5"), (10, "A5"), (11, "B5"), (12, "C6"), (13, "B5"), (14, "A5"), (15, "E5"),
        # bar 3, F
        (16, "F5"), (17, "A5"), (18, "C6"), (19, "A5"), (20, "D6"), (21, "C6"), (22, "A5"),
        # bar 4, G, leaning back into the top
        (24, "G5"), (25, "B5"), (26, "D6"), (27, "B5"), (28, "A5"), (29, "G5"), (30, "F5"), (31, "D5"),
    ]
    for step, name in melody:
        mix_wrapped(buf, gain(marimba(note_hz(name), 0.7, 0.35), 0.5), step * eighth)

    chords = [
        ("C3", "G3", ["C4", "E4", "G4"]),
        ("A2", "E3", ["A3", "C4", "E4"]),
        ("F2", "C3", ["A3", "C4", "F4"]),
        ("G2", "D3", ["B3", "D4", "G4"]),
    ]
    for bar, (root, fifth, triad) in enumerate(chords):
        base = bar * 4 * beat
        for q, name in enumerate([root, fifth, root, fifth]):
            f = note_hz(name)
            if q == 2:
                f *= 2.0  # octave jump on beat three keeps it bouncing
            mix_wrapped(buf, gain(bass(f, 0.45), 0.45), base + q * beat)
        for q in (1, 3):
            for name in triad:
                mix_wrapped(buf, gain(pluck(note_hz(name), 0.2), 0.06), base + q * beat + eighth)
        for e8 in range(8):
            g = 0.05 if e8 % 2 else 0.025
            mix_wrapped(buf, gain(hat(0.05), g), base + e8 * eighth)
    return remove_dc(buf)


# ---------------------------------------------------------------- longer tracks

SCALE = ["C", "D", "E", "F", "G", "A", "B"]


def scale_note(degree):
    """Degree 0 is C4; 7 is C5. Diatonic C major."""
    octave, step = divmod(degree, 7)
    return "%s%d" % (SCALE[step], 4 + octave)


# chord -> (root name, degrees of its triad counted from C4)
CHORDS = {
    "C": ("C3", (0, 2, 4)), "Dm": ("D3", (1, 3, 5)), "Em": ("E3", (2, 4, 6)), "F": ("F2", (3, 5, 7)),
    "G": ("G2", (4, 6, 8)), "Am": ("A2", (5, 7, 9)),
}


class Voices:
    """Tone makers with a cache: a tune repeats the same few notes many times."""

    def __init__(self, rng):
        self.rng = rng
        self.cache = {}

    def get(self, key, make):
        if key not in self.cache:
            self.cache[key] = make()
        return self.cache[key]

    def marimba(self, freq, seconds=0.7, tau=0.35):
        def make():
            m = n_samples(seconds)
            out = [0.0] * m
            for ratio, amp, k in ((1.0, 1.0, 1.0), (3.93, 0.25, 4.0), (9.2, 0.05, 9.0)):
                f = freq * ratio
                if f > SR / 2.5:
                    continue
                tone = osc(f, seconds)
                e = env_ad(m, 0.0015, tau / k)
                for i in range(m):
                    out[i] += amp * tone[i] * e[i]
            return fade_edges(out, 0.0015, 0.08)
        return self.get(("marimba", freq, seconds, tau), make)

    def bass(self, freq, seconds=0.45):
        def make():
            m = n_samples(seconds)
            tone = lowpass_n(osc(freq, seconds, "triangle"), 1200.0, 2)
            tone2 = osc(freq * 2.0, seconds)
            e = env_ad(m, 0.004, 0.18)
            return fade_edges([(0.8 * a + 0.2 * b) * c for a, b, c in zip(tone, tone2, e)], 0.004, 0.03)
        return self.get(("bass", freq, seconds), make)

    def pluck(self, freq, seconds=0.2):
        def make():
            m = n_samples(seconds)
            tone = lowpass(osc(freq, seconds, "square"), 1400.0)
            return fade_edges(mul(tone, env_ad(m, 0.003, 0.06)), 0.003, 0.02)
        return self.get(("pluck", freq, seconds), make)

    def pad(self, freq, seconds):
        # soft organ-like chord tone: slow swell, slight detune for width
        def make():
            m = n_samples(seconds)
            a = osc(freq, seconds)
            b = osc(freq * 1.004, seconds, "triangle")
            e = env_shape(m, [(0.0, 0.0), (seconds * 0.3, 1.0), (seconds * 0.75, 0.7), (seconds, 0.0)])
            return [(0.7 * x + 0.3 * y) * g for x, y, g in zip(a, b, e)]
        return self.get(("pad", freq, seconds), make)

    def hat(self, variant):
        def make():
            m = n_samples(0.05)
            h = highpass(white(self.rng, m), 6000.0)
            return fade_edges(mul(h, env_ad(m, 0.0005, 0.012)), 0.0005, 0.005)
        return self.get(("hat", variant), make)

    def kick(self):
        def make():
            d = 0.18
            m = n_samples(d)
            tone = osc(lambda t: 55.0 + 90.0 * math.exp(-t * 40.0), d)
            return fade_edges(mul(tone, env_ad(m, 0.001, 0.06)), 0.001, 0.02)
        return self.get(("kick",), make)


# the rhythm of a melody bar, in eighths: which of the eight get a note
RHYTHMS = [
    (0, 1, 2, 3, 4, 5, 6),
    (0, 2, 3, 4, 6),
    (0, 1, 2, 4, 5, 6, 7),
    (0, 2, 4, 5, 6),
    (0, 3, 4, 6, 7),
    (0, 1, 2, 3, 4, 5, 6, 7),
]


def melody_bar(rng, chord, rhythm, low, high, start):
    """A walk over the chord's tones with steps between, kept in [low, high]."""
    tones = CHORDS[chord][1]
    notes = []
    d = start
    for k, e8 in enumerate(rhythm):
        if e8 % 2 == 0:
            # on the beat: the nearest chord tone (in any octave) to where the walk is
            options = [t + 7 * o for t in tones for o in (-1, 0, 1) if low <= t + 7 * o <= high]
            d = min(options, key=lambda t: (abs(t - d), rng.random()))
        else:
            d = max(low, min(high, d + rng.choice((-1, 1, 1, 2, -2))))
        notes.append((e8, d))
        if k == len(rhythm) - 1:
            continue
        d += rng.choice((-2, -1, 1, 2, 3))
    return notes, d


def build_track(rng, bpm, sections, parts):
    """sections: list of (chords of each bar, section style). Returns a loop buffer."""
    v = Voices(rng)
    beat = int(round(SR * 60.0 / bpm))
    eighth = beat // 2
    bars = sum(len(c) for c, _ in sections)
    n = beat * 4 * bars
    buf = [0.0] * n
    bar = 0
    motifs = {}
    walk = 9
    for chords, style in sections:
        lead = parts[style]
        # one melody per section style, reused with small changes when the style comes back
        key = style
        fresh = key not in motifs
        if fresh:
            motifs[key] = []
        for i, chord in enumerate(chords):
            base = bar * 4 * beat
            root, triad = CHORDS[chord]
            # melody
            if lead.get("melody", 0.0) > 0:
                if fresh or i >= len(motifs[key]):
                    rhythm = RHYTHMS[rng.randrange(len(RHYTHMS))]
                    notes, walk = melody_bar(rng, chord, rhythm, lead["low"], lead["high"], walk)
                    motifs[key].append(notes)
                else:
                    notes = list(motifs[key][i])
                    if rng.random() < 0.5:
                        # vary the bar's end: a new last note from the chord
                        e8, d = notes[-1]
                        notes[-1] = (e8, d + rng.choice((-2, 2, 7 if d + 7 <= lead["high"] + 3 else -7)))
                up = 7 * lead.get("octave", 0)
                for e8, d in notes:
                    f = note_hz(scale_note(d + up))
                    mix_wrapped(buf, gain(v.marimba(f, lead.get("ring", 0.7), lead.get("tau", 0.35)), lead["melody"]),
                                base + e8 * eighth)
            # bass: root and fifth, the octave jump on beat three
            if lead.get("bass", 0.0) > 0:
                fr = note_hz(root)
                pattern = lead.get("bass_pattern", (1.0, 1.5, 2.0, 1.5))
                for q, ratio in enumerate(pattern):
                    if ratio:
                        mix_wrapped(buf, gain(v.bass(fr * ratio), lead["bass"]), base + q * beat)
            if lead.get("pluck", 0.0) > 0:
                for q in (1, 3):
                    for d in triad:
                        mix_wrapped(buf, gain(v.pluck(note_hz(scale_note(d))), lead["pluck"]), base + q * beat + eighth)
            if lead.get("pad", 0.0) > 0:
                for d in triad:
                    mix_wrapped(buf, gain(v.pad(note_hz(scale_note(d - 7)), 4 * beat / SR * 1.05), lead["pad"]), base)
            if lead.get("hats", 0.0) > 0:
                for e8 in range(8):
                    g = lead["hats"] if e8 % 2 else lead["hats"] * 0.5
                    mix_wrapped(buf, gain(v.hat(e8 % 3), g), base + e8 * eighth)
            if lead.get("kick", 0.0) > 0:
                for q in (0, 2):
                    mix_wrapped(buf, gain(v.kick(), lead["kick"]), base + q * beat)
            bar += 1
    return remove_dc(buf)


def make_music_play(rng):
    # the mission's tune: 28 bars at 100 bpm (67.2 s) in six sections before it comes round
    parts = {
        "A": {"melody": 0.5, "low": 7, "high": 13, "bass": 0.45, "pluck": 0.06, "hats": 0.05},
        "A2": {"melody": 0.45, "low": 7, "high": 13, "octave": 0, "bass": 0.45, "pluck": 0.06, "hats": 0.05, "kick": 0.25},
        "B": {"melody": 0.45, "low": 9, "high": 15, "bass": 0.4, "pluck": 0.07, "hats": 0.06, "kick": 0.3,
              "bass_pattern": (1.0, 2.0, 1.5, 2.0)},
        "C": {"melody": 0.4, "low": 5, "high": 11, "ring": 1.1, "tau": 0.55, "bass": 0.35, "pad": 0.05,
              "bass_pattern": (1.0, 0, 1.5, 0)},
    }
    sections = [
        (["C", "Am", "F", "G"], "A"),
        (["C", "Am", "F", "G"], "A"),
        (["F", "G", "Em", "Am"], "B"),
        (["Dm", "G", "C", "Am"], "C"),
        (["C", "Am", "F", "G"], "A2"),
        (["F", "G", "Em", "Am"], "B"),
        (["Dm", "Em", "F", "G"], "A2"),
    ]
    return build_track(rng, 100, sections, parts)


def make_music_menu(rng):
    # the menus' tune: calmer, 20 bars at 84 bpm (57 s), chords on a soft pad
    parts = {
        "A": {"melody": 0.35, "low": 7, "high": 12, "ring": 1.0, "tau": 0.5, "bass": 0.3, "pad": 0.06,
              "bass_pattern": (1.0, 0, 1.5, 0)},
        "B": {"melody": 0.3, "low": 9, "high": 14, "ring": 1.0, "tau": 0.5, "bass": 0.3, "pad": 0.07, "hats": 0.025,
              "bass_pattern": (1.0, 0, 1.5, 2.0)},
        "C": {"melody": 0.0, "low": 7, "high": 12, "bass": 0.3, "pad": 0.08, "pluck": 0.04,
              "bass_pattern": (1.0, 0, 0, 0)},
    }
    sections = [
        (["C", "F", "Am", "G"], "A"),
        (["F", "C", "Dm", "G"], "B"),
        (["C", "F", "Am", "G"], "A"),
        (["Am", "F", "C", "G"], "C"),
        (["F", "C", "Dm", "G"], "B"),
    ]
    return build_track(rng, 84, sections, parts)


# file, builder, kind, what it is, the game's clip name (None: used by file)
CLIPS = [
    ("stick.wav", make_stick, "fx", "a wooden bar sliding in its slot, ending in a soft knock", "_stick"),
    ("block.wav", make_block, "fx", "lava turning to stone: steam hiss over a crunchy stone thud", "_block"),
    ("currency_token_drop.wav", make_currency_token_drop, "fx", "bright two-note coin pickup", "_currencyTokenDrop"),
    ("mission_complete.wav", make_mission_complete, "fx", "short happy fanfare, C major arpeggio on bells", "_missionComplete"),
    ("mission_incomplete.wav", make_mission_incomplete, "fx", "sad descending muted-horn wah-wah", "_missionIncomplete"),
    ("queen_danger.wav", make_queen_danger, "fx", "alarmed gasp rising into a wailing tone", "_queenDanger"),
    ("big_knife.wav", make_big_knife, "fx", "whoosh for panel slides and sword swings", "_bigKnife"),
    ("enemy_invade.wav", make_enemy_invade, "fx", "low goblin growl", "_enemyInvade"),
    ("enemy_death.wav", make_enemy_death, "fx", "cartoon poof with a falling squeak", "_enemyDeath"),
    ("click.wav", make_click, "fx", "crisp UI click", "_click"),
    ("player_reach_target.wav", make_player_reach_target, "fx", "rising sparkly chime when the hero reaches his goal", "_playerReachTarget"),
    ("burn_lava.wav", make_burn_lava, "fx", "sizzling burn", "_burnLava"),
    ("hurt_sound.wav", make_hurt_sound, "fx", "cartoon oof and body thump", "_hurtSound"),
    ("currency_tokens_burn.wav", make_currency_tokens_burn, "fx", "coins melting: sizzle with a sagging metallic ring", "_currencyTokensBurn"),
    ("popup.wav", make_popup, "fx", "bubbly pop for popups", "_popup"),
    ("rope_cut.wav", make_rope_cut, "fx", "a taut rope snapping: popping fibres, a crack and a falling twang", "_ropeCut"),
    ("coin_tick.wav", make_coin_tick, "fx", "tiny coin tick for counters", None),
    ("coin_spread.wav", make_coin_spread, "fx", "softer tick for coins bursting out", None),
    ("lava_loop.wav", make_lava_loop, "loop", "seamless 3 s loop of bubbling lava", None),
    ("water_loop.wav", make_water_loop, "loop", "seamless 2.5 s loop of soft pouring water, its level set by the drops in motion", None),
    ("music_loop.wav", make_music_loop, "music", "cheerful background music, seamless loop", None),
    ("music_play.wav", make_music_play, "music", "the missions' tune, 67 s in seven sections before it loops", None),
    ("music_menu.wav", make_music_menu, "music", "the menus' calmer tune on a soft pad, 57 s before it loops", None),
]


def write_wav(path, samples):
    ints = [max(-32767, min(32767, int(round(s * 32767.0)))) for s in samples]
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(struct.pack("<%dh" % len(ints), *ints))


def write_readme():
    lines = [
        "# Sounds",
        "",
        "Every file here is generated by `tools/make_sounds.py` (no outside audio).",
        "Regenerate with `python3 tools/make_sounds.py`. All are 16-bit mono PCM WAV at 22050 Hz.",
        "The two loops have no fades: they are built to wrap sample-exactly, so play them looped.",
        "",
    ]
    for name, _, _, what, clip in CLIPS:
        tag = " [`%s`]" % clip if clip else ""
        lines.append("- `%s`%s: %s." % (name, tag, what))
    with open(os.path.join(OUT_DIR, "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, build, kind, _, _ in CLIPS:
        rng = random.Random("%d:%s" % (SEED, name))
        samples = build(rng)
        if kind == "fx":
            samples = fade_edges(samples, 0.001, 0.005)
            samples = normalise(samples, EFFECT_PEAK_DB)
        elif kind == "loop":
            samples = normalise(samples, EFFECT_PEAK_DB)
        else:
            samples = normalise(samples, MUSIC_PEAK_DB)
        write_wav(os.path.join(OUT_DIR, name), samples)
        print("%-28s %6.3f s" % (name, len(samples) / SR))
    write_readme()


if __name__ == "__main__":
    main()
