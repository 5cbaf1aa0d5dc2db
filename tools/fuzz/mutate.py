#!/usr/bin/env python3
"""Writes malformed project files: each a seed file with one to three random
mutations, from flipped bytes to hostile numbers, huge texts, deep nesting
and document types with entities.

usage: mutate.py OUT_DIR COUNT SEED_FILE...   (files are numbered 00000.FBL ...)
"""
import os
import random
import re
import sys

EXTREMES = [b"1e308", b"-1e308", b"1e9", b"-1", b"0", b"-0", b"NaN", b"inf", b"", b"abc", b"2147483648",
            b"-2147483649", b"999999999999", b"0.0000001", b"9" * 40000, b"1e-300", b"100000", b"100001",
            b"0.1", b"0.09", b"-35", b"11", b"1000", b"0x10", b" 5 ", b"1,5", b"\xa3\xb1"]

# Files a little larger than the reader takes (64 MB), and no larger: beyond
# that only the size check is tried, at the cost of the disk.
LARGEST = 70 * 1024 * 1024

ATTR = re.compile(rb'([A-Za-z]+)="([^"]*)"')


def lines(data):
    return data.split(b"\r\n")


def join(parts):
    return b"\r\n".join(parts)


def flip(data, rnd):
    b = bytearray(data)
    for _ in range(rnd.randint(1, 10)):
        if b:
            b[rnd.randrange(len(b))] = rnd.randrange(256)
    return bytes(b)


def truncate(data, rnd):
    return data[: rnd.randrange(len(data) + 1)]


def delete_line(data, rnd):
    ls = lines(data)
    del ls[rnd.randrange(len(ls))]
    return join(ls)


def duplicate_line(data, rnd):
    ls = lines(data)
    i = rnd.randrange(len(ls))
    n = rnd.choice([1, 10, 1000, 1000, 100000]) if rnd.random() < 0.1 else rnd.choice([1, 2, 10])
    n = max(1, min(n, LARGEST // (len(ls[i]) + 2)))
    return join(ls[:i] + [ls[i]] * n + ls[i:])


def swap_lines(data, rnd):
    ls = lines(data)
    i, j = rnd.randrange(len(ls)), rnd.randrange(len(ls))
    ls[i], ls[j] = ls[j], ls[i]
    return join(ls)


def extreme_value(data, rnd):
    matches = list(ATTR.finditer(data))
    if not matches:
        return data
    m = rnd.choice(matches)
    return data[: m.start(2)] + rnd.choice(EXTREMES) + data[m.end(2):]


def remove_attribute(data, rnd):
    matches = list(ATTR.finditer(data))
    if not matches:
        return data
    m = rnd.choice(matches)
    return data[: m.start()] + data[m.end():]


def huge_text(data, rnd):
    matches = [m for m in ATTR.finditer(data) if m.group(1) in (b"RN", b"EN", b"DM", b"DBID")]
    if not matches:
        return data
    m = rnd.choice(matches)
    size = rnd.choice([300, 100000, 5000000]) if rnd.random() < 0.2 else 300
    return data[: m.start(2)] + b"A" * size + data[m.end(2):]


def document_type(data, rnd):
    kinds = [
        b'<!DOCTYPE KAVO [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">'
        b'<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>',
        b'<!DOCTYPE KAVO [<!ENTITY x SYSTEM "file:///etc/passwd">]>',
        b"<!DOCTYPE KAVO>",
    ]
    decl_end = data.find(b"?>")
    at = decl_end + 2 if decl_end >= 0 else 0
    out = data[:at] + b"\r\n" + rnd.choice(kinds) + data[at:]
    return out.replace(b'RN="', b'RN="&d;', 1) if rnd.random() < 0.5 else out


def bad_bytes(data, rnd):
    matches = [m for m in ATTR.finditer(data) if m.group(1) in (b"RN", b"EN", b"DM")]
    if not matches:
        return data
    m = rnd.choice(matches)
    junk = rnd.choice([b"\x80", b"\xff", b"\x81", b"\x81\x30", b"\x00", b"\x1b", b"\xa1", b"\xef\xbb\xbf"])
    return data[: m.start(2)] + junk + data[m.start(2):]


def deep_nesting(data, rnd):
    n = rnd.choice([100, 10000, 100000])
    at = data.find(b"<RLST>")
    if at < 0:
        return data
    return data[:at] + b"<X>" * n + b"</X>" * n + data[at:]


def break_tags(data, rnd):
    tags = [b"</RLST>", b"</ELST>", b"</FYS>", b"</FPB>", b"</ELS>", b"</RCTLST>", b"</KAVO>", b"<ELS>", b"<RCTLST>"]
    t = rnd.choice(tags)
    return data.replace(t, rnd.choice([b"", b"<Q>", t + t]), 1)


def encoding(data, rnd):
    choice = rnd.randrange(4)
    if choice == 0:
        return data.replace(b'encoding="gb2312"', b'encoding="utf-8"', 1)
    if choice == 1:
        return b"\xef\xbb\xbf" + data
    if choice == 2:
        return data.replace(b'encoding="gb2312"', b'encoding="ebcdic"', 1)
    return data.replace(b"<?xml", b"\x00<?xml", 1)


def many_layouts(data, rnd):
    start, end = data.find(b"<FPB "), data.find(b"</FPB>")
    if start < 0 or end < start:
        return data
    block = data[start: end + len(b"</FPB>\r\n")]
    n = max(1, min(rnd.choice([100, 20000]) if rnd.random() < 0.2 else 100, LARGEST // len(block)))
    return data[:start] + block * n + data[start:]


def extras(data, rnd):
    bits = [b"<!-- note -->", b"<![CDATA[x]]>", b"<?pi x?>", b"text", b"<KAVO/>", b"&amp;", b"&bogus;", b"&#0;",
            b"&#xD800;"]
    ls = lines(data)
    i = rnd.randrange(len(ls))
    ls.insert(i, rnd.choice(bits))
    return join(ls)


MUTATIONS = [flip, truncate, delete_line, duplicate_line, swap_lines, extreme_value, extreme_value, extreme_value,
             remove_attribute, huge_text, document_type, bad_bytes, deep_nesting, break_tags, encoding,
             many_layouts, extras]


def main():
    out, count, seeds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    rnd = random.Random(20261212)
    sources = [open(s, "rb").read() for s in seeds]
    for n in range(count):
        data = rnd.choice(sources)
        for _ in range(rnd.randint(1, 3)):
            # Large files take only cheap mutations: a search over megabytes is slow.
            choices = MUTATIONS if len(data) < 2 * 1024 * 1024 else [flip, truncate, break_tags, encoding]
            data = rnd.choice(choices)(data, rnd)[:LARGEST]
        with open(os.path.join(out, "%05d.FBL" % n), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
