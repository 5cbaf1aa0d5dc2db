#!/usr/bin/env python3
"""Runs `kavo summary` on every file of a folder and the window's open path
(open_files) over all of them, and sums up: crashes and sanitizer reports,
runs over the time limit, the largest memory, and failures that are not one
clear line.

usage: check.py BUILD_BIN_DIR CASES_DIR [--window-only | --kavo-only]
"""
import os
import resource
import subprocess
import sys
import time

LIMIT_SECONDS = 5
LIMIT_MB = 1024


def run(args, timeout):
    """Runs a command: its exit status (None when killed for time), stdout, stderr and seconds."""
    start = time.monotonic()
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = proc.communicate(timeout=timeout)
        status = proc.returncode
    except subprocess.TimeoutExpired:
        proc.kill()
        out, err = proc.communicate()
        status = None
    return status, out, err, time.monotonic() - start


def main():
    bin_dir, cases = sys.argv[1], sys.argv[2]
    only = sys.argv[3] if len(sys.argv) > 3 else ""
    files = sorted(os.path.join(cases, f) for f in os.listdir(cases))
    env_note = "sanitizers" if os.environ.get("ASAN_OPTIONS") else "plain build"
    kavo = os.path.join(bin_dir, "kavo")
    crashes, hangs, unclear, refused, opened, slowest = [], [], [], 0, 0, (0.0, "")
    # The children's peak only grows: when it does, the file just read is the one that took it.
    peak_mb, peak_file = 0, ""
    for f in files if only != "--window-only" else []:
        status, out, err, seconds = run([kavo, "summary", f], LIMIT_SECONDS * 4)
        peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
        if peak > peak_mb:
            peak_mb, peak_file = peak, f
        if seconds > slowest[0]:
            slowest = (seconds, f)
        text = err.decode("utf-8", "replace")
        if status is None or seconds > LIMIT_SECONDS:
            hangs.append((f, seconds))
        elif "Sanitizer" in text or "runtime error" in text or status not in (0, 2):
            crashes.append((f, status, text[-2000:]))
        elif status == 2:
            refused += 1
            if text.count("\n") != 1:
                unclear.append((f, text[:300]))
        else:
            opened += 1
    print("kavo summary (%s): %d files, %d read, %d refused with one line, %d unclear, %d crashes, %d over %d s"
          % (env_note, len(files), opened, refused, len(unclear), len(crashes), len(hangs), LIMIT_SECONDS))
    print("  slowest %.2f s (%s); largest memory %d MB (%s)" % (slowest[0], slowest[1], peak_mb, peak_file))
    for c in crashes[:10]:
        print("  CRASH", c[0], c[1], c[2])
    for h in hangs[:10]:
        print("  SLOW", h[0], "%.1f s" % h[1])
    for u in unclear[:10]:
        print("  UNCLEAR", u[0], repr(u[1]))

    # The window: batches of files in one window each, as a user opening one after another.
    harness = os.path.join(bin_dir, "open_files")
    batch = 200
    w_crashes, w_slow, w_lines, w_peak = [], [], 0, 0
    for i in range(0, len(files) if only != "--kavo-only" else 0, batch):
        part = files[i: i + batch]
        status, out, err, seconds = run([harness] + part, LIMIT_SECONDS * len(part) + 60)
        text = err.decode("utf-8", "replace")
        for line in out.decode("utf-8", "replace").splitlines():
            fields = line.split("\t")
            if len(fields) >= 2:
                w_lines += 1
                if int(fields[1]) > LIMIT_SECONDS * 1000:
                    w_slow.append((fields[0], fields[1]))
        for line in text.splitlines():
            if line.startswith("peak memory:"):
                w_peak = max(w_peak, int(line.split()[2]))
        if status != 0 or "Sanitizer" in text or "runtime error" in text:
            w_crashes.append((part[0], status, text[-2000:]))
    print("window open path (%s): %d files opened or refused, %d batches failed, %d over %d s, largest memory of a "
          "batch of %d: %d MB" % (env_note, w_lines, len(w_crashes), len(w_slow), LIMIT_SECONDS, batch, w_peak))
    for c in w_crashes[:5]:
        print("  CRASH from", c[0], c[1], c[2])
    for s in w_slow[:10]:
        print("  SLOW", s[0], s[1], "ms")
    return 1 if crashes or hangs or unclear or w_crashes or w_slow else 0


if __name__ == "__main__":
    sys.exit(main())
