#!/usr/bin/python3
"""Writes corpus/: recordings laid out by hand from the format note of Platform/RoSensorLib/README.md.
Files named "ok-..." follow the format; files named "bad-..." do not (truncated, oversized, inconsistent)
and every reader must refuse them. The RoSensor library's tests replay the same files through the
library's reader and the independent Python reader."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def text(value, length=None):
    raw = value.encode()
    return struct.pack("<H", len(raw) if length is None else length) + raw


def u32(value):
    return struct.pack("<I", value)


def head(descriptors, version=1, magic=b"RSRP"):
    return magic + struct.pack("<HH", version, 0) + u32(len(descriptors)) + b"".join(descriptors)


def descriptor(name, kind, payload, size=None):
    return text(name) + bytes([kind]) + struct.pack("<Q", len(payload) if size is None else size) + payload


def replay_info(sensors=(), data=(), streams=(), model_length=None):
    out = u32(2) + u32(len(sensors))
    for sensor_id, version, model in sensors:
        out += struct.pack("<II", sensor_id, version) + text(model, model_length)
    out += u32(len(data))
    for name, raw in data:
        out += text(name) + struct.pack("<Q", len(raw)) + raw
    out += u32(len(streams)) + b"".join(text(s) for s in streams)
    return out


def values(*numbers):
    return u32(len(numbers)) + b"".join(u32(n) for n in numbers)


STAMP = struct.pack("<QQqqQI3I", 4294967338, 123456789, -5, 7, 0, 0, 0, 0, 0)
OFFSET_SCALE = struct.pack("<6d", 0.5, -1.0, 1.25, 0.001, 0.0025, 0.000125)


def message(kind, first, second, coordinates, intensity=False, flag=None, points=None):
    count = first * second
    body = bytes([kind]) + STAMP + OFFSET_SCALE + struct.pack("<II", first, second)
    body += struct.pack("<%dh" % (count * coordinates), *range(count * coordinates)) if points is None else points
    body += bytes([1 if intensity else 0] if flag is None else [flag])
    if intensity:
        body += bytes(range(count))
    return body


def info(body, tag=0):
    return struct.pack("<4I", 10000, 0, 100, tag) + body


def channels(*items, name="", count=None):
    return u32(1) + text(name) + u32(len(items) if count is None else count) + b"".join(items)


def one(body):
    return bytes([1]) + info(body)


def array(*bodies, count=None):
    return bytes([2]) + u32(len(bodies) if count is None else count) + b"".join(info(b, i) for i, b in enumerate(bodies))


SIMULATOR = descriptor("Simulator.1", 1, replay_info([(12345, 0x06030A0A, "Sentrel_2340")], [("_live.job", b"<job/>\0\xff")],
                                                     ["Surface.Top"]))
RECORDER = descriptor("Recorder.1", 2, values(1))
SURFACE = message(1, 2, 2, 1, intensity=True)
ONE_SURFACE = head([SIMULATOR, RECORDER]) + channels(one(SURFACE))

files = {
    "ok-empty-channel": head([]) + channels(),
    "ok-no-stream": head([descriptor("Simulator.1", 1, replay_info()), descriptor("Recorder.1", 2, values(0))])
    + channels(array()),
    "ok-one-surface": ONE_SURFACE,
    "ok-three-streams": head([SIMULATOR, descriptor("Recorder.1", 2, values(3))])
    + channels(array(message(2, 2, 1, 3), message(3, 1, 3, 1, intensity=True), message(4, 1, 0, 2))),
    "bad-truncated": ONE_SURFACE[:-3],
    "bad-trailing-byte": ONE_SURFACE + b"\0",
    "bad-magic": b"RSRQ" + ONE_SURFACE[4:],
    "bad-version": head([], version=2) + channels(),
    "bad-no-channel": head([]) + u32(0),
    "bad-channel-count-oversized": head([]) + u32(0xFFFFFFFF),
    "bad-item-count-oversized": head([]) + channels(count=0x40000000),
    "bad-array-count-oversized": head([]) + channels(array(SURFACE, count=0xFFFFFFFF)),
    "bad-points-oversized": head([]) + channels(one(message(1, 0xFFFFFFFF, 0xFFFFFFFF, 1, points=b""))),
    "bad-points-past-the-end": head([]) + channels(one(message(2, 300, 2, 3, points=b"\0" * 100))),
    "bad-text-oversized": head([]) + u32(1) + text("x", 60000) + u32(0),
    "bad-text-with-zero": head([]) + channels(name="a\0b"),
    "bad-descriptor-size-past-the-end": head([descriptor("Recorder.1", 2, values(1), size=1 << 62)]) + channels(),
    "bad-descriptor-bytes-left": head([descriptor("Recorder.1", 2, values(1) + b"\0")]) + channels(),
    "bad-descriptor-kind": head([descriptor("Other", 9, b"")]) + channels(),
    "bad-descriptor-twice": head([RECORDER, RECORDER]) + channels(),
    "bad-data-size-oversized": head([descriptor("Simulator.1", 1, u32(2) + u32(0) + u32(1) + text("_live.job")
                                                + struct.pack("<Q", 1 << 63) + u32(0))]) + channels(),
    "bad-model-name-32-bytes": head([descriptor("Simulator.1", 1, replay_info([(1, 2, "M" * 32)]))]) + channels(),
    "bad-message-kind": head([]) + channels(one(b"\x07" + SURFACE[1:])),
    "bad-item-kind": head([]) + channels(b"\x03" + info(SURFACE)),
    "bad-intensity-flag": head([]) + channels(one(message(3, 1, 2, 1, flag=2))),
}

os.makedirs(os.path.join(HERE, "corpus"), exist_ok=True)
for name, content in files.items():
    with open(os.path.join(HERE, "corpus", name), "wb") as out:
        out.write(content)
