#!/usr/bin/env python3
"""The modules of src/ and how they depend on each other.

Reads the link graph of the CMake targets (cmake --graphviz) and the
#include lines of every source file, and checks both against the layers
below: a module may use only the modules listed before it. Prints the
picture of the graph (each module with what it uses directly) and every
edge that runs upward; exits 1 when there is one.

    scripts/module_graph.py [--dot FILE]

--dot also writes the modules' link graph as a Graphviz file.
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

# Lowest first. A new module takes its place here.
LAYERS = ["text", "xml", "gfx", "probes", "net", "settings", "system", "skinning", "desktop", "dialogs", "cli",
          "core"]

ROOT = pathlib.Path(__file__).resolve().parent.parent


def link_graph():
    """{module: set of modules it links} from CMake's own view of the targets."""
    with tempfile.TemporaryDirectory() as work:
        dot = pathlib.Path(work, "graph", "kesto.dot")
        dot.parent.mkdir()
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(pathlib.Path(work, "build")), "-G", "Ninja",
                        "-DKESTO_TESTS=OFF", "-DKESTO_BENCH=OFF", f"--graphviz={dot}"],
                       check=True, stdout=subprocess.DEVNULL)
        text = dot.read_text()
    names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
    graph = {}
    for source, target in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        # Qt's resource object libraries (kesto_text_resources_1) are part of their library.
        a, b = (re.sub(r"_resources_\d+$", "", names[n]) for n in (source, target))
        if a.startswith("kesto_") and b.startswith("kesto_") and b != "kesto_options" and a != b:
            graph.setdefault(a[len("kesto_"):], set()).add(b[len("kesto_"):])
    return graph


def include_graph():
    """{module: {used module: first file that includes it}} from the sources."""
    graph = {}
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        module = path.relative_to(ROOT / "src").parts[0]
        for used in re.findall(r'^#include "([a-z_]+)/', path.read_text(), re.MULTILINE):
            if used != module:
                graph.setdefault(module, {}).setdefault(used, str(path.relative_to(ROOT)))
    return graph


def upward(module, used):
    known = module in LAYERS and used in LAYERS
    return not known or LAYERS.index(used) >= LAYERS.index(module)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dot", help="write the link graph of the modules as a Graphviz file")
    args = parser.parse_args()

    links = link_graph()
    includes = include_graph()
    problems = []
    for module, used in sorted(links.items()):
        problems += [f"kesto_{module} links kesto_{u}, which is not below it" for u in sorted(used)
                     if upward(module, u)]
    for module, used in sorted(includes.items()):
        problems += [f"{where} includes {u}/, which is not below {module}/" for u, where in sorted(used.items())
                     if upward(module, u)]

    print("Modules, lowest first, with what each uses directly (linked | included):")
    for module in LAYERS:
        linked = " ".join(sorted(links.get(module, ()), key=LAYERS.index)) or "-"
        included = " ".join(sorted(includes.get(module, {}), key=lambda u: LAYERS.index(u) if u in LAYERS else 99))
        print(f"  {module:9} <- {linked}" + (f"   | {included}" if included else ""))
    if args.dot:
        with open(args.dot, "w") as out:
            out.write("digraph modules {\n  rankdir=BT;\n")
            for module, used in sorted(links.items()):
                for u in sorted(used):
                    out.write(f'  "{module}" -> "{u}";\n')
            out.write("}\n")
    for problem in problems:
        print("upward:", problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
