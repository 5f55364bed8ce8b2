#!/usr/bin/env python3
"""Checks that every include and every library link runs downward.

Each source folder has a layer; a file may include headers of its own
folder and of lower layers only, and a folder's CMake file may link only
libraries made in its own folder or in lower layers. Exits 1 and names each
include or link that runs upward or sideways.
"""
import pathlib
import re
import sys

# Lower numbers lie below; folders on one layer do not include each other.
LAYERS = {
    "platform": 0,
    "common": 1,
    "core": 2,
    "framework": 2,
    "reports": 2,
    "modules": 3,
    "physical": 3,
    "pdf": 3,
    "app": 4,
}

TARGET_MADE = re.compile(r"(?:add_library|add_executable|zb_add_folder_library)\(\s*(zb_\w+|zentrobalt[\w-]*)")
TARGET_NAMED = re.compile(r"\bzb_[a-z0-9_]+\b")
INCLUDE = re.compile(r'^\s*#\s*include\s+"(([a-z]+)/[^"]*)"')


def violations(source_root):
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(source_root).parts[0]
        own = LAYERS.get(folder)
        if own is None:
            yield f"{path}: folder '{folder}' has no layer"
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(2) == folder:
                continue
            target = LAYERS.get(match.group(2))
            if target is None or target >= own:
                yield f"{path}:{number}: {folder} includes {match.group(1)}"


def targets_by_folder(source_root):
    made = {}
    for path in sorted(source_root.rglob("CMakeLists.txt")):
        folder = path.relative_to(source_root).parts[0] if path.parent != source_root else None
        for name in TARGET_MADE.findall(path.read_text(encoding="utf-8")):
            made[name] = folder
    return made


def link_violations(source_root):
    made = targets_by_folder(source_root)
    for path in sorted(source_root.rglob("CMakeLists.txt")):
        if path.parent == source_root:
            continue
        folder = path.relative_to(source_root).parts[0]
        own = LAYERS.get(folder)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            for name in TARGET_NAMED.findall(line.split("#")[0]):
                target_folder = made.get(name)
                if target_folder is None or target_folder == folder:
                    continue
                target = LAYERS.get(target_folder)
                if own is None or target is None or target >= own:
                    yield f"{path}:{number}: {folder} links {name} of {target_folder}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent) / "src"
    found = list(violations(root)) + list(link_violations(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
