#!/usr/bin/env python3
"""Checks that every include and every library link runs downward.

Each source folder has a layer; a file may include headers of its own
folder and of lower layers only, in either include form, and a folder's CMake
file may link only libraries made in its own folder or in lower layers. The
platform folder's and the core folder's own folders are layered the same way.
Exits 1 and names
each include or link that runs upward or sideways.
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

# The platform layer's folders, on the same terms.
PLATFORM_LAYERS = {
    "eventlog": 0,
    "files": 0,
    "text": 0,
    "ui": 0,
    "gdi": 1,
    "mapi": 1,
    "paths": 1,
    "profile": 1,
    "xml": 1,
    "registry": 2,
    "com": 3,
    "oledb": 4,
}

# The core's folders: what the proxy and the server agree on lies below both,
# and neither includes the other's headers.
CORE_LAYERS = {
    "contract": 0,
    "records": 0,
    "proxy": 1,
    "server": 1,
}

# Each layered top folder with its own folders' layers.
SUBFOLDER_LAYERS = {"platform": PLATFORM_LAYERS, "core": CORE_LAYERS}

TARGET_MADE = re.compile(r"(?:add_library|add_executable|zb_add_folder_library)\(\s*(zb_\w+|zentrobalt[\w-]*)")
TARGET_NAMED = re.compile(r"\bzb_[a-z0-9_]+\b")
# Both forms: "common/x.h" and <common/x.h> name the same header to the build.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>)')


def included_paths(path):
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1) if match.group(1) is not None else match.group(2), match.group(1) is not None


def upward(own, target, layers):
    """Whether an include from folder own to folder target leaves the layering."""
    if target == own:
        return False
    return layers.get(target) is None or layers[target] >= layers[own]


def violations(source_root):
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        parts = path.relative_to(source_root).parts
        folder = parts[0]
        if folder not in LAYERS:
            yield f"{path}: folder '{folder}' has no layer"
            continue
        sublayers = SUBFOLDER_LAYERS.get(folder)
        subfolder = parts[1] if sublayers is not None and len(parts) > 2 else None
        if subfolder is not None and subfolder not in sublayers:
            yield f"{path}: folder '{folder}/{subfolder}' has no layer"
            continue
        for number, included, quoted in included_paths(path):
            names = included.split("/")
            if len(names) < 2:
                continue
            # An angle include of a folder that is no layer is an outside header (<sys/stat.h>).
            if not quoted and names[0] not in LAYERS:
                continue
            if upward(folder, names[0], LAYERS):
                yield f"{path}:{number}: {folder} includes {included}"
            elif subfolder is not None and names[0] == folder and len(names) > 2:
                if upward(subfolder, names[1], sublayers):
                    yield f"{path}:{number}: {folder}/{subfolder} includes {included}"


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
