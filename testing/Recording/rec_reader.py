#!/usr/bin/python3
"""Reads a recording (".rec") in the format of Platform/RoSensorLib/README.md and prints it as JSON.

Usage: rec_reader.py RECORDING [OUTPUT.json]
Written from the format note alone, so that tests check the library's writer against a reader of their
own. A file that does not follow the note exits with status 2 and "format error: ..." on standard error.
Texts are shown as text, data items and job bytes as hexadecimal, points and intensities as lists.
"""
import json
import struct
import sys

MAGIC = b"RSRP"
VERSION = 1
MAX_TEXT = 1024
STAMP = struct.Struct("<QQqqQI3I")
MESSAGE_KINDS = {
    # kind: (name, values per point, rows/profiles field first)
    1: ("uniform-surface", 1),
    2: ("unresampled-surface", 3),
    3: ("uniform-profile", 1),
    4: ("point-profile", 2),
}


class FormatError(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def remaining(self):
        return len(self.data) - self.at

    def take(self, count):
        if count < 0 or count > self.remaining():
            raise FormatError("%d bytes wanted at %d, %d left" % (count, self.at, self.remaining()))
        chunk = self.data[self.at:self.at + count]
        self.at += count
        return chunk

    def unpack(self, fmt):
        layout = struct.Struct("<" + fmt)
        return layout.unpack(self.take(layout.size))

    def u8(self):
        return self.unpack("B")[0]

    def u32(self):
        return self.unpack("I")[0]

    def u64(self):
        return self.unpack("Q")[0]

    def text(self):
        length = self.unpack("H")[0]
        if length > MAX_TEXT:
            raise FormatError("text of %d bytes" % length)
        raw = self.take(length)
        if b"\0" in raw:
            raise FormatError("text holding a zero byte")
        return raw.decode("utf-8", errors="strict")

    def count(self, least_bytes_each):
        """A count of records that each take at least least_bytes_each bytes: refused when they cannot fit."""
        value = self.u32()
        if value * least_bytes_each > self.remaining():
            raise FormatError("%d records cannot fit in %d bytes" % (value, self.remaining()))
        return value


def read_info(reader):
    info = {"kind": "replay-info", "contentVersion": reader.u32(), "sensors": [], "data": [], "streams": []}
    for _ in range(reader.count(10)):
        sensor_id, version = reader.unpack("II")
        model = reader.text()
        if len(model.encode()) > 31:
            raise FormatError("model name of more than 31 bytes")
        info["sensors"].append({"id": sensor_id, "version": version, "model": model})
    for _ in range(reader.count(10)):
        name = reader.text()
        size = reader.u64()
        info["data"].append({"name": name, "hex": reader.take(size).hex()})
    for _ in range(reader.count(2)):
        info["streams"].append(reader.text())
    return info


def read_values(reader):
    return {"kind": "u32-array", "values": [reader.u32() for _ in range(reader.count(4))]}


def read_descriptor(reader):
    name = reader.text()
    kind = reader.u8()
    payload = Reader(reader.take(reader.u64()))
    if kind == 1:
        descriptor = read_info(payload)
    elif kind == 2:
        descriptor = read_values(payload)
    else:
        raise FormatError("descriptor kind %d" % kind)
    if payload.remaining():
        raise FormatError("%d bytes left in descriptor %s" % (payload.remaining(), name))
    descriptor["name"] = name
    return descriptor


def read_message(reader):
    kind = reader.u8()
    if kind not in MESSAGE_KINDS:
        raise FormatError("message kind %d" % kind)
    name, values_per_point = MESSAGE_KINDS[kind]
    frame, time, encoder, snapshot, status, sensor_id, r0, r1, r2 = reader.unpack("QQqqQI3I")
    offset = list(reader.unpack("3d"))
    scale = list(reader.unpack("3d"))
    first, second = reader.unpack("II")
    points = first * second
    if points * values_per_point * 2 > reader.remaining():
        raise FormatError("%d points cannot fit" % points)
    values = list(reader.unpack("%dh" % (points * values_per_point))) if points else []
    message = {"kind": name, "stamp": {"frame": frame, "time": time, "encoder": encoder,
                                       "encoderSnapshot": snapshot, "status": status, "id": sensor_id,
                                       "reserved": [r0, r1, r2]},
               "offset": offset, "scale": scale, "points": values}
    if kind <= 2:
        message.update({"width": first, "length": second})
    else:
        message.update({"count": first, "width": second})
    flag = reader.u8()
    if flag > 1:
        raise FormatError("intensity flag %d" % flag)
    message["intensity"] = list(reader.take(points)) if flag else None
    return message


def read_info_record(reader):
    node, block, port, tag = reader.unpack("4I")
    return {"source": [node, block, port], "tag": tag, "message": read_message(reader)}


def read_item(reader):
    kind = reader.u8()
    if kind == 1:
        return {"kind": "one", "infos": [read_info_record(reader)]}
    if kind == 2:
        return {"kind": "array", "infos": [read_info_record(reader) for _ in range(reader.count(130))]}
    raise FormatError("item kind %d" % kind)


def read_recording(data):
    reader = Reader(data)
    if reader.take(4) != MAGIC:
        raise FormatError("not a recording")
    version, reserved = reader.unpack("HH")
    if version != VERSION or reserved != 0:
        raise FormatError("version %d, reserved %d" % (version, reserved))
    descriptors = [read_descriptor(reader) for _ in range(reader.count(11))]
    names = [d["name"] for d in descriptors]
    if len(set(names)) != len(names):
        raise FormatError("descriptor names repeat")
    channels = []
    for _ in range(reader.count(6)):
        name = reader.text()
        channels.append({"name": name, "items": [read_item(reader) for _ in range(reader.count(1))]})
    if not channels:
        raise FormatError("no channel")
    if reader.remaining():
        raise FormatError("%d bytes after the last channel" % reader.remaining())
    return {"descriptors": descriptors, "channels": channels}


def main():
    with open(sys.argv[1], "rb") as source:
        data = source.read()
    try:
        recording = read_recording(data)
    except (FormatError, UnicodeDecodeError) as error:
        print("format error: %s" % error, file=sys.stderr)
        return 2
    text = json.dumps(recording)
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as out:
            out.write(text)
    else:
        print(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
