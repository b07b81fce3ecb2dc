#!/usr/bin/env python3
"""Fails when an include or a library dependency points the wrong way between layers.

Dependencies point down only:
  client: feature folders -> shell -> widgets -> foundation -> core
  app -> client -> (engine/bridge, platform);  engine -> share/drive -> platform
The client reaches the engine through engine/bridge alone and never touches share/drive or the
sockets of platform/net; the engine and share/drive never include client or platform views;
platform includes nothing above it; the loopback peer holds no client code.

Usage: check_layers.py [ROOT]   (default: the repository this script sits in)
Prints one line per wrong-way edge and exits 1 when there is any.
"""

import os
import re
import sys

SOURCE_TOPS = ("app", "client", "engine", "share", "platform", "tests", "bench", "fuzz")
SOURCE_EXTS = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl", ".inc")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
UNIT_CALL_RE = re.compile(r"\b(tidemar_library|tidemar_test|tidemar_bench|add_executable)\s*\(\s*([A-Za-z0-9_]+)")
LINK_RE = re.compile(r"\btarget_link_libraries\s*\(\s*([A-Za-z0-9_]+)([^)]*)\)", re.S)
DEPS_RE = re.compile(r"\bDEPS\b([^)]*?)(?:\b(?:PKG|SOURCES)\b|\))", re.S)

# The client's layers, lowest first; every other folder under client/ is a feature folder.
CLIENT_LAYERS = ("core", "foundation", "widgets", "shell")
FEATURE_RANK = len(CLIENT_LAYERS)
# What the engine and share/drive may use of the platform: no views, no drawing, no windows.
ENGINE_PLATFORM = ("platform/base", "platform/dispatch", "platform/net", "platform/device")
SHARE_PLATFORM = ("platform/base", "platform/dispatch")


def top(path, depth):
    return "/".join(path.split("/")[:depth])


def client_rank(path):
    """Rank of a client path; None outside client/."""
    parts = path.split("/")
    if parts[0] != "client" or len(parts) < 2:
        return None
    return CLIENT_LAYERS.index(parts[1]) if parts[1] in CLIENT_LAYERS else FEATURE_RANK


def client_layer_name(path):
    rank = client_rank(path)
    return "a feature folder (%s)" % top(path, 2) if rank == FEATURE_RANK else top(path, 2)


def verdict(src, dst):
    """Why `src` may not depend on `dst` (both repository paths), or None when it may."""
    s, d = src.split("/")[0], dst.split("/")[0]
    if s == "platform":
        if d != "platform":
            return "platform includes nothing above it"
    elif s == "share":
        if d != "share" and not dst.startswith(SHARE_PLATFORM):
            return "share/ uses only itself and " + ", ".join(SHARE_PLATFORM)
    elif s == "engine":
        if d not in ("engine", "share") and not dst.startswith(ENGINE_PLATFORM):
            return "the engine never includes the client or platform views"
    elif s == "client":
        if d == "engine":
            if not dst.startswith("engine/bridge/"):
                return "the client reaches the engine through engine/bridge only"
        elif d == "platform":
            if dst.startswith("platform/net/"):
                return "the client never touches sockets (platform/net)"
        elif d == "client":
            if client_rank(dst) > client_rank(src):
                return "%s may not depend on %s (dependencies point down)" % (
                    client_layer_name(src), client_layer_name(dst))
        else:
            return "the client uses only client/, engine/bridge and platform/"
    elif s == "app":
        if d in ("tests", "bench", "fuzz"):
            return "the app never includes test code"
    elif src.startswith("tests/peer/"):
        if d in ("client", "app"):
            return "the loopback peer holds no client code"
    return None


def source_files(root):
    for t in SOURCE_TOPS:
        base = os.path.join(root, t)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(n for n in dirnames if not n.startswith("."))
            for name in sorted(filenames):
                if name.endswith(SOURCE_EXTS) or name == "CMakeLists.txt":
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def resolve(root, src, quote, name):
    """The repository path an include names, or None for a system header."""
    if quote == '"':
        near = os.path.normpath(os.path.join(os.path.dirname(src), name)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, near)):
            return near
    if name.split("/")[0] in SOURCE_TOPS and "/" in name:
        return name
    return None


def include_edges(root, files):
    for src in files:
        if src.endswith("CMakeLists.txt"):
            continue
        with open(os.path.join(root, src), encoding="utf-8", errors="replace") as f:
            for lineno, line in enumerate(f, 1):
                m = INCLUDE_RE.match(line)
                if not m:
                    continue
                dst = resolve(root, src, m.group(1), m.group(2))
                if dst:
                    yield "%s:%d" % (src, lineno), src, dst, "includes " + dst


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def dependency_edges(root, files):
    """(CMakeLists.txt, folder, dependency folder, target) for every DEPS or
    target_link_libraries entry that names one of the build's own units."""
    texts, folder_of = {}, {}
    for cm in (f for f in files if f.endswith("CMakeLists.txt")):
        with open(os.path.join(root, cm), encoding="utf-8") as f:
            texts[cm] = strip_comments(f.read())
        for m in UNIT_CALL_RE.finditer(texts[cm]):
            folder_of[m.group(2)] = os.path.dirname(cm)
    for cm, text in texts.items():
        links = []
        for m in UNIT_CALL_RE.finditer(text):
            call = text[m.end():text.find(")", m.end()) + 1]
            deps = DEPS_RE.search(call)
            links += [(m.group(2), d) for d in (deps.group(1).split() if deps else [])]
        links += [(m.group(1), d) for m in LINK_RE.finditer(text) for d in m.group(2).split()]
        for unit, dep in links:
            if dep in folder_of and unit in folder_of:
                yield cm, folder_of[unit], folder_of[dep], dep


def check(root):
    files = list(source_files(root))
    problems = []
    for where, src, dst, what in include_edges(root, files):
        why = verdict(src, dst)
        if why:
            problems.append("%s %s: %s" % (where, what, why))
    for cm, folder, dep_folder, dep in dependency_edges(root, files):
        why = verdict(folder + "/", dep_folder + "/")
        if why:
            problems.append("%s links %s (%s): %s" % (cm, dep, dep_folder, why))
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print("check_layers: " + p)
    if problems:
        print("check_layers: %d wrong-way dependencies" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
