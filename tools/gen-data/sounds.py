"""The game's sound effects, synthesised from sines and seeded noise.

Each effect is built as a float array at 22050 Hz (the rate the game mixes at), faded in
and out so it never clicks, encoded with oggenc under a fixed stream serial, decoded again
and re-levelled until its decoded loudness sits at its group's level (see LEVEL_GROUPS).
Noise comes from seeded generators, so every run writes the same bytes.
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 22050
# Each decoded effect lands this close to its group's level (dB), and its peak stays below
# the ceiling (dBFS) so that nothing clips on the way to the speakers.
LEVEL_TOLERANCE_DB = 0.25
PEAK_CEILING_DB = -1.5


def seconds(duration):
    return np.arange(int(round(duration * RATE))) / RATE


def silence(duration):
    return np.zeros(int(round(duration * RATE)))


def fade(x, fade_in, fade_out):
    """Raised-cosine fades at both ends, in seconds."""
    x = x.copy()
    n_in = max(1, int(fade_in * RATE))
    n_out = max(1, int(fade_out * RATE))
    x[:n_in] *= 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, n_in))
    x[-n_out:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, n_out))
    return x


def mix(length, *parts):
    """Sum (start_seconds, signal) pairs into one array of the given length."""
    out = silence(length)
    for start, sig in parts:
        i = int(round(start * RATE))
        n = min(len(sig), len(out) - i)
        out[i:i + n] += sig[:n]
    return out


def band(x, low, high, soft=0.25):
    """Band-pass through the spectrum with smooth (log-gaussian) edges."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / RATE)
    f = np.maximum(f, 1.0)
    gain = np.ones_like(f)
    if low > 0:
        gain *= 1.0 / (1.0 + np.exp(-(np.log(f) - np.log(low)) / soft))
    if high > 0:
        gain *= 1.0 / (1.0 + np.exp((np.log(f) - np.log(high)) / soft))
    return np.fft.irfft(spectrum * gain, len(x))


def noise(duration, seed):
    return np.random.RandomState(seed).uniform(-1.0, 1.0, int(round(duration * RATE)))


def partials(freq, duration, overtones, attack=0.004):
    """Sum of sine partials: overtones is a list of (frequency ratio, amplitude, decay time)."""
    t = seconds(duration)
    out = np.zeros_like(t)
    for ratio, amp, decay in overtones:
        out += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t / decay)
    n = max(1, int(attack * RATE))
    out[:n] *= np.linspace(0, 1, n)
    return out


def bell(freq, duration):
    return partials(freq, duration, [(1, 1.0, 0.28), (2.0, 0.45, 0.12), (3.01, 0.25, 0.06),
                                     (4.2, 0.12, 0.03)], attack=0.002)


def marimba(freq, duration):
    return partials(freq, duration, [(1, 1.0, 0.22), (3.93, 0.35, 0.035), (9.2, 0.12, 0.01)],
                    attack=0.003)


def glock(freq, duration):
    return partials(freq, duration, [(1, 1.0, 0.45), (2.76, 0.4, 0.15), (5.4, 0.2, 0.05),
                                     (8.93, 0.08, 0.02)], attack=0.0015)


def soft_tone(freq, duration, attack=0.02, release=0.12, second=0.18):
    t = seconds(duration)
    sig = np.sin(2 * np.pi * freq * t) + second * np.sin(4 * np.pi * freq * t)
    env = np.minimum(1.0, t / attack) * np.minimum(1.0, (duration - t) / release)
    return sig * np.clip(env, 0, 1)


def glide(f0, f1, duration):
    """A sine whose pitch slides smoothly (exponentially) from f0 to f1."""
    t = seconds(duration)
    freq = f0 * (f1 / f0) ** (t / duration)
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    return np.sin(phase)


def brass(freq, duration, vibrato=0.0):
    """A warm horn-like note: harmonics falling off as 1/n, with a swell."""
    t = seconds(duration)
    f = freq * (1 + vibrato * np.sin(2 * np.pi * 5.5 * t) * np.minimum(1, t / 0.3))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    sig = np.zeros_like(t)
    for n in range(1, 9):
        sig += np.sin(n * phase) / n ** 1.3
    env = np.minimum(1.0, t / 0.03) * np.minimum(1.0, (duration - t) / 0.08)
    return sig * np.clip(env, 0, 1)


# ------------------------------------------------------------------ the effects

def click():
    """A short bright tick for button presses."""
    d = 0.03
    t = seconds(d)
    tone = np.sin(2 * np.pi * 2600 * t) * np.exp(-t / 0.005)
    burst = band(noise(d, 11), 2500, 7000) * np.exp(-t / 0.003)
    return fade(tone + 0.8 * burst, 0.0015, 0.012)


def click2():
    """A lower, woody tock: clearly a different button than click."""
    d = 0.05
    t = seconds(d)
    body = glide(950, 620, d) * np.exp(-t / 0.012)
    knock = np.sin(2 * np.pi * 2650 * t) * np.exp(-t / 0.004)
    return fade(body + 0.35 * knock, 0.0010, 0.02)


def flip_piece():
    """A card turning over: a quick rising swish ending in a light snap."""
    d = 0.12
    t = seconds(d)
    swish_env = np.sin(np.pi * np.clip(t / 0.09, 0, 1)) ** 2
    swish = band(noise(d, 21), 1200, 6000) * swish_env
    snap = mix(d, (0.075, band(noise(0.02, 22), 2000, 8000) * np.exp(-seconds(0.02) / 0.004)),
               (0.075, np.sin(2 * np.pi * 1400 * seconds(0.03)) * np.exp(-seconds(0.03) / 0.006)))
    return fade(0.7 * swish + snap, 0.004, 0.025)


def tick():
    """The clock's tick, heard every second, so it is short and mellow."""
    d = 0.05
    t = seconds(d)
    sig = (np.sin(2 * np.pi * 1500 * t) * np.exp(-t / 0.006)
           + 0.5 * np.sin(2 * np.pi * 950 * t) * np.exp(-t / 0.01))
    return fade(sig, 0.0015, 0.02)


def hit():
    """A found pair: a bright rising major arpeggio on bells."""
    notes = [1046.5, 1318.5, 1568.0, 2093.0]
    d = 0.62
    parts = [(i * 0.075, bell(f, d - i * 0.075)) for i, f in enumerate(notes)]
    return fade(mix(d, *parts), 0.002, 0.12)


def hit2():
    """A found pair: marimba notes climbing to a high octave."""
    notes = [784.0, 987.8, 1174.7, 1568.0]
    d = 0.7
    parts = [(i * 0.065, marimba(f, d - i * 0.065)) for i, f in enumerate(notes)]
    parts.append((4 * 0.065, 0.6 * marimba(1975.5, d - 4 * 0.065)))
    return fade(mix(d, *parts), 0.002, 0.15)


def hit3():
    """A found pair: a two-note glockenspiel chime with a sparkle on top."""
    d = 0.75
    rng = np.random.RandomState(31)
    parts = [(0.0, glock(1318.5, d)), (0.11, glock(1975.5, d - 0.11))]
    for k in range(6):
        f = 3000 + 400 * k + rng.uniform(-60, 60)
        parts.append((0.16 + 0.045 * k, 0.22 * glock(f, 0.25)))
    return fade(mix(d, *parts), 0.0015, 0.2)


def miss():
    """No pair: two soft notes stepping gently down."""
    d = 0.46
    return fade(mix(d, (0.0, soft_tone(440.0, 0.2)), (0.17, soft_tone(349.2, 0.29, release=0.2))),
                0.01, 0.06)


def miss2():
    """No pair: a mellow low 'boo-bop'."""
    d = 0.42
    def hum(f, dur):
        t = seconds(dur)
        sig = np.sin(2 * np.pi * f * t) + 0.12 * np.sin(6 * np.pi * f * t)
        env = np.minimum(1, t / 0.025) * np.exp(-t / (dur * 0.6))
        return fade(sig * env, 0.001, 0.04)
    return fade(mix(d, (0.0, hum(293.7, 0.18)), (0.16, hum(220.0, 0.26))), 0.008, 0.08)


def miss3():
    """No pair: a slow, soft slide downwards with a slight wobble."""
    d = 0.55
    t = seconds(d)
    f = 520 * (330 / 520) ** (t / d) * (1 + 0.012 * np.sin(2 * np.pi * 6 * t))
    phase = 2 * np.pi * np.cumsum(f) / RATE
    sig = np.sin(phase) + 0.2 * np.sin(2 * phase)
    env = np.minimum(1, t / 0.03) * np.minimum(1, (d - t) / 0.25)
    return fade(sig * env, 0.01, 0.05)


def cheering():
    """The whole board cleared: a short fanfare, sparkles and a patter of applause."""
    d = 2.6
    rng = np.random.RandomState(41)
    g4, c5, e5, g5, c6 = 392.0, 523.3, 659.3, 784.0, 1046.5
    fan = [(0.0, brass(g4, 0.16)), (0.15, brass(c5, 0.16)), (0.30, brass(e5, 0.16)),
           (0.45, brass(g5, 0.3)), (0.72, brass(e5, 0.14)), (0.85, brass(g5, 1.05, 0.006)),
           (0.85, 0.8 * brass(c5, 1.05, 0.006)), (0.85, 0.6 * brass(c6, 1.05, 0.006))]
    fanfare = mix(d, *fan)
    sparkles = []
    for k in range(22):
        start = 0.5 + rng.uniform(0, 1.8)
        f = rng.uniform(2400, 4800)
        sparkles.append((start, glock(f, 0.3) * rng.uniform(0.25, 0.5)))
    sparkle = mix(d, *sparkles)
    claps = []
    for k in range(140):
        start = 0.35 + 2.0 * rng.beta(1.6, 1.8)
        length = 0.03
        c = band(rng.uniform(-1, 1, len(seconds(length))), 900, 4500) * np.exp(-seconds(length) / 0.006)
        claps.append((start, c * rng.uniform(0.3, 0.7)))
    applause = mix(d, *claps)
    out = 0.55 * fanfare + 0.5 * sparkle + 0.6 * applause
    return fade(out, 0.005, 0.5)


EFFECTS = [
    ("flip-piece", flip_piece), ("hit", hit), ("hit2", hit2), ("hit3", hit3),
    ("miss", miss), ("miss2", miss2), ("miss3", miss3), ("tick", tick),
    ("cheering", cheering), ("click", click), ("click2", click2),
]

# How loud each effect plays (K-weighted level, dB; see k_weighted_level_db). A found pair
# and the cheering stand out; a turn and a press are plain; a miss, the commonest outcome of
# a turn, is soft; the clock's tick and the hover click stay in the background.
# group, level, effects
LEVEL_GROUPS = [
    ("reward", -14.0, ["hit", "hit2", "hit3", "cheering"]),
    ("action", -18.0, ["flip-piece", "click2"]),
    ("miss", -20.0, ["miss", "miss2", "miss3"]),
    ("background", -24.0, ["click", "tick"]),
]
LEVELS_DB = {name: level for _group, level, names in LEVEL_GROUPS for name in names}


# ------------------------------------------------------------------ loudness

# K-weighting as loudness meters publish it for 48 kHz: a high shelf (about +4 dB above
# 2 kHz, for the head's effect on what reaches the ear) and then a high-pass near 38 Hz.
# Each section is (b0, b1, b2), (1, a1, a2).
K_SHELF_48K = ((1.53512485958697, -2.69169618940638, 1.19839281085285),
               (1.0, -1.69065929318241, 0.73248077421585))
K_HIGH_PASS_48K = ((1.0, -2.0, 1.0), (1.0, -1.99004745483398, 0.99007225036621))


def section_at(section, rate):
    """The same analogue section as a 48 kHz one, rebuilt for another sample rate.

    A section made by the bilinear transform gives back its analogue corner, Q and its gains
    at low, middle and high frequencies; those are rate-free, so the section is built again
    from them with the corner pre-warped for the new rate.
    """
    (b0, b1, b2), (_one, a1, a2) = section
    k = np.sqrt((1 + a1 + a2) / (1 - a1 + a2))
    k_over_q = 2 * (1 - a2) / (1 - a1 + a2)
    q = k / k_over_q
    low = (b0 + b1 + b2) / (1 + a1 + a2)
    middle = (b0 - b2) / (1 - a2)
    high = (b0 - b1 + b2) / (1 - a1 + a2)
    corner = 48000 / np.pi * np.arctan(k)
    kr = np.tan(np.pi * corner / rate)
    a0 = 1 + kr / q + kr * kr
    return ((float((high + middle * kr / q + low * kr * kr) / a0),
             float(2 * (low * kr * kr - high) / a0),
             float((high - middle * kr / q + low * kr * kr) / a0)),
            (1.0, float(2 * (kr * kr - 1) / a0), float((1 - kr / q + kr * kr) / a0)))


K_WEIGHTING = [section_at(K_SHELF_48K, RATE), section_at(K_HIGH_PASS_48K, RATE)]


def filter_section(section, x):
    (b0, b1, b2), (_one, a1, a2) = section
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for v in x:
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def k_weighted_level_db(samples):
    """Mean square of the K-weighted signal over the whole effect, in dB.

    No gating and no -0.691 offset: a full-scale 1 kHz sine reads about -2.3. An effect is
    short and all of it is heard, so all of it counts.
    """
    x = [float(v) for v in np.asarray(samples, dtype=np.float64).reshape(-1)]
    for section in K_WEIGHTING:
        x = filter_section(section, x)
    y = np.array(x)
    return 10 * np.log10(max(1e-20, float(np.mean(y * y))))


# ------------------------------------------------------------------ encoding

def write_wav(path, samples):
    data = np.clip(np.rint(samples * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        channels = w.getnchannels()
    data = np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0
    return data.reshape(-1, channels)


def encode(samples, out_path, serial, workdir):
    wav = os.path.join(workdir, "in.wav")
    write_wav(wav, samples)
    subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", str(serial), "-o", out_path, wav],
                   check=True)
    back = os.path.join(workdir, "out.wav")
    subprocess.run(["oggdec", "-Q", "-o", back, out_path], check=True)
    return read_wav(back)


def peak_db(samples):
    return 20 * np.log10(max(1e-9, float(np.max(np.abs(samples)))))


def write(out_dir):
    folder = os.path.join(out_dir, "sounds")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for index, (name, make) in enumerate(EFFECTS):
            raw = make()
            target = LEVELS_DB[name]
            gain = 10 ** ((target - k_weighted_level_db(raw)) / 20)
            path = os.path.join(folder, name + ".ogg")
            for _attempt in range(6):
                decoded = encode(raw * gain, path, 7100 + index, work)
                got = k_weighted_level_db(decoded)
                if abs(got - target) <= LEVEL_TOLERANCE_DB:
                    break
                # Vorbis moves the level a little; aim again from what came out.
                gain *= 10 ** ((target - got) / 20)
            else:
                raise RuntimeError("%s: decoded level %.2f dB stays off its %.1f dB"
                                   % (name, got, target))
            if peak_db(decoded) >= PEAK_CEILING_DB:
                raise RuntimeError("%s: decoded peak %.2f dBFS at %.1f dB, no headroom left"
                                   % (name, peak_db(decoded), target))
