#!/usr/bin/env python3
"""Cuts ICU's data package down to what the game reads: number formatting and case mapping for
every locale.

    cut_data.py FULL.dat OUT.dat WORK_DIR

Whole trees and files the game never opens (collation, break iteration, names of languages,
regions, units and time zones, spelled-out numbers, transliteration, converters, time zones,
character names, normalisation and string preparation beyond what ICU has built in) leave the
package. Every locale stays, but each locale bundle keeps only its number elements (digits,
symbols, patterns, grouping) and the entries that name its parent, and each currency bundle only
its currency spacing: a bundle is dumped to text with derb, compiled again by genrb with a filter
and put back in place of the original. All three tools are ICU's own, of the same version as the
data (Debian's icu-devtools).

Bundles of a few dozen bytes (the aliases such as iw -> he, and empty ones) are kept as they are:
derb reads an alias as its target's content, so dumping one would turn it into a copy. They point
into the shared key pool, which therefore stays.
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

# Trees and files of the package the game never opens. Of the supplemental data only the likely
# subtags stay (DecimalFormatSymbols looks a locale's region up there to pick its currency) with
# the numbering systems and the currency data under curr/.
DROP_TREES = ("brkitr/", "coll/", "lang/", "rbnf/", "region/", "translit/", "unit/", "zone/")
DROP_FILES = {
    "unames.icu", "confusables.cfu", "uts46.nrm", "nfkc.nrm", "nfkc_cf.nrm", "cnvalias.icu",
    "ulayout.icu", "uemoji.icu", "zoneinfo64.res", "metaZones.res", "timezoneTypes.res",
    "windowsZones.res", "units.res", "dayPeriods.res", "grammaticalFeatures.res", "genderList.res",
    "pluralRanges.res", "langInfo.res", "currencyNumericCodes.res", "supplementalData.res",
    "plurals.res", "metadata.res", "keyTypeData.res",
}
DROP_SUFFIXES = (".cnv", ".spp")

# What each kind of locale bundle keeps (genrb's resource filter rules: later rules win).
LOCALE_RULES = [
    "-/",
    "+/%%Parent",
    "+/Version",
    "+/NumberElements",
    "-/NumberElements/minimalPairs",
    "-/NumberElements/*/patternsLong",
    "-/NumberElements/*/patternsShort",
    "-/NumberElements/*/miscPatterns",
]
CURRENCY_RULES = ["-/", "+/%%Parent", "+/Version", "+/currencySpacing"]

# A bundle this small holds one or two entries at most: an alias, a parent, or nothing.
SMALL_BUNDLE = 256

LOCALE_NAME = re.compile(r"^(root|[a-z]{2,3}(_[A-Za-z0-9]+)*)\.res$")
NOT_LOCALES = {"res_index.res", "pool.res"}


def is_locale(name):
    return LOCALE_NAME.match(name) is not None and name not in NOT_LOCALES


def run(*args, **kwargs):
    return subprocess.run(args, check=True, **kwargs)


def dump(bundle, text):
    """derb's text of one bundle; derb wants a path with a directory in it"""
    with open(text, "wb") as out:
        run("derb", "-A", "-c", "./" + os.path.basename(bundle), cwd=os.path.dirname(bundle),
            stdout=out, stderr=subprocess.PIPE)
    if os.path.getsize(text) == 0:
        raise RuntimeError(f"derb wrote nothing for {bundle}")


def cut_tree(full_dir, tree, names, rules, work):
    """Dumps, filters and rebuilds the named bundles of one tree ("" or "curr/"); returns the
    item names rebuilt"""
    src = os.path.join(full_dir, tree)
    txt = os.path.join(work, "txt", tree)
    filt = os.path.join(work, "filters", tree)
    out = os.path.join(work, "out", tree)
    for d in (txt, filt, out):
        os.makedirs(d, exist_ok=True)
    big = [n for n in names if os.path.getsize(os.path.join(src, n)) > SMALL_BUNDLE]
    rule_text = "\n".join(rules) + "\n"
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        list(pool.map(lambda n: dump(os.path.join(src, n), os.path.join(txt, n[:-4] + ".txt")), big))
    for n in big:
        with open(os.path.join(filt, n[:-4] + ".txt"), "w") as f:
            f.write(rule_text)
    texts = [n[:-4] + ".txt" for n in big]
    for start in range(0, len(texts), 200):
        run("genrb", "-q", "-e", "UTF-8", "-s", txt, "-d", out, "--filterDir", filt,
            "--usePoolBundle", src, *texts[start:start + 200], stdout=subprocess.DEVNULL)
    return [tree + n for n in big]


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    full, result, work = (os.path.abspath(a) for a in sys.argv[1:])
    shutil.rmtree(work, ignore_errors=True)
    full_dir = os.path.join(work, "full")
    os.makedirs(full_dir)
    items = run("icupkg", "-l", full, capture_output=True, text=True).stdout.split()

    def dropped(item):
        base = item.rsplit("/", 1)[-1]
        return (item.startswith(DROP_TREES) or item in DROP_FILES or base.endswith(DROP_SUFFIXES))

    drop = [i for i in items if dropped(i)]
    locales = [i for i in items if "/" not in i and is_locale(i) and i not in DROP_FILES]
    currencies = [i[5:] for i in items if i.startswith("curr/") and is_locale(i[5:])]
    listing = os.path.join(work, "extract.txt")
    with open(listing, "w") as f:
        f.write("\n".join(locales + ["curr/" + c for c in currencies] + ["pool.res", "curr/pool.res"]) + "\n")
    run("icupkg", "-x", listing, "-d", full_dir, full)

    rebuilt = cut_tree(full_dir, "", locales, LOCALE_RULES, work)
    rebuilt += cut_tree(full_dir, "curr/", currencies, CURRENCY_RULES, work)

    remove_list = os.path.join(work, "remove.txt")
    with open(remove_list, "w") as f:
        f.write("\n".join(drop) + "\n")
    add_list = os.path.join(work, "add.txt")
    with open(add_list, "w") as f:
        f.write("\n".join(rebuilt) + "\n")
    os.makedirs(os.path.dirname(result), exist_ok=True)
    # ICU finds the package by this name only
    assert os.path.basename(result) == os.path.basename(full), "the cut package keeps the full one's name"
    run("icupkg", "-r", remove_list, "-a", add_list, "-s", os.path.join(work, "out"), full, result)
    print(f"cut_data: {len(items)} items, {len(drop)} removed, {len(rebuilt)} bundles cut down; "
          f"{os.path.getsize(full)} -> {os.path.getsize(result)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
