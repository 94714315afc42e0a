#!/usr/bin/env python3
"""Cuts ICU's data package down to what the game reads: number formatting and case mapping for
every locale.

    cut_data.py FULL.dat OUT.dat WORK_DIR

Whole trees and files the game never opens (collation, break iteration, names of languages,
regions, units and time zones, spelled-out numbers, transliteration, converters, time zone rules,
character names, plural rules, normalisation and string preparation beyond what ICU has built in)
leave the package. Every locale stays, but each locale bundle keeps only its number elements (digits,
symbols, patterns, grouping) and the entries that name its parent, and each currency bundle only
its currency spacing: a bundle is dumped to text with derb, compiled again by genrb with a filter
and put back in place of the original. All three tools are ICU's own, of the same version as the
data (Debian's icu-devtools).

derb reads an alias bundle (iw -> he) as its target's content, so dumping one would turn it into
a copy, and writes nothing for an empty one: those two kinds are read from the binary bundle
instead and written out as they were. The bundles are compiled without the shared key pool,
which leaves the package: for bundles this small the pool costs more than the keys each one then
holds.
"""

import concurrent.futures
import os
import re
import shutil
import struct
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
    "+/%%ALIAS",
    "+/%%Parent",
    "+/Version",
    "+/NumberElements",
    "-/NumberElements/minimalPairs",
    "-/NumberElements/*/patternsLong",
    "-/NumberElements/*/patternsShort",
    "-/NumberElements/*/miscPatterns",
]
CURRENCY_RULES = ["-/", "+/%%ALIAS", "+/%%Parent", "+/Version", "+/currencySpacing"]

LOCALE_NAME = re.compile(r"^(root|[a-z]{2,3}(_[A-Za-z0-9]+)*)\.res$")
NOT_LOCALES = {"res_index.res", "pool.res"}


def is_locale(name):
    return LOCALE_NAME.match(name) is not None and name not in NOT_LOCALES


class Bundle:
    """The top level of a binary resource bundle (ICU's little-endian "ResB" format): enough to
    tell an alias bundle, or an empty one, from the rest."""

    def __init__(self, path, pool=None):
        data = open(path, "rb").read()
        header = struct.unpack_from("<H", data, 0)[0]
        if data[2:4] != b"\xda\x27" or data[8] != 0 or data[12:16] != b"ResB":
            raise ValueError(f"{path}: not a little-endian resource bundle")
        self.d = data[header:]
        self.root = self.u32(0)
        count = self.u32(4) & 0xFF
        index = [self.u32(4 + 4 * i) for i in range(count)]
        self.keys_start = (1 + count) * 4
        # keys at or past this offset are the pool's (none of the bundle's own: 0)
        self.local_key_limit = index[1] << 2 if index[1] > 1 + count else 0
        self.units = index[1] * 4  # the 16-bit units follow the keys
        self.pool_strings = index[0] >> 8
        self.pool_strings16 = index[5] >> 16 if count > 5 else 0
        self.uses_pool = bool(index[5] & 4) if count > 5 else False
        self.pool = pool

    def u16(self, o):
        return struct.unpack_from("<H", self.d, o)[0]

    def u32(self, o):
        return struct.unpack_from("<I", self.d, o)[0]

    def key(self, offset):
        if offset < self.local_key_limit:
            d, o = self.d, offset
        else:
            d, o = self.pool.d, self.pool.keys_start + offset - self.local_key_limit
        return d[o:d.index(b"\0", o)].decode("ascii")

    @staticmethod
    def utf16(owner, o):
        first = owner.u16(o)
        if first < 0xDC00:  # terminated by a zero unit
            end = o
            while owner.u16(end):
                end += 2
        else:  # the length first
            if first < 0xDFEF:
                n, o = first & 0x3FF, o + 2
            elif first < 0xDFFF:
                n, o = ((first - 0xDFEF) << 16) | owner.u16(o + 2), o + 4
            else:
                n, o = (owner.u16(o + 2) << 16) | owner.u16(o + 4), o + 6
            end = o + 2 * n
        return owner.d[o:end].decode("utf-16-le")

    def string(self, res):
        kind, offset = res >> 28, res & 0x0FFFFFFF
        if kind == 6:
            if offset < self.pool_strings:
                return self.utf16(self.pool, self.pool.units + 2 * offset)
            return self.utf16(self, self.units + 2 * (offset - self.pool_strings))
        if kind == 0:
            n = self.u32(offset * 4)
            return self.d[offset * 4 + 4:offset * 4 + 4 + 2 * n].decode("utf-16-le")
        return None

    def entries(self):
        """the root table's (key, resource) pairs"""
        kind, offset = self.root >> 28, self.root & 0x0FFFFFFF
        if kind == 5:  # 16-bit table in the 16-bit units
            o = self.units + 2 * offset
            n = self.u16(o)
            keys = [self.u16(o + 2 + 2 * i) for i in range(n)]
            values = []
            for i in range(n):
                v = self.u16(o + 2 + 2 * n + 2 * i)
                v = v if v < self.pool_strings16 else v - self.pool_strings16 + self.pool_strings
                values.append((6 << 28) | v)
        elif kind == 2:
            if offset == 0:
                return []
            o = offset * 4
            n = self.u16(o)
            keys = [self.u16(o + 2 + 2 * i) for i in range(n)]
            v0 = o + 2 + 2 * n
            v0 += -v0 % 4
            values = [self.u32(v0 + 4 * i) for i in range(n)]
        elif kind == 4:
            o = offset * 4
            n = self.u32(o)
            keys = [self.u32(o + 4 + 4 * i) for i in range(n)]
            values = [self.u32(o + 4 + 4 * n + 4 * i) for i in range(n)]
        else:
            raise ValueError(f"the root of a bundle is of type {kind}")
        return [(self.key(k), v) for k, v in zip(keys, values)]


def run(*args, **kwargs):
    return subprocess.run(args, check=True, **kwargs)


def dump(bundle, text, pool):
    """the text of one bundle for genrb: derb's, or the alias or empty table derb cannot write"""
    name = os.path.basename(bundle)[:-4]
    parsed = Bundle(bundle, pool)
    entries = parsed.entries()
    alias = [parsed.string(res) for key, res in entries if key == "%%ALIAS"]
    if alias:
        if len(entries) != 1 or alias[0] is None:
            raise RuntimeError(f"{bundle}: an alias bundle with more in it")
        with open(text, "w", encoding="utf-8") as out:
            out.write(f'{name}{{\n    "%%ALIAS"{{"{alias[0]}"}}\n}}\n')
        return
    if not entries:
        with open(text, "w", encoding="utf-8") as out:
            out.write(f"{name}{{}}\n")
        return
    # derb wants a path with a directory in it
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
    pool = Bundle(os.path.join(src, "pool.res"))
    rule_text = "\n".join(rules) + "\n"
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as workers:
        list(workers.map(lambda n: dump(os.path.join(src, n), os.path.join(txt, n[:-4] + ".txt"), pool), names))
    for n in names:
        with open(os.path.join(filt, n[:-4] + ".txt"), "w") as f:
            f.write(rule_text)
    texts = [n[:-4] + ".txt" for n in names]
    for start in range(0, len(texts), 200):
        run("genrb", "-q", "-e", "UTF-8", "-s", txt, "-d", out, "--filterDir", filt,
            *texts[start:start + 200], stdout=subprocess.DEVNULL)
    return [tree + n for n in names]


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

    # every bundle that used the key pools is rebuilt without them
    drop = [i for i in items if dropped(i) or i in ("pool.res", "curr/pool.res")]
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
    # nothing left may need a pool that is gone
    kept = os.path.join(work, "kept")
    os.makedirs(os.path.join(kept, "curr"))
    listing = os.path.join(work, "kept.txt")
    with open(listing, "w") as f:
        f.write("\n".join(i for i in items if i.endswith(".res") and i not in drop) + "\n")
    run("icupkg", "-x", listing, "-d", kept, result)
    for item in open(listing).read().split():
        if Bundle(os.path.join(kept, item)).uses_pool:
            raise RuntimeError(f"{item} still needs the key pool")
    print(f"cut_data: {len(items)} items, {len(drop)} removed, {len(rebuilt)} bundles cut down; "
          f"{os.path.getsize(full)} -> {os.path.getsize(result)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
