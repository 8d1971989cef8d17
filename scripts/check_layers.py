#!/usr/bin/env python3
"""Checks that the source tree includes one way.

The order of the game's subsystems is written once, in the README's "Layout" section, as a
fenced block marked `layers`, lowest first. A file of a subsystem may include its own
subsystem and the ones before it; an include of a later subsystem, or of a folder of game/
that the list does not name, is a fault. Since the order is a line, a circle between
subsystems always has an include against it; the report names the circle too. Besides,
engine/ includes nothing of game/ or app/, and game/ nothing of app/.

Usage: check_layers.py [SOURCE_ROOT]   (exit 0 when clean, 1 with one line per fault)
       check_layers.py --self-test     (runs the check on small trees with known faults)
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = ('.cpp', '.hpp', '.h', '.inl')


def read_layers(root):
    """The subsystems of game/, lowest first, from the README's layout section."""
    path = os.path.join(root, 'README.md')
    with open(path, encoding='utf-8') as f:
        text = f.read()
    section = re.search(r'^## Layout\n(.*?)(?=^## )', text + '\n## ', re.S | re.M)
    if not section:
        raise SystemExit(f'{path}: no "## Layout" section')
    block = re.search(r'^```layers\n(.*?)^```', section.group(1), re.S | re.M)
    if not block:
        raise SystemExit(f'{path}: the layout section has no ```layers block')
    layers = block.group(1).split()
    if len(set(layers)) != len(layers):
        raise SystemExit(f'{path}: a subsystem is listed twice in the layers block')
    return layers


def subsystem_of(path, layers):
    """The listed subsystem a game/ path belongs to (the longest listed prefix), or None."""
    rel = path[len('game/'):]
    best = None
    for name in layers:
        if rel.startswith(name + '/') and (best is None or len(name) > len(best)):
            best = name
    return best


def source_files(root, top):
    for directory, _, files in os.walk(os.path.join(root, top)):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                full = os.path.join(directory, name)
                yield os.path.relpath(full, root).replace(os.sep, '/'), full


def includes(root, rel, full):
    """(line number, included path relative to the root) for the file's includes of our tree."""
    with open(full, encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if not target.startswith(('engine/', 'game/', 'app/')):
                beside = os.path.normpath(os.path.join(os.path.dirname(rel), target)).replace(os.sep, '/')
                if not os.path.exists(os.path.join(root, beside)):
                    continue  # a library's header
                target = beside
            yield number, target


def find_circle(edges, start, goal):
    """A path of subsystems from start to goal along edges, or None."""
    seen, stack = {start}, [(start, [start])]
    while stack:
        node, path = stack.pop()
        if node == goal:
            return path
        for nxt in sorted(edges.get(node, ())):
            if nxt not in seen:
                seen.add(nxt)
                stack.append((nxt, path + [nxt]))
    return None


def check(root):
    layers = read_layers(root)
    rank = {name: i for i, name in enumerate(layers)}
    faults = []
    edges = {}  # subsystem -> subsystems it includes
    upward = []  # (place, from, to)

    for top, forbidden in (('engine', ('game/', 'app/')), ('game', ('app/',))):
        for rel, full in source_files(root, top):
            for number, target in includes(root, rel, full):
                if target.startswith(forbidden):
                    faults.append(f'{rel}:{number}: {top}/ must not include {target}')

    for rel, full in source_files(root, 'game'):
        own = subsystem_of(rel, layers)
        if own is None:
            faults.append(f'{rel}: its folder is not in the README\'s layers block')
            continue
        for number, target in includes(root, rel, full):
            if not target.startswith('game/'):
                continue
            other = subsystem_of(target, layers)
            if other is None:
                faults.append(f'{rel}:{number}: includes {target}, whose folder is not in the layers block')
            elif other != own:
                edges.setdefault(own, set()).add(other)
                if rank[other] > rank[own]:
                    upward.append((f'{rel}:{number}', own, other))

    for place, own, other in upward:
        line = f'{place}: {own} includes {other}, which comes after it in the layers block'
        circle = find_circle(edges, other, own)
        if circle:
            line += ' (a circle: ' + ' -> '.join([own] + circle) + ')'
        faults.append(line)
    return faults


def self_test():
    """The check passes a clean tree and reports each kind of fault in a faulty one."""
    def tree(files):
        root = tempfile.mkdtemp(prefix='layers_')
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        return root

    readme = '# T\n\n## Layout\n\n```layers\nstate battle combat/weapons menu\n```\n\n## Next\n'
    clean = {
        'README.md': readme,
        'game/state/a.hpp': '#pragma once\n#include <vector>\n',
        'game/battle/b.hpp': '#include "game/state/a.hpp"\n#include "b_part.inl"\n',
        'game/battle/b_part.inl': '\n',
        'game/combat/weapons/w.cpp': '#include "game/battle/b.hpp"\n#include "engine/core/core.hpp"\n',
        'game/menu/m.cpp': '#include "game/state/a.hpp"\n',
        'engine/core/core.hpp': '#pragma once\n',
    }
    failures = []
    found = check(tree(clean))
    if found:
        failures.append(f'clean tree reported {found}')

    cases = [
        ('an include against the order, closing a circle',
         {'game/state/a.hpp': '#include "game/battle/b.hpp"\n'},
         'game/state/a.hpp:1: state includes battle, which comes after it in the layers block '
         '(a circle: state -> battle -> state)'),
        ('an include against the order, no circle',
         {'game/battle/c.cpp': '#include "game/menu/m.cpp"\n'},
         'game/battle/c.cpp:1: battle includes menu, which comes after it in the layers block'),
        ('a relative include of another subsystem',
         {'game/state/d.cpp': '#include "../menu/m.cpp"\n'},
         'game/state/d.cpp:1: state includes menu, which comes after it in the layers block '
         '(a circle: state -> menu -> state)'),
        ('a folder the list does not name',
         {'game/extra/e.cpp': '\n'},
         "game/extra/e.cpp: its folder is not in the README's layers block"),
        ('the engine including the game',
         {'engine/core/f.cpp': '#include "game/state/a.hpp"\n'},
         'engine/core/f.cpp:1: engine/ must not include game/state/a.hpp'),
        ('the game including the executable',
         {'game/menu/g.cpp': '#include "app/run_game.hpp"\n'},
         'game/menu/g.cpp:1: game/ must not include app/run_game.hpp'),
    ]
    for what, extra, expected in cases:
        found = check(tree({**clean, **extra}))
        if found != [expected]:
            failures.append(f'{what}: expected [{expected!r}], got {found!r}')
    for line in failures:
        print('self-test:', line)
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ['--self-test']:
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    faults = check(root)
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
