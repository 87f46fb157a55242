#!/usr/bin/env python3
"""Writes what a release was built with: the Debian packages that the release installs and
every installed package they depend on, each with its version, sorted, in the fields of a
Debian .buildinfo file. Two builds with the same tools write the same bytes, so a rebuild
can be held to the tools of the first.

  build_info.py SOURCE VERSION COMMIT PACKAGE...    (a PACKAGE may be NAME:ARCH)
"""
import subprocess
import sys

FIELDS = ["Package", "Architecture", "Version", "Multi-Arch", "Provides", "Depends",
          "Pre-Depends", "db:Status-Abbrev"]


def installed():
    """Every installed package as {(name, architecture): fields}, and the packages that
    provide each virtual name."""
    listing = subprocess.run(
        ["dpkg-query", "-W", "-f", "\t".join(f"${{{f}}}" for f in FIELDS) + "\n"],
        check=True, capture_output=True, text=True).stdout
    packages, providers = {}, {}
    for line in listing.splitlines():
        fields = dict(zip(FIELDS, line.split("\t")))
        if not fields["db:Status-Abbrev"].startswith("ii"):
            continue
        key = (fields["Package"], fields["Architecture"])
        packages[key] = fields
        for provided in relations(fields["Provides"]):
            providers.setdefault(provided[0][0], []).append(key)
    return packages, providers


def relations(field):
    """A dependency field as a list of alternatives, each [(name, architecture qualifier)]."""
    result = []
    for group in filter(None, (g.strip() for g in field.split(","))):
        alternatives = []
        for alternative in group.split("|"):
            name = alternative.split()[0]
            name, _, qualifier = name.partition(":")
            alternatives.append((name, qualifier))
        result.append(alternatives)
    return result


def resolve(name, qualifier, wanted_by, native, packages, providers):
    """The installed package that satisfies NAME for a package of architecture WANTED_BY, as
    dpkg matches architectures, or None."""
    by_arch = wanted_by if wanted_by != "all" else native
    candidates = [key for key in packages if key[0] == name] + providers.get(name, [])
    for key in sorted(set(candidates), key=lambda k: (k[1] != by_arch, k[1] != "all", k)):
        arch, multi_arch = key[1], packages[key]["Multi-Arch"]
        if (qualifier == "any" or (qualifier and arch == qualifier) or
                (not qualifier and (arch in (by_arch, "all") or multi_arch == "foreign"))):
            return key
    return None


def closure(roots, native, packages, providers):
    found = set()
    pending = []
    for root in roots:
        name, _, arch = root.partition(":")
        key = resolve(name, arch, arch or native, native, packages, providers)
        if key is None:
            sys.exit(f"build_info.py: {root} is not installed")
        pending.append(key)
    while pending:
        key = pending.pop()
        if key in found:
            continue
        found.add(key)
        fields = packages[key]
        for alternatives in relations(fields["Depends"] + "," + fields["Pre-Depends"]):
            for name, qualifier in alternatives:
                dependency = resolve(name, qualifier, key[1], native, packages, providers)
                if dependency:
                    pending.append(dependency)
                    break
    return found


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    source, version, commit, *roots = sys.argv[1:]
    native = subprocess.run(["dpkg", "--print-architecture"], check=True,
                            capture_output=True, text=True).stdout.strip()
    packages, providers = installed()
    lines = sorted(
        (f"{name}:{arch}" if arch not in (native, "all") else name)
        + f" (= {packages[(name, arch)]['Version']})"
        for name, arch in closure(roots, native, packages, providers))
    sys.stdout.write(f"Format: 1.0\nSource: {source}\nVersion: {version}\n"
                     f"Commit: {commit}\nBuild-Architecture: {native}\n"
                     "Installed-Build-Depends:\n" + ",\n".join(f" {l}" for l in lines) + "\n")


if __name__ == "__main__":
    main()
