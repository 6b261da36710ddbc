#!/usr/bin/env python3
"""When the count-in is heard: its clicks and the video coming in, as they
leave the engine for the sound card, not as the page plans them.

It runs the GUI test of the count-in on WebKitGTK's own path (Web Audio)
inside a desktop of scripts/with-desktop.sh, whose PulseAudio sound card
plays into nothing, and records that card's monitor with parec (48 kHz,
mono) while the test runs: the clicks and the video's tone go through the
engine's GStreamer pipelines to the card as a student hears them. Then it
finds in the recording each sound's start (the first sample over 2 % of
full scale after at least 30 ms of silence): a click is short (a burst of
80 ms of 1300 or 2000 Hz), the video's tone is 440 Hz. For each time the
video comes in it takes the clicks before it, one bar of the test's beats, and prints how far
each click is from its beat (the bar's first click at 0, then one beat
apart, the beat as the test printed it) and how far the video is from the
beat after the last click; whether the first click is the accented one
(2000 Hz, the others 1300 Hz, told by their zero crossings); and the
worst of each, against the goals (clicks within +-20 ms, the video within
+-40 ms). Each click is also taken by its whole sound against the click as
the program carries it (decoded with ffmpeg): where its full sound began
(half its own peak: a decoder's quiet lead-in before it, or a head cut off,
does not count as its start), its level against the click's (goal 0.9 or
more) and how much of its head was not heard (goal 1 ms).

  bench/count_in_heard.py [BUILD_DIR]   (default: build)

Only Linux's path is heard here: Windows' page engine (Internet Explorer
11, <audio> clicks) is not on this machine.
"""
import array
import os
import re
import subprocess
import sys
import tempfile

RATE = 48000
TEST = "scale1.Engines/PracticeTest.TheCountInClicksOnTheBeatAndTheVideoComesInOnTheNext/WebKitGTK"


def record_test(build, raw):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    script = f"""
PULSE_SERVER=$COURSEWARE_SOUND_SERVER parec --device=courseware.monitor --format=s16le --rate={RATE} --channels=1 \\
      --latency-msec=5 >{raw} &
recorder=$!
ctest --test-dir {build} --resource-spec-file "$COURSEWARE_DESKTOP_RESOURCES" \\
      -R '^{re.escape(TEST)}' -V
status=$?
kill $recorder
wait $recorder 2>/dev/null
exit $status
"""
    done = subprocess.run([os.path.join(root, "scripts", "with-desktop.sh"), "bash", "-c", script],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.stdout.write(done.stdout[-4000:] + done.stderr[-2000:])
        sys.exit("the test failed: nothing measured")
    beat = re.search(r"count-in beat: ([0-9.]+) ms, (\d+) beats", done.stdout)
    if not beat:
        sys.exit("the test did not say its beat")
    return float(beat.group(1)), int(beat.group(2))


def sounds(samples):
    """Each sound's start and length (seconds), and its zero crossings in
    its first 10 ms."""
    threshold = int(0.02 * 32767)
    quiet = int(0.030 * RATE)
    found = []
    silent_for = quiet
    start = None
    last_loud = 0
    for i, s in enumerate(samples):
        loud = s > threshold or s < -threshold
        if loud:
            if start is None and silent_for >= quiet:
                start = i
            last_loud = i
            silent_for = 0
        else:
            silent_for += 1
            if start is not None and silent_for >= quiet:
                found.append((start, last_loud))
                start = None
    if start is not None:
        found.append((start, len(samples) - 1))
    out = []
    for begin, end in found:
        window = samples[begin:begin + RATE // 100]
        crossings = sum(1 for a, b in zip(window, window[1:]) if (a < 0) != (b < 0))
        out.append((begin / RATE, (end - begin) / RATE, crossings))
    return out


def template(name):
    """A click as the program carries it, decoded at the card's rate."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(os.path.dirname(here), "src", "practice", "sounds", name)
    raw = subprocess.run(["ffmpeg", "-loglevel", "error", "-i", path, "-f", "s16le", "-ac", "1",
                          "-ar", str(RATE), "-"], capture_output=True, check=True).stdout
    samples = array.array("h")
    samples.frombytes(raw)
    return samples


def whole_click(samples, start, click):
    """The click heard near `start` (its first sample over 2 %) against the
    click as the program carries it: where its full sound began (the first
    sample at half its own peak, so a quiet lead-in of the decoder's, or a
    head cut off, does not count as its start), its level against the
    click's (1.0 for full level), and how much of the click's head was not
    heard (ms: where in the click as carried its level falls to what was
    heard, 0 for a whole click)."""
    region = samples[max(0, start - RATE // 200):start + RATE * 60 // 1000]
    peak = max(abs(x) for x in region) or 1
    onset = next(k for k, x in enumerate(region) if abs(x) >= peak / 2)
    began = max(0, start - RATE // 200) + onset
    full = max(abs(x) for x in click) or 1
    step = RATE // 1000
    head = 0
    while head + step < len(click) and max(abs(x) for x in click[head:]) > peak * 1.02:
        head += 1
    return began, head * 1000 / RATE, peak / full


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    with tempfile.TemporaryDirectory() as folder:
        raw = os.path.join(folder, "heard.raw")
        beat_ms, beats = record_test(build, raw)
        samples = array.array("h")
        with open(raw, "rb") as f:
            samples.frombytes(f.read())
        if os.environ.get("COUNT_IN_KEEP"):  # the recording, for a closer look
            with open(os.environ["COUNT_IN_KEEP"], "wb") as f:
                samples.tofile(f)
    heard = sounds(samples)
    if os.environ.get("COUNT_IN_SOUNDS"):
        for at, length, crossings in heard:
            print(f"  sound at {at:.3f} s, {length * 1000:.0f} ms, {crossings} crossings")
    print(f"recorded {len(samples) / RATE:.1f} s; {len(heard)} sounds; "
          f"beat {beat_ms:.1f} ms, {beats} beats a bar")
    accented, plain = template("click-accent.mp3"), template("click.mp3")
    worst_click = worst_video = worst_head = 0.0
    lowest_level = 10.0
    bars = 0
    # The video's tone is 440 Hz (about 9 zero crossings in 10 ms), the
    # clicks 1300 Hz and 2000 Hz.
    def is_video(sound):
        return sound[2] < 15

    for i, sound in enumerate(heard):
        at = sound[0]
        if not is_video(sound) or i < beats:
            continue
        bar = heard[i - beats:i]
        if any(is_video(s) for s in bar):
            continue  # not a whole bar of clicks before it
        bars += 1
        first = bar[0][0]
        offsets = [(t - first) * 1000 - k * beat_ms for k, (t, _, _) in enumerate(bar)]
        video = (at - first) * 1000 - beats * beat_ms
        accent = bar[0][2] > max(c for _, _, c in bar[1:])
        # Each click by its whole waveform: where it began, how much of its
        # head was heard and at what level.
        whole = [whole_click(samples, round(t * RATE), accented if k == 0 else plain)
                 for k, (t, _, _) in enumerate(bar)]
        began = [w[0] / RATE for w in whole]
        timing = [(b - began[0]) * 1000 - k * beat_ms for k, b in enumerate(began)]
        print(f"bar {bars}: clicks {' '.join(f'{o:+.1f}' for o in offsets)} ms, "
              f"video {video:+.1f} ms, first accented: {'yes' if accent else 'NO'}")
        print(f"       whole waveform: clicks {' '.join(f'{o:+.1f}' for o in timing)} ms, "
              f"heads lost {' '.join(f'{w[1]:.1f}' for w in whole)} ms, "
              f"levels {' '.join(f'{w[2]:.2f}' for w in whole)}")
        worst_click = max([worst_click] + [abs(o) for o in offsets] + [abs(o) for o in timing])
        worst_head = max([worst_head] + [w[1] for w in whole])
        lowest_level = min([lowest_level] + [w[2] for w in whole])
        worst_video = max(worst_video, abs(video))
    if bars == 0:
        sys.exit("no bar of clicks followed by the video was heard")
    print(f"worst: clicks {worst_click:.1f} ms (goal 20), video {worst_video:.1f} ms (goal 40), "
          f"a click's head lost {worst_head:.1f} ms (goal 1), lowest level {lowest_level:.2f} "
          f"(goal 0.9)")


if __name__ == "__main__":
    main()
