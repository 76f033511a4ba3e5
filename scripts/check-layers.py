#!/usr/bin/env python3
"""Fails when a target includes a header of a library it does not link.

Reads the CMake lists for each target's sources and link libraries, then every project include
of every source and header. A target may include its own headers and those of the libraries it
links, directly or through their public links. A header in a module's internal/ folder may be
included only by that module's own sources, never by its public headers.

Usage: scripts/check-layers.py [checkout]  (exit status 1 and one line per fault when it fails)
"""

import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp"}
# Folders whose CMakeLists.txt define the targets checked here.
CODE_ROOTS = ["engine", "game", "scenes", "app", "tests", "bench", "fuzz"]
# The include roots every target has: the engine's, the game's and the scenes'.
INCLUDE_ROOTS = ["engine", "game", "scenes"]
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE"}
TARGET_COMMANDS = ("add_library", "add_executable", "mg_add_test_executable", "mg_add_bench")


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def commands(text):
    """(name, argument words) of each CMake command call."""
    for match in re.finditer(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)",
                             strip_comments(text)):
        yield match.group(1), match.group(2).split()


class Target:
    def __init__(self, name, folder, kind):
        self.name = name
        self.kind = kind  # the command that defined it
        self.folder = folder  # the folder of the CMakeLists.txt that defines it
        self.sources = set()  # source files named in its definition, when listed one by one
        self.globbed = False  # takes every source of its folder (file(GLOB), or the only target)
        self.links = []  # (keyword, library) in order; keyword None for the plain signature


def read_targets(root):
    targets = {}
    copies = {}  # variable -> library whose sources it holds (a copy built with other flags)
    for lists in sorted(p for r in CODE_ROOTS for p in (root / r).rglob("CMakeLists.txt")):
        folder = lists.parent
        for name, args in commands(lists.read_text()):
            if name in TARGET_COMMANDS and args and "${" not in args[0]:
                target = targets.setdefault(args[0], Target(args[0], folder, name))
                words = args[1:]
                if name.startswith("mg_add_"):
                    sources = words[words.index("SOURCES") + 1:] if "SOURCES" in words else []
                    libs = sources[sources.index("LIBS") + 1:] if "LIBS" in sources else []
                    sources = sources[:sources.index("LIBS")] if "LIBS" in sources else sources
                    target.links += [("PRIVATE", lib) for lib in libs]
                    words = sources
                for word in words:
                    if word.startswith("${") and word[2:-1] in copies:
                        # Built from another library's sources: it holds that library's headers.
                        target.links.append(("PUBLIC", copies[word[2:-1]]))
                    elif word.startswith("${MG_") and word.endswith("_SOURCES}"):
                        target.globbed = True
                    elif Path(word).suffix in SOURCE_SUFFIXES:
                        path = word.replace("${CMAKE_SOURCE_DIR}", str(root))
                        path = path.replace("${CMAKE_CURRENT_SOURCE_DIR}", str(folder))
                        target.sources.add((folder / path).resolve())
            elif name == "get_target_property" and len(args) == 3 and args[2] == "SOURCES":
                copies[args[0]] = args[1]
            elif name == "target_link_libraries" and args and args[0] in targets:
                keyword = None
                for word in args[1:]:
                    if word in KEYWORDS:
                        keyword = word
                    else:
                        targets[args[0]].links.append((keyword, word))
    return targets


def owner_of(path, folders):
    """The target folder a file belongs to: the nearest defining folder above it."""
    for parent in path.parents:
        if parent in folders:
            return parent
    return None


def visible_targets(target, targets):
    """The target, what it links, and what those link publicly, recursively."""
    seen = {target.name}
    stack = [lib for _, lib in target.links if lib in targets]
    while stack:
        name = stack.pop()
        if name in seen:
            continue
        seen.add(name)
        stack += [lib for keyword, lib in targets[name].links
                  if lib in targets and keyword != "PRIVATE"]
    return seen


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent).resolve()
    targets = read_targets(root)

    # Which targets each file is compiled or included as part of. A source listed in a
    # definition belongs to that target; otherwise every target of its folder holds it.
    by_folder = {}
    for target in targets.values():
        by_folder.setdefault(target.folder, []).append(target)
    file_targets = {}
    files = sorted(p.resolve() for r in CODE_ROOTS for p in (root / r).rglob("*")
                   if p.suffix in SOURCE_SUFFIXES)
    listed = {}
    for target in targets.values():
        for source in target.sources:
            listed.setdefault(source, []).append(target)
    for path in files:
        if path in listed:
            file_targets[path] = listed[path]
            continue
        folder = owner_of(path, by_folder)
        if folder is None:
            continue
        owners = [t for t in by_folder[folder] if t.globbed or not t.sources]
        if not owners:
            owners = [t for t in by_folder[folder] if t.sources]
        file_targets[path] = owners

    # The target whose headers a file is, for the include side: the library defined in the
    # nearest folder above it (the first library of a folder, else its program; tests and
    # benchmarks own no headers that others include).
    library_folders = {}
    for target in sorted(targets.values(), key=lambda t: t.kind != "add_library"):
        if target.folder.is_relative_to(root / "tests") or target.folder.is_relative_to(root / "bench"):
            continue
        library_folders.setdefault(target.folder, target)

    faults = []
    search_roots = [root / r for r in INCLUDE_ROOTS]
    for path, owners in file_targets.items():
        if not owners:
            continue
        text = path.read_text(errors="replace")
        for match in INCLUDE.finditer(text):
            name = match.group(1)
            candidates = [c.resolve() for c in [path.parent / name] + [r / name for r in search_roots]
                          + [root / "tests" / name] if c.is_file()]
            if not candidates:
                continue  # a library's or a generated header
            header = candidates[0]
            folder = owner_of(header, library_folders)
            if folder is None or header.parent == path.parent:
                continue  # test support and the like; a file's neighbour comes with it
            library = library_folders[folder]
            line = text.count("\n", 0, match.start()) + 1
            where = f"{path.relative_to(root)}:{line}"
            if "internal" in header.relative_to(folder).parts:
                own = owner_of(path, library_folders) == folder
                public = own and "internal" not in path.relative_to(folder).parts and path.suffix != ".cpp"
                if not own:
                    faults.append(f"{where}: {name} is internal to {library.name}")
                elif public:
                    faults.append(f"{where}: public header includes {name}, internal to {library.name}")
                continue
            for target in owners:
                if library.name not in visible_targets(target, targets):
                    faults.append(f"{where}: {target.name} includes {name} of {library.name} "
                                  f"without linking it")
    for fault in sorted(set(faults)):
        print(fault)
    if faults:
        print(f"include/link check: {len(set(faults))} fault(s)", file=sys.stderr)
        return 1
    print("include/link check: every include is of a linked library", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
