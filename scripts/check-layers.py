#!/usr/bin/env python3
"""Reads the #include lines under src/ and fails on an include of a higher layer, an include of a
unit that does not exist, an include of the project's own header in angle brackets, or an include
cycle between units (a unit is a .h/.cpp pair) or between folders. Each folder may include only
itself and the folders listed for it. Angle-bracket includes of anything that is not a header under
src/ (Qt, QScintilla, the system) are not the project's and are left alone.

The tests are held to the same layers: a test under tests/<folder> may reach, directly or through
the headers of tests/support, only the folders of src that <folder> itself may include (the tests of
tests/desktop run the whole program, as app does)."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests')
SUPPORT = 'support'
# Test folders that are no layer of src, and the layer whose reach they have.
TEST_FOLDERS = {'desktop': 'app'}

BELOW = {
    'check': [],
    'core': ['check'],
    'services': ['check', 'core'],
    'editor': ['check', 'core', 'services'],
    'toolwindows': ['check', 'core', 'services', 'editor'],
    'windows': ['check', 'core', 'services', 'editor', 'toolwindows'],
    'app': ['check', 'core', 'services', 'editor', 'toolwindows', 'windows'],
    'cli': ['check', 'core'],
    'lsp': ['check', 'core'],
}


INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]*)"|<([^>]*)>)')


def is_project_header(target):
    """Whether an angle-bracket include names a "folder/File.h" that exists under src/."""
    return '/' in target and os.path.isfile(os.path.join(ROOT, target))


def includes(root=ROOT):
    """(unit, included header as written, angled, file, line number) for every quoted include and
    every angle-bracket include of a header under src/, in the files below root."""
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(folder, name)
            unit = os.path.splitext(os.path.relpath(path, root))[0]
            with open(path, encoding='utf-8', errors='replace') as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    quoted, angled = match.groups()
                    if quoted is not None and not quoted.endswith('.moc'):
                        yield unit, quoted, False, os.path.relpath(path, root), number
                    elif angled is not None and is_project_header(angled):
                        yield unit, angled, True, os.path.relpath(path, root), number


def test_problems():
    """The includes of the tests that reach above their folder's layer."""
    problems = []
    edges = list(includes(TESTS))
    support = {unit for unit, _, _, _, _ in edges if unit.startswith(SUPPORT + '/')}
    # What each unit of tests/support reaches of src, through the support units it includes.
    direct, through = {}, {}
    for unit, header, angled, path, number in edges:
        if not unit.startswith(SUPPORT + '/'):
            continue
        target = os.path.splitext(header)[0]
        if os.path.isfile(os.path.join(ROOT, header)):
            direct.setdefault(unit, set()).add(target.split('/')[0])
        elif SUPPORT + '/' + target in support:
            through.setdefault(unit, set()).add(SUPPORT + '/' + target)

    def reach(unit, seen=()):
        folders = set(direct.get(unit, ()))
        for other in through.get(unit, ()):
            if other not in seen:
                folders |= reach(other, seen + (unit,))
        return folders

    for unit, header, angled, path, number in edges:
        folder = unit.split('/')[0]
        layer = TEST_FOLDERS.get(folder, folder)
        if angled:
            problems.append(f'tests/{path}:{number}: includes <{header}>; include the project\'s own headers '
                            f'as "folder/File.h"')
        if folder == SUPPORT:
            continue
        if layer not in BELOW:
            problems.append(f'tests/{path}:{number}: the folder tests/{folder} has no place among the layers')
            continue
        target = os.path.splitext(header)[0]
        allowed = {layer, *BELOW[layer]}
        if os.path.isfile(os.path.join(ROOT, header)):
            reached, through_header = {target.split('/')[0]}, ''
        elif SUPPORT + '/' + target in support:
            reached, through_header = reach(SUPPORT + '/' + target), ' through it'
        else:
            continue
        above = sorted(reached - allowed)
        if above:
            problems.append(f'tests/{path}:{number}: a test of {layer} includes "{header}", which reaches '
                            f'{", ".join(above)}{through_header}: not below it')
    return problems


def cycles(graph):
    """The strongly connected components of more than one node (Tarjan, iterative)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def main():
    problems = []
    units, folders = {}, {}
    edges = list(includes())
    known = {unit for unit, _, _, _, _ in edges} | {
        os.path.splitext(os.path.relpath(os.path.join(d, f), ROOT))[0]
        for d, _, fs in os.walk(ROOT) for f in fs if f.endswith(('.h', '.cpp'))}
    for unit, header, angled, path, number in edges:
        units.setdefault(unit, set())
        target = os.path.splitext(header)[0]
        source_folder, target_folder = unit.split('/')[0], target.split('/')[0]
        if angled:
            problems.append(
                f'{path}:{number}: includes <{header}>; include the project\'s own headers as "folder/File.h"')
        if '/' not in target or target not in known:
            problems.append(f'{path}:{number}: includes "{target}", which is not a "folder/File" of src')
            continue
        if target == unit:
            continue
        units[unit].add(target)
        if source_folder not in BELOW:
            problems.append(f'{path}:{number}: the folder {source_folder} has no place among the layers')
        elif target_folder != source_folder:
            folders.setdefault(source_folder, set()).add(target_folder)
            if target_folder not in BELOW[source_folder]:
                problems.append(f'{path}:{number}: {source_folder} includes {target}, which is not below it')
    for component in cycles(units):
        problems.append('units include each other: ' + ' -> '.join(component))
    for component in cycles(folders):
        problems.append('folders include each other: ' + ' -> '.join(component))
    problems += test_problems()
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} layering problem(s)')
        return 1
    print('layers: every include of src and of the tests goes downward, no cycles')
    return 0


if __name__ == '__main__':
    sys.exit(main())
