#!/usr/bin/env python3
"""The trace command on live runs of the real program.

- The main job (the sample application's start-up sequence) and a flood of messages, each traced
  to a file: `codec_tool trace --stats --json` must give the figures this script computes from the
  trace's lines itself (percentiles within the stated relative error), and the trace must hold
  every start-up step with its time.
- The flood traced to a FIFO while the program keeps running (--stay): `codec_tool trace --follow`
  with filters prints each selected exchange while the program still runs, no other message, and
  ends when the program (the FIFO's writer) ends.

usage: trace_live_test.py TAVROLIN CODEC_TOOL EXAMPLE_DIR WORK_DIR
"""
import json
import os
import queue
import shutil
import subprocess
import sys
import threading

FLOOD_CHANNELS = ["tavrolin.plugins/PrintingPlugin", "tavrolin.plugins/Sample",
                  "flood/nothing/handles"]
FLOOD_COUNT = 300
# Every start-up writes these steps (engine/channel_trace.h).
STARTUP_STEPS = ["window", "engine", "application_module", "plugin_registration", "first_frame",
                 "first_reply"]


def flood_arguments():
    arguments = []
    for i in range(FLOOD_COUNT):
        arguments += ["--send-hex", FLOOD_CHANNELS[i % len(FLOOD_CHANNELS)], "07 01 %02x" % (i % 256)]
    return arguments


def run_program(tavrolin, example, work, trace, arguments, **popen):
    environment = dict(os.environ, TAVROLIN_TRACE_CHANNELS=trace, TAVROLIN_PARENT_CONSOLE="0",
                       XDG_DATA_HOME=os.path.join(work, "app-data"), TAVROLIN_LOG_FILE="")
    return subprocess.Popen([tavrolin, *arguments], cwd=example, env=environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **popen)


def nearest_rank(values, percent):
    ordered = sorted(values)
    return ordered[max(1, (percent * len(ordered) + 99) // 100) - 1]


def expected_stats(trace):
    """The statistics of `trace` computed from its lines with Python's JSON reader."""
    channels, registrars, steps = {}, {}, {}
    with open(trace) as lines:
        for line in lines:
            record = json.loads(line)
            if "registrar" in record:
                counts = registrars.setdefault(record["registrar"], {"requested": 0, "destroyed": 0})
                counts[record["event"]] += 1
                continue
            if "startup_step" in record:
                step = steps.setdefault(record["startup_step"], {
                    "time_us": record["time_us"], "duration_us": record["duration_us"], "count": 0})
                step["count"] += 1
                continue
            stats = channels.setdefault(record["channel"], {
                "messages": 0, "bytes_sent": 0, "bytes_answered": 0, "total_answer_us": 0,
                "unanswered": 0, "empty_answers": 0, "error_envelopes": 0, "times": []})
            stats["messages"] += 1
            stats["bytes_sent"] += len(bytes.fromhex(record["hex"]))
            if record["reply_hex"] is None:
                stats["unanswered"] += 1
                continue
            reply = bytes.fromhex(record["reply_hex"])
            stats["bytes_answered"] += len(reply)
            stats["total_answer_us"] += record["reply_time_us"]
            stats["times"].append(record["reply_time_us"])
            stats["empty_answers"] += len(reply) == 0
            stats["error_envelopes"] += reply[:3] == b"\x0c\x03\x07"
    return channels, registrars, steps


def check_stats(name, codec_tool, trace, failures):
    channels, registrars, steps = expected_stats(trace)
    result = subprocess.run([codec_tool, "trace", "--stats", "--json", trace],
                            capture_output=True, text=True)
    if result.returncode != 0:
        failures.append("%s: --stats exited with %d: %s" % (name, result.returncode, result.stderr))
        return
    got = json.loads(result.stdout)
    error = got["percentile_relative_error"]
    if {c["channel"] for c in got["channels"]} != set(channels):
        failures.append("%s: channels %s, expected %s"
                        % (name, [c["channel"] for c in got["channels"]], sorted(channels)))
    totals = [c["total_answer_us"] for c in got["channels"]]
    if totals != sorted(totals, reverse=True):
        failures.append("%s: channels not sorted by total answer time" % name)
    for channel in got["channels"]:
        want = channels.get(channel["channel"])
        if want is None:
            continue
        for key in ("messages", "bytes_sent", "bytes_answered", "total_answer_us", "unanswered",
                    "empty_answers", "error_envelopes"):
            if channel[key] != want[key]:
                failures.append("%s: %s %s is %s, expected %s"
                                % (name, channel["channel"], key, channel[key], want[key]))
        times = channel["answer_time_us"]
        if not want["times"]:
            if times is not None:
                failures.append("%s: %s has answer times" % (name, channel["channel"]))
            continue
        expected = {"min": min(want["times"]), "max": max(want["times"])}
        expected.update({"p%d" % p: nearest_rank(want["times"], p) for p in (50, 90, 99)})
        for key, value in expected.items():
            if abs(times[key] - value) > value * error:
                failures.append("%s: %s %s is %s, expected %s"
                                % (name, channel["channel"], key, times[key], value))
    got_registrars = {r["registrar"]: {"requested": r["requested"], "destroyed": r["destroyed"]}
                      for r in got["registrars"]}
    if got_registrars != registrars:
        failures.append("%s: registrars %s, expected %s" % (name, got_registrars, registrars))
    got_steps = {s["step"]: {"time_us": s["time_us"], "duration_us": s["duration_us"],
                             "count": s["count"]} for s in got["startup_steps"]}
    if got_steps != steps:
        failures.append("%s: start-up steps %s, expected %s" % (name, got_steps, steps))
    missing = [step for step in STARTUP_STEPS if step not in steps]
    if missing:
        failures.append("%s: the trace has no start-up step %s" % (name, ", ".join(missing)))
    print("%s: %d exchanges on %d channels, %d registrars, %d start-up steps checked"
          % (name, got["exchanges"], len(channels), len(registrars), len(steps)))


def unfiltered(line):
    """Registrar and start-up step lines, which only the time window filters."""
    return "us registrar " in line or "us startup " in line


def check_follow(tavrolin, codec_tool, example, work, failures):
    fifo = os.path.join(work, "trace.fifo")
    os.mkfifo(fifo)
    # Held open for reading until the program has ended, so that the engine finds a reader however
    # late codec_tool (or the program) gets to its open on a busy machine; this end never reads, so
    # every line goes to codec_tool.
    holder = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    follow = subprocess.Popen([codec_tool, "trace", "--follow", "--channel", "tavrolin.plugins/*",
                               "--direction", "to_platform", fifo],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              errors="replace")
    program = run_program(tavrolin, example, work, fifo, flood_arguments() + ["--stay"])
    wanted = sum(1 for i in range(FLOOD_COUNT) if FLOOD_CHANNELS[i % 3].startswith("tavrolin."))
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(line) for line in follow.stdout] + [lines.put("")],
                     daemon=True).start()
    listed, other = 0, []
    while listed < wanted:
        try:
            line = lines.get(timeout=120)
        except queue.Empty:
            break
        if not line:
            break
        if line.startswith("+") and not unfiltered(line):
            if " to_platform tavrolin.plugins/" in line:
                listed += 1
            else:
                other.append(line)
    still_running = program.poll() is None
    program.terminate()
    program.wait()
    os.close(holder)
    try:
        follow.wait(timeout=60)
    except subprocess.TimeoutExpired:
        follow.kill()
        failures.append("follow: did not end with its writer")
    errors = follow.stderr.read()
    rest = []
    while True:
        line = lines.get(timeout=60)
        if not line:
            break
        rest.append(line)
    other += [line for line in rest if line.startswith("+") and not unfiltered(line)]
    if listed != wanted:
        failures.append("follow: listed %d exchanges, expected %d" % (listed, wanted))
    if not still_running:
        failures.append("follow: the exchanges came only after the program ended")
    if other:
        failures.append("follow: unselected lines: %s" % other[:3])
    if follow.returncode != 0:
        failures.append("follow: exit code %s: %s" % (follow.returncode, errors))
    print("follow: %d exchanges listed live" % listed)


def main():
    tavrolin, codec_tool, example, work = map(os.path.abspath, sys.argv[1:5])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []
    for name, arguments in (("main job", []), ("flood", flood_arguments())):
        trace = os.path.join(work, name.replace(" ", "-") + ".jsonl")
        run_program(tavrolin, example, work, trace, arguments).wait(timeout=120)
        check_stats(name, codec_tool, trace, failures)
    check_follow(tavrolin, codec_tool, example, work, failures)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
