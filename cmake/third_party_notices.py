#!/usr/bin/env python3
"""Writes the third-party notices of one artifact: the terms of the code that the toolchain
links into it, taken at build time from the licence files that Debian's packages of that
toolchain install, so that the notices follow whatever toolchain built the artifact.

  third_party_notices.py [--crlf] [--licence FILE] ARTIFACT OUTPUT   writes the notices
  third_party_notices.py --sources ARTIFACT       lists the files they are made from
  third_party_notices.py --packages ARTIFACT      lists each Debian package and its file

A part that reads /usr/share/doc/PACKAGE/copyright names PACKAGE, the Debian package that
ships the file (its doc folder there, be it a link to a dependency's): that pair is the
table the scripts install from (scripts/setup.sh, notices:ARTIFACT), so a new part brings
its install along. A file that is not there fails with the package to install.

A part that names a file, a paragraph or a section that is not there fails the build: a
changed toolchain package is then looked at, never shipped with notices that no longer fit.
"""
import argparse
import fnmatch
import os
import re
import subprocess
import sys

DOC = "/usr/share/doc"
COMMON_LICENSES = "/usr/share/common-licenses"
COMMON_LICENSES_PACKAGE = "base-files"


class Dep5:
    """The paragraphs of a machine-readable copyright file whose files are among INCLUDE
    (shell patterns on the upstream source's paths, "*" being the whole source's own
    paragraph) and not among EXCLUDE, with the stand-alone licence paragraphs they name."""

    def __init__(self, package, include, exclude=()):
        self.path = f"{DOC}/{package}/copyright"
        self.package = package
        self.include = include
        self.exclude = exclude

    def covers(self, entry):
        if any(fnmatch.fnmatchcase(entry, p) or entry.startswith(p.rstrip("*"))
               for p in self.exclude):
            return False
        return any(entry == p or (p != "*" and (fnmatch.fnmatchcase(entry, p)
                                                or entry.startswith(p.rstrip("*"))))
                   for p in self.include)

    def text(self):
        paragraphs = [p for p in re.split(r"\n[ \t]*\n", read(self.path, self.package))
                      if p.strip()]
        if not paragraphs[0].startswith("Format:"):
            fail(f"{self.path} is not a machine-readable copyright file")
        licences = {}
        chosen = []
        for paragraph in paragraphs[1:]:
            fields = parse_fields(paragraph)
            if "Files" in fields:
                if any(self.covers(entry) for entry in fields["Files"].split()):
                    chosen.append((paragraph, fields))
            elif "License" in fields:
                licences[fields["License"].splitlines()[0].strip()] = paragraph
        if not chosen:
            fail(f"no paragraph of {self.path} covers {' '.join(self.include)}")
        needed = []
        for _, fields in chosen:
            lines = fields["License"].splitlines()
            for name in re.split(r"\s+(?:and|or)\s+", lines[0].strip()):
                base = re.sub(r"\s+with\s+.*$", "", name)
                key = name if name in licences else base
                if key in licences:
                    needed.append(key)
                elif len(lines) == 1:
                    fail(f"{self.path} names the licence {name} but gives no text of it")
        needed = list(dict.fromkeys(needed))
        return "\n\n".join([p for p, _ in chosen] + [licences[k] for k in needed])


class Sections:
    """Sections of a copyright file in free form, each from the line that starts with its
    first marker up to (not including) the line that starts with its second."""

    def __init__(self, package, sections):
        self.path = f"{DOC}/{package}/copyright"
        self.package = package
        self.sections = sections

    def text(self):
        lines = read(self.path, self.package).splitlines()
        parts = []
        for first, after in self.sections:
            start = next((i for i, l in enumerate(lines) if l.startswith(first)), None)
            if start is None:
                fail(f"{self.path} has no line starting with {first!r}")
            end = next((i for i in range(start + 1, len(lines))
                        if lines[i].startswith(after)), None)
            if end is None:
                fail(f"{self.path} has no line starting with {after!r} after {first!r}")
            parts.append("\n".join(lines[start:end]).strip())
        return "\n\n".join(parts)


# What each artifact holds of others' code, and where Debian states its terms. The
# program for Windows links mingw-w64's runtime and winpthreads, libstdc++ and libgcc in
# (the toolchain links statically); the page holds emscripten's runtime (its JavaScript
# and, compiled in, its libc with dlmalloc, libc++, libc++abi, libunwind and compiler-rt's
# builtins); the setup adds NSIS's installer stub and LZMA decompressor.
ARTIFACTS = {
    "windows": {
        "what": "talovir.exe",
        "intro": "Besides talovir's own code, talovir.exe holds the parts named below,\n"
                 "which the toolchain (mingw-w64) links into it.",
        "parts": [
            ("The mingw-w64 runtime and winpthreads",
             Dep5("mingw-w64-x86-64-dev",
                  include=["*", "mingw-w64-crt/*", "mingw-w64-libraries/winpthreads/*"],
                  exclude=["mingw-w64-crt/profile/*",
                           "mingw-w64-libraries/winpthreads/tests_pthread/*"])),
            ("GCC's runtime libraries: libstdc++ and libgcc, under the GCC Runtime Library "
             "Exception",
             Sections("g++-mingw-w64-x86-64-posix",
                      [("COPYRIGHT STATEMENTS AND LICENSING TERMS", "The libbacktrace library"),
                       ("GCC RUNTIME LIBRARY EXCEPTION", "libquadmath/")])),
        ],
    },
    "setup": {
        "what": "the setup program",
        "intro": "The setup program is made with NSIS: it holds NSIS's installer stub, its\n"
                 "LZMA decompressor and its System plug-in (System.dll, which the setup\n"
                 "unpacks and calls while it installs). The program that it installs brings\n"
                 "its own notices, THIRD-PARTY-NOTICES.txt beside talovir.exe.",
        # The LZMA decompressor is under the Common Public License 1.0, whose section 3
        # asks that the object code say where its source is and how to obtain it.
        "source offer": ("nsis",
                         "The source code of NSIS, the LZMA decompressor and System.dll\n"
                         "included, is available to everyone who received this setup: it is\n"
                         "Debian's source package {package}, version {version}, which\n"
                         "\"apt-get source {package}={version}\" fetches from any mirror of\n"
                         "Debian's archive."),
        "parts": [
            ("NSIS: the installer stub, its LZMA decompressor and System.dll",
             Dep5("nsis", include=["*", "Source/7zip/*", "Contrib/System/*"])),
        ],
    },
    "page": {
        "what": "the page",
        "intro": "Besides talovir's own code, the page's modules (talovir-run.js,\n"
                 "talovir-shell.js and their .wasm files) hold the parts named below, which\n"
                 "the toolchain (emscripten) compiles into them.",
        "parts": [
            ("Emscripten's runtime, libc (musl), dlmalloc, libc++, libc++abi, libunwind and "
             "compiler-rt",
             Dep5("emscripten",
                  include=["*", "system/lib/libc/*", "system/lib/dlmalloc.c",
                           "system/lib/libcxx/*", "system/lib/libcxxabi/*",
                           "system/lib/libunwind/*", "system/lib/compiler-rt/*"],
                  exclude=["system/lib/compiler-rt/lib/asan/*",
                           "system/lib/compiler-rt/lib/lsan/*",
                           "system/lib/compiler-rt/lib/sanitizer_common/*",
                           "system/lib/compiler-rt/lib/ubsan_minimal/*",
                           "system/lib/libcxx/src/support/solaris/*"])),
        ],
    },
}


def fail(message):
    sys.exit(f"third_party_notices.py: {message}")


def read(path, package=None):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as error:
        hint = (f"; it comes with the Debian package {package}: apt-get install {package}"
                if package and not os.path.exists(path) else "")
        fail(f"cannot read {path}: {error.strerror}{hint}")


def parse_fields(paragraph):
    fields = {}
    name = None
    for line in paragraph.splitlines():
        if line[:1] in (" ", "\t") and name:
            fields[name] += "\n" + line.strip()
        elif ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    return fields


# The full texts that the chosen parts refer to by their place on a Debian system, which a
# reader on another system does not have.
def referenced_licences(texts):
    seen = {}
    for text in texts:
        for name in re.findall(re.escape(COMMON_LICENSES) + r"/([A-Za-z0-9.+-]*[A-Za-z0-9+])",
                               text):
            path = os.path.realpath(f"{COMMON_LICENSES}/{name}")
            seen.setdefault(path, name)
    return [(os.path.basename(path), read(path, COMMON_LICENSES_PACKAGE)) for path in seen]


def source_package(package):
    """The name and version of the Debian source package that built PACKAGE."""
    try:
        listing = subprocess.run(
            ["dpkg-query", "-W", "-f", "${source:Package} ${source:Version}", package],
            check=True, capture_output=True, text=True).stdout.split()
    except (OSError, subprocess.CalledProcessError) as error:
        fail(f"cannot ask dpkg-query which source built {package}: {error}")
    if len(listing) != 2:
        fail(f"dpkg-query names no source package of {package}")
    return listing


def rule(title):
    return f"{'=' * 78}\n{title}\n{'=' * 78}"


def notices(artifact):
    held = ARTIFACTS[artifact]
    out = [f"Third-party notices for {held['what']}",
           "",
           "talovir is released under the MIT licence (SPDX-License-Identifier: MIT), in",
           "the file LICENSE.txt beside this one.",
           "",
           held["intro"],
           "Their terms follow, as Debian's packages of the toolchain state them."]
    if "source offer" in held:
        package, offer = held["source offer"]
        name, version = source_package(package)
        out += ["", offer.format(package=name, version=version)]
    texts = []
    for title, part in held["parts"]:
        text = part.text()
        texts.append(text)
        out += ["", rule(title), f"From {part.path} (Debian package {part.package})", "", text]
    for name, text in referenced_licences(texts):
        out += ["", rule(f"The text of {name}, which the terms above refer to"),
                f"From {COMMON_LICENSES}/{name}", "", text.rstrip()]
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", action="store_true",
                        help="list the files the notices are made from")
    parser.add_argument("--packages", action="store_true",
                        help="list the Debian package of each file, without reading them")
    parser.add_argument("--crlf", action="store_true", help="end lines as Windows does")
    parser.add_argument("--licence", help="a licence to put before the notices")
    parser.add_argument("artifact", choices=ARTIFACTS)
    parser.add_argument("output", nargs="?")
    args = parser.parse_args()
    if args.packages:
        for _, part in ARTIFACTS[args.artifact]["parts"]:
            print(part.package, part.path)
        print(COMMON_LICENSES_PACKAGE, COMMON_LICENSES)
        return
    if args.sources:
        parts = [part for _, part in ARTIFACTS[args.artifact]["parts"]]
        references = referenced_licences(part.text() for part in parts)
        print("\n".join([part.path for part in parts] +
                        [f"{COMMON_LICENSES}/{name}" for name, _ in references]))
        return
    if not args.output:
        parser.error("no output file")
    text = notices(args.artifact)
    if args.licence:
        text = ("talovir is released under the MIT licence (SPDX-License-Identifier: MIT):\n\n"
                + read(args.licence).rstrip() + "\n\n\n" + text)
    with open(args.output, "w", encoding="utf-8", newline="\r\n" if args.crlf else "\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
