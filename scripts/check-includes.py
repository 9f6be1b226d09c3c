#!/usr/bin/env python3
"""Checks that no target includes a header of a library it does not link.

Usage: check-includes.py <source folder> <include_check_targets.json>

A project header belongs to the targets that compile a source of the same name beside it
(x.h: x.cc, x_posix.cc, x_windows.cc, x_headless.cc); when none of them is a library, also to
every library with a source in its folder. Each target's sources, and each header through the
targets that compile its source, may include a project header only when one of its owners is
the target itself, in the target's link closure, or a library the target loads at run time (a
module it depends on, a library linked against it). Headers outside the source folder (system,
generated) are not checked. The product code of a layer (a target of a row of the layer table,
not test code) links and includes directly only what its row's "may use" cell names. Prints
one line per offending include or link and exits with 1 when there is any.
"""
import json
import os
import re
import sys
from collections import defaultdict
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
                 "INTERFACE_LIBRARY"}
PLATFORM_SUFFIXES = ("", "_posix", "_windows", "_headless")


def project_headers(root):
    """Every .h below `root`, leaving out build trees and hidden folders."""
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(f for f in subfolders if f != "build" and not f.startswith("."))
        for file in sorted(files):
            if file.endswith(".h"):
                yield Path(folder) / file


def main():
    root = Path(sys.argv[1]).resolve()
    with open(sys.argv[2], encoding="utf-8") as file:
        targets = json.load(file)

    files_of = {
        name: [(Path(target["folder"]) / source).resolve() for source in target["sources"]]
        for name, target in targets.items()
    }

    # The targets by the folder and stem of each of their sources, and the libraries by folder,
    # gathered once for every header looked up.
    targets_by_stem = defaultdict(set)
    libraries_by_folder = defaultdict(set)
    for name, files in files_of.items():
        for f in files:
            targets_by_stem[f.parent, f.stem].add(name)
            if targets[name]["type"] in LIBRARY_TYPES:
                libraries_by_folder[f.parent].add(name)

    def stem_owners(header):
        return set().union(*(targets_by_stem.get((header.parent, header.stem + suffix), ())
                             for suffix in PLATFORM_SUFFIXES))

    def owners(header):
        by_name = stem_owners(header)
        if any(targets[name]["type"] in LIBRARY_TYPES for name in by_name):
            return by_name
        # Declared for a library and defined by each program that links it (or by nobody).
        return by_name | libraries_by_folder.get(header.parent, set())

    closures = {}

    def closure(name):
        if name not in closures:
            closures[name] = {name}
            for library in targets[name]["links"]:
                closures[name] |= closure(library)
        return closures[name]

    loadable = {name for name, target in targets.items()
                if target["type"] in ("MODULE_LIBRARY", "SHARED_LIBRARY")}

    def allowed(name):
        """The closure, and the libraries the target loads at run time, whose headers describe
        what it finds in them: modules it depends on, libraries that link against it."""
        loaded = {target for target in targets[name]["depends"] if target in loadable}
        loaded |= {target for target in loadable if name in targets[target]["links"]}
        return closure(name) | loaded

    def project_includes(path):
        """Each project header `path` includes, with the libraries it belongs to."""
        text = path.read_text(encoding="utf-8", errors="replace")
        for included in INCLUDE.findall(text):
            header = root / included
            if header.is_file():
                header_owners = owners(header)
                if header_owners:
                    yield included, header_owners

    def offending_includes(path, allowed):
        for included, header_owners in project_includes(path):
            if not header_owners & allowed:
                yield included, header_owners

    def named(name, used):
        """Whether product code of `name` may use `used` directly: `used` is of the same row or of
        none, or the may-use cell of the row names it, a folder holding its row, or every row."""
        row, used_row, uses = targets[name]["row"], targets[used]["row"], targets[name]["row_uses"]
        return (not used_row or used_row == row or "*" in uses or used in uses
                or any(use.endswith("/") and used_row.startswith(use) for use in uses))

    def unnamed_uses(name, paths):
        """What the product target `name` links, and what `paths` include, directly that its
        row's may-use cell does not name."""
        for link in dict.fromkeys(targets[name]["links"]):
            if not named(name, link):
                yield f"links {link} ({targets[link]['row']})"
        for path in paths:
            for included, header_owners in project_includes(path):
                if not any(named(name, owner) for owner in header_owners):
                    rows = ", ".join(sorted({targets[owner]["row"] for owner in header_owners}))
                    yield f"{path.relative_to(root)} includes {included} ({rows})"

    headers = list(project_headers(root))
    problems = []
    for name in sorted(targets):
        for source in files_of[name]:
            if not source.is_file() or root not in source.parents:
                continue
            for included, header_owners in offending_includes(source, allowed(name)):
                problems.append(f"{name}: {source.relative_to(root)} includes {included} "
                                f"({', '.join(sorted(header_owners))}), which it does not link")
    for header in headers:
        # Only headers a library compiles a source for; the others are checked where included.
        header_owners = stem_owners(header)
        if not header_owners:
            continue
        permitted = set().union(*(allowed(owner) for owner in header_owners))
        for included, included_owners in offending_includes(header, permitted):
            problems.append(f"{header.relative_to(root)} ({', '.join(sorted(header_owners))}) "
                            f"includes {included} ({', '.join(sorted(included_owners))}), "
                            f"which it does not link")
    # The may-use cells name every row a layer's product code uses directly (docs/ARCHITECTURE.md).
    headers_of = defaultdict(list)
    for header in headers:
        for owner in stem_owners(header):
            headers_of[owner].append(header)
    for name in sorted(targets):
        if targets[name]["row"] and not targets[name]["test_code"]:
            paths = [f for f in files_of[name] if f.is_file() and root in f.parents]
            paths += headers_of[name]
            for use in unnamed_uses(name, paths):
                problems.append(f"{name}: {use}, which the may-use cell of "
                                f"{targets[name]['row']} does not name")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
