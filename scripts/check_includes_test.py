#!/usr/bin/env python3
"""Runs check-includes.py on one small tree per case and fails unless it refuses each include
or link that the may-use cells of the layer table do not name, naming it, and passes the rest.

Usage: check_includes_test.py <check-includes.py> <scratch folder>
"""
import json
import shutil
import subprocess
import sys
from pathlib import Path

# The rows: top/ may use mid/ (which holds mid/inner/) and the library `side_lib`; low/ is named
# by no one; tool/ may use every row.
USES = {"top/": ["mid/", "side_lib"], "mid/": ["low/"], "mid/inner/": ["low/"], "low/": [],
        "side/": [], "tool/": ["*"]}
# The libraries, each with one source and header in its row's folder, and what they link.
LIBRARIES = {"top_lib": "top", "mid_lib": "mid", "inner_lib": "mid/inner", "low_lib": "low",
             "side_lib": "side", "tool_lib": "tool", "top_test": "top"}

# case | includer | included library | expected: "passes" or the problem's text
CASES = [
    ("a folder it names", "top_lib", "mid_lib", "passes"),
    ("a row inside a folder it names", "top_lib", "inner_lib", "passes"),
    ("a library it names", "top_lib", "side_lib", "passes"),
    ("its own row", "inner_lib", "low_lib", "passes"),
    ("a row that comes only through another", "top_lib", "low_lib",
     "top_lib: top/top_lib.cc includes low/low_lib.h (low/), which the may-use cell of top/ "
     "does not name"),
    ("a row nothing names", "mid_lib", "side_lib",
     "mid_lib: links side_lib (side/), which the may-use cell of mid/ does not name"),
    ("test code", "top_test", "low_lib", "passes"),
    ("every row", "tool_lib", "low_lib", "passes"),
]


def write_tree(root, includer, included):
    targets = {}
    for name, folder in LIBRARIES.items():
        path = root / folder
        path.mkdir(parents=True, exist_ok=True)
        (path / f"{name}.h").write_text("#pragma once\n")
        include = f'#include "{LIBRARIES[included]}/{included}.h"\n' if name == includer else ""
        (path / f"{name}.cc").write_text(f'#include "{folder}/{name}.h"\n{include}')
        row = folder + "/"
        targets[name] = {
            "type": "EXECUTABLE" if name.endswith("_test") else "STATIC_LIBRARY",
            "folder": str(path), "sources": [f"{name}.cc"],
            "links": [included] if name == includer else [], "depends": [], "row": row,
            "test_code": name.endswith("_test"), "row_uses": USES[row]}
    targets_file = root / "targets.json"
    targets_file.write_text(json.dumps(targets))
    return targets_file


def main():
    checker, work = sys.argv[1], Path(sys.argv[2])
    failures = []
    for index, (case, includer, included, expected) in enumerate(CASES):
        root = work / str(index)
        shutil.rmtree(root, ignore_errors=True)
        targets_file = write_tree(root, includer, included)
        run = subprocess.run([sys.executable, checker, str(root), str(targets_file)],
                             capture_output=True, text=True, check=False)
        if run.returncode == 0:
            got = "passes"
        elif expected in run.stdout:
            got = expected
        else:
            got = f"failed otherwise: {run.stdout}{run.stderr}"
        if got != expected:
            failures.append(f"  {case}: {got}, expected {expected}")
    if failures:
        print("check-includes.py judged wrongly:\n" + "\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
