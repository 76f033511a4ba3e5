#!/usr/bin/env python3
"""Fails when a target includes a header of a library it does not link, when a game library
links upwards, and on an include circle.

Reads the CMake lists for each target's sources and link libraries, then every project include
of every source and header. A target may include its own headers and those of the libraries it
links, directly or through their public links. A header in a module's internal/ folder may be
included only by that module's own sources, never by its public headers.

The game's folders stand on floors (FLOORS): a library under game/ or scenes/ links only
libraries of a lower floor or of its own folder. A class (a header with its source) of the game
or the scenes never reaches itself again through what it includes: an include circle.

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
# The game's floors, lowest first. A library links only lower floors or its own folder.
FLOORS = [
    ["game/common", "game/account", "game/online"],
    ["game/boot", "game/blockers"],
    ["game/persistence"],
    ["game/shell", "game/startup"],
    ["game/merge"],
    ["game/boosters", "game/arcade", "game/menus", "game/rewards", "game/ads"],
    ["game/replay"],
    ["scenes"],
]
# Where include circles are looked for: classes there meet through events and small interfaces.
CIRCLE_ROOTS = ["game", "scenes"]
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


def floor_folder(target, root):
    """The floored folder a target is defined in, and its floor; (None, None) off the floors."""
    relative = target.folder.relative_to(root).as_posix()
    for floor, folders in enumerate(FLOORS):
        for folder in folders:
            if relative == folder or relative.startswith(folder + "/"):
                return folder, floor
    return None, None


def floor_faults(targets, root):
    faults = []
    for target in targets.values():
        if target.kind != "add_library":
            continue
        relative = target.folder.relative_to(root).as_posix()
        folder, floor = floor_folder(target, root)
        if folder is None:
            if relative.startswith("game/") or relative == "scenes" or relative.startswith("scenes/"):
                faults.append(f"{relative}: {target.name} stands on no floor (add its folder to FLOORS)")
            continue
        for _, lib in target.links:
            if lib not in targets or targets[lib].kind != "add_library":
                continue
            other, other_floor = floor_folder(targets[lib], root)
            if other is None or other == folder:
                continue
            if other_floor >= floor:
                way = "up" if other_floor > floor else "across its floor"
                faults.append(f"{relative}: {target.name} (floor {floor + 1}, {folder}) links {lib} "
                              f"(floor {other_floor + 1}, {other}): an arrow {way}")
    return faults


def circle_faults(root, search_roots):
    """Include circles between classes: a class is its header and its source together."""
    classes = {}
    for top in CIRCLE_ROOTS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES:
                classes.setdefault(path.with_suffix(""), []).append(path)
    edges = {}
    for unit, paths in classes.items():
        reached = set()
        for path in paths:
            for match in INCLUDE.finditer(path.read_text(errors="replace")):
                for candidate in [path.parent / match.group(1)] + [r / match.group(1) for r in search_roots]:
                    if candidate.is_file():
                        other = candidate.resolve().with_suffix("")
                        if other != unit and other in classes:
                            reached.add(other)
                        break
        edges[unit] = sorted(reached)
    # Tarjan's strongly connected components, without recursion.
    index, low, on_stack, stack, circles, counter = {}, {}, set(), [], [], 0
    for start in classes:
        if start in index:
            continue
        work = [(start, 0)]
        while work:
            unit, next_edge = work.pop()
            if next_edge == 0:
                index[unit] = low[unit] = counter
                counter += 1
                stack.append(unit)
                on_stack.add(unit)
            descended = False
            for position in range(next_edge, len(edges[unit])):
                other = edges[unit][position]
                if other not in index:
                    work.append((unit, position + 1))
                    work.append((other, 0))
                    descended = True
                    break
                if other in on_stack:
                    low[unit] = min(low[unit], index[other])
            if descended:
                continue
            if low[unit] == index[unit]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == unit:
                        break
                if len(component) > 1:
                    circles.append(sorted(component))
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[unit])
    return [("include circle among " + ", ".join(sorted(str(m.relative_to(root)) for m in c)))
            for c in circles]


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
    faults += floor_faults(targets, root)
    faults += circle_faults(root, search_roots)
    for fault in sorted(set(faults)):
        print(fault)
    if faults:
        print(f"include/link check: {len(set(faults))} fault(s)", file=sys.stderr)
        return 1
    print("include/link check: every include is of a linked library", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
