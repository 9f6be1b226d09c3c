#!/usr/bin/env python3
"""The trace page in a real browser: headless Chromium loads the page `codec_tool trace --html`
writes for a generated trace of 100,000 exchanges, whose names try to end the page's script, with
error replies, unanswered messages and start-up steps. The page's own script must draw every
exchange (data-drawn) with every channel name whole (data-cut-labels), count them in the title,
show the legend and the start-up table, and raise no error; a screenshot is kept.

usage: trace_page_test.py CODEC_TOOL WORK_DIR
"""
import os
import random
import re
import subprocess
import sys

EXCHANGES = 100000


def write_trace(path):
    random.seed(5)
    # The two core channels differ only after 70 characters.
    channels = ["dev.flutter.pigeon.firebase_core_platform_interface.FirebaseCoreHostApi.initializeCore",
                "dev.flutter.pigeon.firebase_core_platform_interface.FirebaseCoreHostApi.initializeApp",
                "tavrolin.plugins/PrintingPlugin", "flood/</script><script>throw 1</script>"]
    with open(path, "w") as trace:
        trace.write('{"time_us":-2210,"startup_step":"window","duration_us":2050}\n')
        trace.write('{"time_us":1,"registrar":"PrintingPlugin","event":"requested"}\n')
        trace.write('{"time_us":2,"startup_step":"plugin_registration","duration_us":300}\n')
        time = 0
        for i in range(EXCHANGES):
            time += random.randint(0, 40)
            channel = channels[i % len(channels)].replace('"', '\\"')
            if i % 50 == 0:
                reply = '"reply_size":null,"reply_time_us":null,"reply_hex":null'
            elif i % 50 == 25:  # An error envelope: ["e", null, null].
                reply = ('"reply_size":7,"reply_time_us":%d,"reply_hex":"0c030701650000"'
                         % random.randint(1, 3000))
            else:
                reply = ('"reply_size":2,"reply_time_us":%d,"reply_hex":"0c00"'
                         % random.randint(1, 3000))
            trace.write('{"time_us":%d,"direction":"%s","channel":"%s","size":3,'
                        '"hex":"0c0100",%s}\n'
                        % (time, "to_app" if i % 7 == 0 else "to_platform", channel, reply))
        trace.write('{"time_us":%d,"registrar":"PrintingPlugin","event":"destroyed"}\n' % time)


def chromium(*args):
    # The browser's profile and everything it keeps beside it (crash reports, caches, the
    # certificate store) go to folders of the test's own, not to the user's home.
    home = os.path.join(WORK, "chromium-home")
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"))
    return subprocess.run(
        ["chromium", "--headless", "--disable-gpu", "--no-sandbox", "--hide-scrollbars",
         "--enable-logging=stderr", "--v=0", "--user-data-dir=" + WORK + "/chromium-profile",
         *args], capture_output=True, text=True, timeout=120, env=environment)


def main():
    codec_tool, global_work = sys.argv[1], sys.argv[2]
    global WORK
    WORK = global_work
    os.makedirs(WORK, exist_ok=True)
    trace, page = os.path.join(WORK, "trace.jsonl"), os.path.join(WORK, "trace.html")
    write_trace(trace)
    subprocess.run([codec_tool, "trace", "--html", page, trace], check=True)
    url = "file://" + page

    dom = chromium("--dump-dom", url)
    failures = []
    body = re.search(r"<body[^>]*>", dom.stdout)
    attributes = dict(re.findall(r'data-([\w-]+)="(\d+)"', body.group(0) if body else ""))
    if attributes.get("exchanges") != str(EXCHANGES):
        failures.append("the page counted %s exchanges" % attributes.get("exchanges"))
    if attributes.get("drawn") != str(EXCHANGES):
        failures.append("the page drew %s exchanges" % attributes.get("drawn"))
    if attributes.get("errors") != "0":
        failures.append("the page's script had %s errors" % attributes.get("errors"))
    if attributes.get("cut-labels") != "0":
        failures.append("%s channel names were cut" % attributes.get("cut-labels"))
    for colour in ("error", "unanswered", "startup"):
        if 'data-colour="%s"' % colour not in dom.stdout:
            failures.append("no legend entry for %s" % colour)
    if "<td>window</td><td class=\"n\">-2210</td><td class=\"n\">2050</td>" not in dom.stdout:
        failures.append("no start-up table")
    if "<title>Channel trace: %d exchanges on 4 channels</title>" % EXCHANGES not in dom.stdout:
        failures.append("the title was not set by the script")
    if "<td>PrintingPlugin</td>" not in dom.stdout:
        failures.append("no registrar table")
    console = [line for line in dom.stderr.splitlines()
               if "CONSOLE" in line or "Uncaught" in line]
    if console:
        failures.append("console messages:\n" + "\n".join(console))

    screenshot = os.path.join(WORK, "trace-page.png")
    if os.path.exists(screenshot):
        os.remove(screenshot)
    chromium("--screenshot=" + screenshot, "--window-size=1400,900", url)
    if not os.path.exists(screenshot) or os.path.getsize(screenshot) < 1000:
        failures.append("no screenshot")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("page of %d exchanges loaded; screenshot %s" % (EXCHANGES, screenshot))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
