#!/usr/bin/env python3
"""Fails when the program's folders stop stacking the way its libraries do.

Two checks over the source tree:
- every quoted #include in a layer's folder names a header of the same folder or of a layer below;
- every library's CMakeLists.txt compiles only its own folder's sources: no ../ paths, no
  ${CMAKE_SOURCE_DIR} path outside its own folder except the shared resources/ (.qrc files), and
  no subfolder that is another library's folder (has a CMakeLists.txt of its own).

Usage: check-layers.py [source root]   (default: the checkout this script lives in)
"""

import os
import re
import sys

# The layers, lowest first. A file may include headers of its own folder and of any lower layer;
# folders of one layer stand side by side and do not include each other. A file belongs to the
# longest folder of this list that contains it (fem/verification is part of fem).
LAYERS = [
    ["OvBase", "platform/hx", "platform/sparse", "platform/nglib"],
    ["OvWidgets", "HXOCC"],
    ["Document"],  # document data, enumerations, file format
    ["Utils"],
    ["mesher"],
    ["Model"],  # profiles, catalogues, builders, build cache
    ["fem"],  # analysis engine and its built-in verification tests
    ["results/verification"],  # the checks, widget-free, below the application layer
    ["app"],  # application manager, document, commands, run-analysis, stored results
    ["results", "results/report"],  # the result view; the report's data and HTML
    ["results/report/print"],  # the report's dialogs, plots and PDF
    ["ui"],
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")


def folder_ranks():
    return {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}


def owner(path, ranks):
    """The layer folder that holds path (relative, with /), or None outside the layers."""
    best = None
    for folder in ranks:
        if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def layer_files(root, ranks):
    """Relative paths of every header and source file under the layer folders."""
    files = []
    for folder in ranks:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith(SOURCE_SUFFIXES):
                    files.append(os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/"))
    return sorted(set(files))


def resolve(include, including, headers, by_name):
    """The header files an include can name: beside the including file first, else any header
    whose path ends with the include's text."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), include)).replace(os.sep, "/")
    if beside in headers:
        return [beside]
    candidates = by_name.get(os.path.basename(include), [])
    return [h for h in candidates if h == include or h.endswith("/" + include)]


def check_includes(root, ranks):
    files = layer_files(root, ranks)
    headers = {f for f in files if f.endswith(".h")}
    by_name = {}
    for header in headers:
        by_name.setdefault(os.path.basename(header), []).append(header)
    owners = {f: owner(f, ranks) for f in files}
    faults = []
    for path in files:
        folder = owners[path]
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                targets = resolve(match.group(1), path, headers, by_name)
                if not targets:
                    continue  # a library header found on an external include path
                allowed = [t for t in targets if owners[t] == folder or ranks[owners[t]] < ranks[folder]]
                if not allowed:
                    target = owners[targets[0]]
                    faults.append(f"{path}:{number}: includes {match.group(1)} of {target}/, which is "
                                  f"not below {folder}/")
    return faults


def check_library_sources(root, ranks):
    faults = []
    library_folders = {f for f in ranks if os.path.isfile(os.path.join(root, f, "CMakeLists.txt"))}
    for folder in sorted(library_folders):
        path = f"{folder}/CMakeLists.txt"
        own_subfolders = [f[len(folder) + 1:] for f in library_folders if f.startswith(folder + "/")]
        with open(os.path.join(root, path), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                code = line.split("#", 1)[0]
                if "../" in code:
                    faults.append(f"{path}:{number}: reaches out of its folder with ../")
                for target in re.findall(r"\$\{CMAKE_SOURCE_DIR\}/([^\s)\"]+)", code):
                    if target.startswith("resources/") and target.endswith(".qrc"):
                        continue
                    if target == folder or target.startswith(folder + "/"):
                        continue
                    faults.append(f"{path}:{number}: uses {target}, outside {folder}/")
                for sub in own_subfolders:
                    if re.search(r"(^|[\s/}])" + re.escape(sub) + r"/[^\s)]*\.(cpp|h)\b", code):
                        faults.append(f"{path}:{number}: compiles {folder}/{sub}/, another library's folder")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    ranks = folder_ranks()
    missing = [f for f in ranks if not os.path.isdir(os.path.join(root, f))]
    faults = [f"{f}/: a layer folder that does not exist (update LAYERS in {os.path.basename(__file__)})"
              for f in missing]
    faults += check_includes(root, ranks) + check_library_sources(root, ranks)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layering fault(s); the layers, lowest first: "
              + " < ".join(", ".join(folders) if len(folders) == 1 else "{" + ", ".join(folders) + "}"
                           for folders in LAYERS))
        return 1
    print("layers: every include points down, every library compiles its own folder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
