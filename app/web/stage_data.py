#!/usr/bin/env python3
"""Stages the data folder that the browser build preloads.

Everything the scene reads comes from data/, except the sounds and the font:
  - interface sounds as synthesised;
  - each music track cut to a short excerpt (fading in and out) at half the sample rate: the full
    loops are 3.8 MB of PCM that gzip hardly shrinks, more than the whole first download may weigh;
  - the font reduced to the code points the text atlas bakes (Latin, Latin-1, Latin Extended-A,
    Cyrillic, punctuation), about 40 KB instead of 740 KB.

Usage: stage_data.py --data DIR --sounds DIR --font TTF --out DIR [--music-seconds S] [--music-rate HZ]
"""
import argparse
import array
import math
import shutil
import subprocess
import sys
import wave
from pathlib import Path

# The raw assets (the language files) are served beside the page and fetched when needed.
DATA_FOLDERS = ["Scene", "Shop", "Resources/Settings"]
MUSIC = ["MistyPads", "MoonArpeggio", "StarBells"]
FONT_RANGES = "U+20-7E,U+A0-FF,U+100-17F,U+400-45F,U+2010-2026,U+FFFD"


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            sys.exit(f"stage_data: {path} is not 16-bit mono PCM")
        samples = array.array("h", w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        return samples, w.getframerate()


def write_wav(path, samples, rate):
    path.parent.mkdir(parents=True, exist_ok=True)
    data = array.array("h", samples)
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def lowpass_kernel(cutoff, taps):
    """Windowed-sinc low-pass (Blackman), `cutoff` in cycles per input sample, unity gain."""
    middle = (taps - 1) / 2
    kernel = []
    for i in range(taps):
        x = i - middle
        s = 2 * cutoff if x == 0 else math.sin(2 * math.pi * cutoff * x) / (math.pi * x)
        window = 0.42 - 0.5 * math.cos(2 * math.pi * i / (taps - 1)) + 0.08 * math.cos(4 * math.pi * i / (taps - 1))
        kernel.append(s * window)
    total = sum(kernel)
    return [k / total for k in kernel]


def excerpt(samples, rate, seconds, out_rate, fade_in=0.25, fade_out=1.5):
    """The first `seconds` of the track, resampled by an integer factor, with gentle fades at both ends
    so that the playlist's next track follows without a click."""
    factor = max(1, round(rate / out_rate))
    kernel = lowpass_kernel(0.45 / factor, 47) if factor > 1 else [1.0]
    half = len(kernel) // 2
    count = min(len(samples), int(seconds * rate))
    out = []
    for j in range(0, count, factor):
        acc = 0.0
        for k, weight in enumerate(kernel):
            i = j + k - half
            if 0 <= i < len(samples):
                acc += weight * samples[i]
        out.append(acc)
    new_rate = rate // factor
    fade_in_n, fade_out_n = int(fade_in * new_rate), int(fade_out * new_rate)
    for i in range(min(fade_in_n, len(out))):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_in_n)
    for i in range(min(fade_out_n, len(out))):
        out[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade_out_n)
    return [max(-32768, min(32767, int(round(v)))) for v in out], new_rate


def subset_font(font, out):
    out.parent.mkdir(parents=True, exist_ok=True)
    try:
        subprocess.run([sys.executable, "-m", "fontTools.subset", str(font), f"--unicodes={FONT_RANGES}",
                        f"--output-file={out}", "--no-hinting", "--drop-tables+=FFTM"], check=True,
                       stderr=subprocess.DEVNULL)
    except (subprocess.CalledProcessError, FileNotFoundError):
        print("stage_data: fontTools is missing; shipping the whole font", file=sys.stderr)
        shutil.copyfile(font, out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", required=True, type=Path)
    parser.add_argument("--sounds", required=True, type=Path)
    parser.add_argument("--font", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--music-seconds", type=float, default=12.0)
    parser.add_argument("--music-rate", type=int, default=11025)
    args = parser.parse_args()

    data = args.out / "data"
    if data.exists():
        shutil.rmtree(data)
    for folder in DATA_FOLDERS:
        shutil.copytree(args.data / folder, data / folder)
    audio = data / "Resources/Media/Audio"
    shutil.copytree(args.sounds / "Sounds", audio / "Sounds")
    for track in MUSIC:
        samples, rate = read_wav(args.sounds / "Music" / f"{track}.wav")
        short, short_rate = excerpt(samples, rate, args.music_seconds, args.music_rate)
        write_wav(audio / "Music" / f"{track}.wav", short, short_rate)
    subset_font(args.font, data / "Fonts/DejaVuSans.ttf")


if __name__ == "__main__":
    main()
