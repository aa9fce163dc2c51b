#!/usr/bin/env python3
"""Independent writer of the signed list of an update's files, for making test vectors only.

It writes the list from its documented form (docs/design.md, "The signed list of an
update's files") with the Python standard library alone, so the tests can check the
program against a list it did not write itself. Sign the written list with tsign.py
like any other file.

  python3 tfilelist.py 1.0.5.0 OUT NAME=FILE [NAME=FILE ...]
writes to OUT the list for version 1.0.5.0 of each FILE under NAME (the update
program under "updater.exe").
"""
import hashlib, sys


def file_list(version, files):  # files: [(name, content bytes)]
    lines = ['version=' + version]
    lines += ['%s %d %s' % (hashlib.sha512(data).hexdigest().upper(), len(data), name) for name, data in files]
    return ('\n'.join(lines) + '\n').encode('utf-8')


if __name__ == '__main__':
    entries = []
    for arg in sys.argv[3:]:
        name, path = arg.split('=', 1)
        with open(path, 'rb') as f:
            entries.append((name, f.read()))
    with open(sys.argv[2], 'wb') as out:
        out.write(file_list(sys.argv[1], entries))
