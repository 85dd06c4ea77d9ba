#!/usr/bin/python3
"""Writes corpus/: DNS answer datagrams to a query for "ftp.example.test" (id 1234), laid out by hand
from RFC 1035. The bridge's resolver tests replay the same files through the parser and through the
scripted responder, with the outcome each one must give."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
POINTER_TO_QUESTION = b"\xc0\x0c"


def name(text):
    out = b""
    for label in text.split("."):
        out += bytes([len(label)]) + label.encode()
    return out + b"\0"


def header(an=0, ns=0, ar=0, ident=1234, flags=0x8180, qd=1):
    return struct.pack(">HHHHHH", ident, flags, qd, an, ns, ar)


QUESTION = name("ftp.example.test") + struct.pack(">HH", 1, 1)


def record(owner, rtype, data, data_len=None):
    length = len(data) if data_len is None else data_len
    return owner + struct.pack(">HHIH", rtype, 1, 60, length) + data


def a(owner, *octets, data_len=None):
    return record(owner, 1, bytes(octets), data_len)


def answer(records, an=None, ns=0, ar=0, ident=1234):
    count = len(records) if an is None else an
    return header(count, ns, ar, ident) + QUESTION + b"".join(records)


two_a = answer([a(POINTER_TO_QUESTION, 127, 0, 0, 2), a(POINTER_TO_QUESTION, 127, 0, 0, 1)])
# The alias's name is written out in the data; the A record names it by a pointer to that data.
alias_offset = len(header() + QUESTION) + 2 + 10
cases = {
    "two-a": two_a,
    "alias-then-a": answer([record(POINTER_TO_QUESTION, 5, name("files.example.test")),
                            a(struct.pack(">H", 0xC000 | alias_offset), 127, 0, 0, 3)]),
    "no-a-record": header(flags=0x8183) + QUESTION,
    "other-id": header(2, ident=4321) + two_a[12:],
    "over-20-records": answer([a(POINTER_TO_QUESTION, 127, 0, 1, i) for i in range(1, 22)]),
    "pointer-loop": answer([b"\xc0" + bytes([len(header() + QUESTION)]) + struct.pack(">HHIH", 1, 1, 60, 4) +
                            bytes([127, 0, 0, 9])]),
    "a-data-length-3": answer([a(POINTER_TO_QUESTION, 127, 0, 0, data_len=3)]),
    "a-data-length-3-then-a": answer([a(POINTER_TO_QUESTION, 127, 0, 0, data_len=3),
                                      a(POINTER_TO_QUESTION, 127, 0, 0, 4)]),
    "record-past-datagram": answer([a(POINTER_TO_QUESTION, 127, 0, 0, 5)])[:-2],
    "count-past-datagram": answer([a(POINTER_TO_QUESTION, 127, 0, 0, 6)], an=2),
    "name-too-long": answer([a(name(".".join(["x" * 63] * 5)), 127, 0, 0, 7)]),
    "header-cut": two_a[:7],
    "question-past-datagram": header(1) + b"\x14ftp",
    "name-server-and-additional": answer([a(POINTER_TO_QUESTION, 127, 0, 0, 8),
                                          record(POINTER_TO_QUESTION, 2, name("ns.example.test")),
                                          a(name("ns.example.test"), 127, 0, 0, 53)], an=1, ns=1, ar=1),
}

os.makedirs(os.path.join(HERE, "corpus"), exist_ok=True)
for case, data in cases.items():
    with open(os.path.join(HERE, "corpus", case), "wb") as out:
        out.write(data)
