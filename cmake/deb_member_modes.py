#!/usr/bin/env python3
"""Gives every member of a Debian package's ar archive (debian-binary, control.tar.*,
data.tar.*) the mode rw-r--r--, as dpkg-deb writes them: CPack's archive takes each member's
mode from the file it packed, which the builder's umask made.

  deb_member_modes.py PACKAGE
"""
import sys

MAGIC = b"!<arch>\n"
HEADER = 60  # name 16, time 12, owner 6, group 6, mode 8, size 10, end "`\n"
MODE = slice(40, 48)
SIZE = slice(48, 58)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "r+b") as f:
        data = bytearray(f.read())
        if not data.startswith(MAGIC):
            sys.exit(f"deb_member_modes.py: {sys.argv[1]} is no ar archive")
        offset = len(MAGIC)
        while offset < len(data):
            header = data[offset:offset + HEADER]
            if len(header) != HEADER or header[58:60] != b"`\n":
                sys.exit(f"deb_member_modes.py: {sys.argv[1]} has a broken member header")
            data[offset + MODE.start:offset + MODE.stop] = b"100644".ljust(8)
            size = int(header[SIZE].decode("ascii"))
            offset += HEADER + size + size % 2  # members start on even offsets
        f.seek(0)
        f.write(data)


if __name__ == "__main__":
    main()
