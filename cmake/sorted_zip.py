#!/usr/bin/env python3
"""Packs the files below FOLDER into ZIP, the same bytes wherever and whenever it runs: the
members sorted by their paths, each with the time SOURCE_DATE_EPOCH where it is set (else a
fixed one), its permissions, and no other field (no access or change time, no owner).

  sorted_zip.py FOLDER ZIP
"""
import os
import stat
import sys
import time
import zipfile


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
            info.external_attr = (stat.S_IFREG | (os.stat(path).st_mode & 0o777)) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
