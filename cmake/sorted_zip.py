#!/usr/bin/env python3
"""Packs the files below FOLDER into ZIP, the same bytes wherever and whenever it runs: the
members sorted by their paths, each with the time SOURCE_DATE_EPOCH where it is set (else a
fixed one), a mode that its contents give (rwxr-xr-x for a program, rw-r--r-- for any other
file, whatever the builder's umask made of it) and no other field (no access or change time,
no owner).

  sorted_zip.py FOLDER ZIP
"""
import os
import stat
import sys
import time
import zipfile

# The first bytes of the programs a zip may hold: Windows (PE), ELF and scripts. A .wasm
# module is not one: the page loads it.
PROGRAM_MAGIC = (b"MZ", b"\x7fELF", b"#!")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, output = sys.argv[1:]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "946684800"))  # 2000-01-01 00:00 UTC
    when = time.gmtime(max(epoch, 315532800))[:6]  # a zip's time starts in 1980
    members = sorted(os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/")
                     for top, _, names in os.walk(folder) for name in names)
    if not members:
        sys.exit(f"sorted_zip.py: {folder} holds no file to pack")
    with zipfile.ZipFile(output, "w") as archive:
        for name in members:
            path = os.path.join(folder, name)
            info = zipfile.ZipInfo(name, date_time=when)
            info.create_system = 3  # Unix, whose permission bits follow
            with open(path, "rb") as f:
                data = f.read()
            mode = 0o755 if data.startswith(PROGRAM_MAGIC) else 0o644
            info.external_attr = (stat.S_IFREG | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)


if __name__ == "__main__":
    main()
