"""Height-map pictures: the colour ramp, the height range, the bitmap's bytes and the PNG's checks."""
import io
import math
import struct
import subprocess
import zlib

NULL_HEIGHT = -32768
TOTAL_STEPS = 1792


def color(value, low, high):
    """(red, green, blue) of a height on the ramp black, blue, cyan, green, yellow, red, magenta, white."""
    if high <= low or value == NULL_HEIGHT:
        return (0, 0, 0)
    x = int((value - low) * float(TOTAL_STEPS) / (high - low))
    if x < 0:
        return (0, 0, 255)
    if x >= TOTAL_STEPS:
        return (255, 255, 255)
    n = x % 256
    return [(0, 0, n), (0, n, 255), (0, 255, 255 - n), (n, 255, 0), (255, 255 - n, 0), (255, 0, n),
            (255, n, 255)][x // 256]


def _raw_limit(limit, z_offset, z_resolution):
    """A limit in output units as a raw height: clamped to 16 bits, rounded half away from zero."""
    numerator = limit - z_offset / 1000.0
    divisor = z_resolution / 1000000.0
    if divisor == 0:
        raw = math.nan if numerator == 0 else math.copysign(math.inf, numerator)
    else:
        raw = numerator / divisor
    if math.isnan(raw):
        raw = -32768.0
    raw = min(max(raw, -32768.0), 32767.0)
    return int(raw + 0.5) if raw > 0 else int(raw - 0.5)


def height_range(settings, message):
    if settings.auto_color:
        valid = [h for h in message["values"] if h != NULL_HEIGHT]
        return (min(valid), max(valid)) if valid else (32767, -32768)
    z_resolution, z_offset = message["resolution"][2], message["offset"][2]
    return (_raw_limit(settings.color_min, z_offset, z_resolution),
            _raw_limit(settings.color_max, z_offset, z_resolution))


def rows_of_colors(settings, message):
    """Colour rows of the surface, its first row first."""
    low, high = height_range(settings, message)
    width, values = message["width"], message["values"]
    return [[color(values[r * width + c], low, high) for c in range(width)] for r in range(message["length"])]


def expected_bitmap(settings, message):
    width, length = message["width"], message["length"]
    padding = (-3 * width) % 4
    image_size = (3 * width + padding) * length
    header = struct.pack("<2sIIIIiiHHIIiiII", b"BM", 54 + image_size, 0, 54, 40, width, length, 1, 24, 0,
                         image_size, 0, 0, 0, 0)
    body = bytearray()
    for row in reversed(rows_of_colors(settings, message)):
        for red, green, blue in row:
            body += bytes((blue, green, red))
        body += bytes(padding)
    return header + bytes(body)


def check_bitmap(data, settings, message, errors, name):
    expected = expected_bitmap(settings, message)
    if data[:54] != expected[:54]:
        errors.append("%s: bitmap header %s, expected %s" % (name, data[:54].hex(), expected[:54].hex()))
    elif data != expected:
        first = next((i for i, (a, b) in enumerate(zip(data, expected)) if a != b), min(len(data), len(expected)))
        errors.append("%s: bitmap of %d bytes differs from the expected %d at byte %d" %
                      (name, len(data), len(expected), first))
    if message["length"] and message["width"]:
        _program_accepts(["identify", "bmp:-"], data, errors, name)


def _program_accepts(argv, data, errors, name):
    run = subprocess.run(argv, input=data, capture_output=True)
    if run.returncode != 0:
        errors.append("%s: %s refuses it: %s" % (name, argv[0], run.stderr.decode(errors="replace").strip()))


def _chunks(data):
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind.decode("latin-1"), data[at + 8:at + 8 + length]
        at += 12 + length


def _stored_blocks_only(stream):
    """True when every deflate block of the zlib stream is stored (block type 0)."""
    at = 2
    while at < len(stream):
        header = stream[at]
        if (header >> 1) & 3 != 0:
            return False
        if at + 5 > len(stream):
            return False
        length, complement = struct.unpack("<HH", stream[at + 1:at + 5])
        if length ^ complement != 0xFFFF:
            return False
        at += 5 + length
        if header & 1:
            return at + 4 == len(stream)
    return False


def check_png(data, settings, message, errors, name):
    from PIL import Image
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        errors.append("%s: not a PNG" % name)
        return
    _program_accepts(["pngcheck", "-v", "/dev/stdin"], data, errors, name)
    texts = [body for kind, body in _chunks(data) if kind == "zTXt"]
    if len(texts) != 1 or not texts[0].startswith(b"Comment\0\0") or \
            zlib.decompress(texts[0][len(b"Comment\0\0"):]) != b"Created by Norvale3D.":
        errors.append("%s: compressed text chunks %r, expected one \"Comment\" holding "
                      "\"Created by Norvale3D.\"" % (name, texts))
    image_data = b"".join(body for kind, body in _chunks(data) if kind == "IDAT")
    if not _stored_blocks_only(image_data):
        errors.append("%s: image data not in stored deflate blocks" % name)
    image = Image.open(io.BytesIO(data))
    if image.size != (message["width"], message["length"]):
        errors.append("%s: picture of %s, expected %dx%d" % (name, image.size, message["width"],
                                                            message["length"]))
        return
    pixels = list(image.convert("RGB").getdata())
    expected = [pixel for row in rows_of_colors(settings, message) for pixel in row]
    if pixels != expected:
        first = next(i for i, (a, b) in enumerate(zip(pixels, expected)) if a != b)
        errors.append("%s: pixel %d is %s, expected %s" % (name, first, pixels[first], expected[first]))
