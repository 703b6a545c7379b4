#!/usr/bin/env python3
"""Print a document's text_length and N as the builder computes them.

The documents are stored with LF line ends; the builder turns every LF into
CR LF, so text_length is the file's bytes plus one per LF, and N, the number
of line-table entries, is the number of LFs plus one.

Exit status: 0 when the file is sound (and matches --expect, if given),
1 on a forbidden byte, a missing last LF or a mismatch, 2 on wrong usage.
"""
import argparse
import sys

LF = 0x0A


def figures(data):
    """text_length and N of a document stored with LF line ends."""
    lfs = data.count(LF)
    return len(data) + lfs, lfs + 1


def faults(data):
    """Reasons the builder would refuse the bytes, or they would not be kept as written."""
    found = []
    line, column = 1, 1
    for byte in data:
        if byte == LF:
            line, column = line + 1, 1
            continue
        if byte < 0x20:
            found.append(f":{line}:{column}: control byte 0x{byte:02X}")
        column += 1
    if not data:
        found.append(": the document is empty")
    elif data[-1] != LF:
        found.append(": the last line does not end with LF")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file", help="the document, code page 437 bytes with LF line ends")
    parser.add_argument("--expect", nargs=2, type=int, metavar=("LENGTH", "N"),
                        help="fail unless text_length and N are these")
    arguments = parser.parse_args()

    try:
        with open(arguments.file, "rb") as stream:
            data = stream.read()
    except OSError as error:
        print(f"{arguments.file}: cannot read: {error.strerror}", file=sys.stderr)
        return 1

    text_length, entries = figures(data)
    print(f"text_length {text_length}")
    print(f"N {entries}")

    status = 0
    for fault in faults(data):
        print(f"{arguments.file}{fault}", file=sys.stderr)
        status = 1
    if arguments.expect and (text_length, entries) != tuple(arguments.expect):
        print(f"{arguments.file}: expected text_length {arguments.expect[0]} and N {arguments.expect[1]}",
              file=sys.stderr)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
