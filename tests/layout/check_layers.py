#!/usr/bin/env python3
"""Checks that every include in the product's code runs down a floor or stays on its floor.

Floors, top to bottom: the programs (apps/<program>), the features (main/workbench, codegen,
web, tools, service, update), the data sources (main/sources), the store (main/store) and the
platform stand-ins (platform/<part>). A program includes no other program. Inside a folder,
toolkit-free code includes no window code (a ui/ folder). Includes name their path from
the source root, so an include without a folder (or one that climbs with "..") is refused too.

Usage: check_layers.py <source root>   Prints each include that runs up; exit 1 if any does.
"""
import os
import re
import sys

FEATURES = {"workbench", "codegen", "web", "tools", "service", "update"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def floor_of(path):
    """(floor number, unit) of a file or include path; None for paths outside the floors."""
    parts = path.split("/")
    if len(parts) < 2:
        return None
    top, second = parts[0], parts[1]
    if top == "apps":
        return 4, "apps/" + second
    if top == "main":
        if second in FEATURES:
            return 3, "main/" + second
        if second == "sources":
            return 2, "main/sources"
        if second == "store":
            return 1, "main/store"
        return None
    if top == "platform":
        return 0, "platform/" + second
    return None


def is_window_code(path):
    return "/ui/" in path


def problems(root):
    found = []
    for top in ("apps", "main", "platform"):
        for folder, _dirs, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                here = floor_of(rel)
                if here is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for match in INCLUDE.finditer(text):
                    target = match.group(1)
                    line = text.count("\n", 0, match.start()) + 1
                    where = f"{rel}:{line}: {target}"
                    if "/" not in target or target.startswith(".") or "/../" in target:
                        found.append(f"{where}: not a path from the source root")
                        continue
                    there = floor_of(target)
                    if there is None:
                        if target.split("/")[0] in ("apps", "main", "platform", "tests", "bench"):
                            found.append(f"{where}: outside every floor")
                        continue
                    if there[0] > here[0]:
                        found.append(f"{where}: runs up from {here[1]} to {there[1]}")
                    elif there[0] == 4 and there[1] != here[1]:
                        found.append(f"{where}: one program includes another ({there[1]})")
                    elif is_window_code(target) and not is_window_code(rel) and here[0] != 4:
                        found.append(f"{where}: toolkit-free code includes window code")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = problems(sys.argv[1])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the floors", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
