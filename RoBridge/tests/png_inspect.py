#!/usr/bin/python3
"""Decodes a PNG with Pillow and lists its chunks, independently of the encoder that wrote it.

Usage: png_inspect.py PICTURE.png OUTPUT.json [MODE]
The encoder may store a picture in a smaller colour type (grey, a palette); with MODE ("RGB", "L") the
picture is shown in that mode. Writes {"storedMode", "mode", "width", "height", "pixels" (rows of pixel values), "texts" (every tEXt, zTXt and iTXt
chunk: chunk type, key and inflated text), "blockTypes" (the deflate block type of every block of the
image data)}. Exits with 2 when the file is not a PNG Pillow reads.
"""
import json
import struct
import sys
import zlib

from PIL import Image


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind.decode("latin-1"), data[at + 8:at + 8 + length]
        at += 12 + length


def text_of(kind, body):
    key, _, rest = body.partition(b"\0")
    if kind == "tEXt":
        return key.decode("latin-1"), rest.decode("latin-1")
    if kind == "zTXt":
        return key.decode("latin-1"), zlib.decompress(rest[1:]).decode("latin-1")
    flag, method = rest[0], rest[1]
    _, _, rest = rest[2:].partition(b"\0")
    _, _, rest = rest.partition(b"\0")
    return key.decode("latin-1"), (zlib.decompress(rest) if flag else rest).decode("utf-8")


def block_types(stream):
    """Deflate block types of a zlib stream made only of stored blocks; a block of another type ends the
    walk (its type is listed last)."""
    data = stream[2:]
    types = []
    at = 0
    while at < len(data):
        header = data[at]
        final, kind = header & 1, (header >> 1) & 3
        types.append(kind)
        if kind != 0:
            break
        length = struct.unpack("<H", data[at + 1:at + 3])[0]
        at += 5 + length
        if final:
            break
    return types


def main():
    path = sys.argv[1]
    with open(path, "rb") as source:
        data = source.read()
    try:
        image = Image.open(path)
        image.load()
        found = list(chunks(data))
    except Exception as error:  # any file Pillow cannot read
        print("not a PNG: %s" % error, file=sys.stderr)
        return 2
    stored_mode = image.mode
    if len(sys.argv) > 3 and sys.argv[3] and stored_mode != sys.argv[3]:
        image = image.convert(sys.argv[3])
    width, height = image.size
    values = list(image.getdata())
    rows = [values[r * width:(r + 1) * width] for r in range(height)]
    texts = [{"chunk": kind, "key": text_of(kind, body)[0], "text": text_of(kind, body)[1]}
             for kind, body in found if kind in ("tEXt", "zTXt", "iTXt")]
    idat = b"".join(body for kind, body in found if kind == "IDAT")
    report = {"storedMode": stored_mode, "mode": image.mode, "width": width, "height": height, "pixels": rows, "texts": texts,
              "blockTypes": block_types(idat)}
    with open(sys.argv[2], "w") as out:
        json.dump(report, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
