#!/usr/bin/env python3
"""Reads the symbols of the project's static libraries with nm and fails when a library needs a
symbol that only a library above it or beside it defines: the code calls upward even where every
#include goes downward (a declaration written by hand, or a header reachable through the include
folders). A symbol defined in the library itself or in one below it, strongly or weakly (inline
functions, template instances and vtables are emitted weakly in every object that uses them), is
fine, and so is one no project library defines (Qt, QScintilla, the C and C++ libraries).

Usage: check-link-layers.py [--nm NM] mirlet_<folder>=<library file>...
Library mirlet_<folder> may use the folders that scripts/check-layers.py lists for <folder>."""
import argparse
import importlib.util
import os
import subprocess
import sys

# The one table of the layers is check-layers.py's.
_spec = importlib.util.spec_from_file_location(
    'check_layers', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check-layers.py'))
_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_layers)
BELOW = _layers.BELOW

PREFIX = 'mirlet_'
# nm's letters for a reference: undefined, and weak undefined (object or not).
NEEDED = set('Uwv')
# nm's letters for a global definition; lowercase ones other than these are local to their object.
DEFINED = set('ABCDGRSTVWiu')


class Library:
    def __init__(self, name, path):
        self.name = name
        self.path = path
        self.defined = set()
        self.needed = {}  # symbol -> the first object that needs it

    def read(self, nm):
        """Fills defined and needed from `nm -P -A`: "archive[object]: symbol letter value size"."""
        run = subprocess.run([nm, '-P', '-A', self.path], capture_output=True, text=True)
        if run.returncode != 0:
            raise SystemExit(f'{nm} could not read {self.path}: {run.stderr.strip()}')
        for line in run.stdout.splitlines():
            where, _, rest = line.rpartition(']: ')
            fields = rest.split()
            if len(fields) < 2:
                continue
            symbol, letter = fields[0], fields[1]
            if letter in NEEDED:
                self.needed.setdefault(symbol, where.partition('[')[2])
            elif letter in DEFINED:
                self.defined.add(symbol)
        if not self.defined:
            raise SystemExit(f'{nm} found no symbols defined in {self.path}')


def demangled(symbols):
    run = subprocess.run(['c++filt'], input='\n'.join(symbols), capture_output=True, text=True)
    names = run.stdout.splitlines()
    return dict(zip(symbols, names)) if run.returncode == 0 and len(names) == len(symbols) else {}


def problems(libraries):
    """(library, object, symbol, the project libraries that define it) for every upward need."""
    found = []
    for library in libraries:
        allowed = {library.name} | {PREFIX + folder for folder in BELOW[library.name[len(PREFIX):]]}
        for symbol, member in sorted(library.needed.items()):
            if symbol in library.defined:
                continue
            providers = sorted(other.name for other in libraries if symbol in other.defined)
            if providers and not allowed.intersection(providers):
                found.append((library.name, member, symbol, providers))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--nm', default='nm')
    parser.add_argument('libraries', nargs='+', metavar='mirlet_<folder>=<file>')
    arguments = parser.parse_args()
    libraries = []
    for argument in arguments.libraries:
        name, _, path = argument.partition('=')
        if not name.startswith(PREFIX) or name[len(PREFIX):] not in BELOW or not path:
            parser.error(f'{argument}: not mirlet_<folder>=<file> for a folder among the layers')
        libraries.append(Library(name, path))
    for library in libraries:
        library.read(arguments.nm)

    found = problems(libraries)
    names = demangled([symbol for _, _, symbol, _ in found])
    for name, member, symbol, providers in found:
        print(f'{name} ({member}) needs {names.get(symbol, symbol)}, defined only in '
              f'{", ".join(providers)}, which is not below it')
    if found:
        print(f'{len(found)} link layering problem(s)')
        return 1
    print(f'link layers: {len(libraries)} libraries need nothing from above or beside them')
    return 0


if __name__ == '__main__':
    sys.exit(main())
