"""Recordings: the streams the recording builder makes of a frame, and the recording it must write."""
from frames import (PROFILE_CLOUD, PROFILE_INTENSITY, SURFACE_CLOUD, SURFACE_INTENSITY, UNIFORM_PROFILE,
                    UNIFORM_SURFACE, frame_messages)

TYPE_NAMES = {-1: "None", 5: "Main.Raw[1]", 7: "Profile.Resampled", 8: "Surface", 28: "Surface"}
SOURCE_NAMES = {-1: "None", 0: "Top", 1: "Bottom", 2: "TopLeft", 3: "TopRight", 4: "TopBottom", 5: "LeftRight",
                100: "GridBase"}
CONVERTED_STEPS = (2, 3, 5, 6, 11)
GRID_TYPES = (PROFILE_CLOUD, UNIFORM_PROFILE, UNIFORM_SURFACE, SURFACE_CLOUD)
MESSAGE_SOURCE = [10000, 0, 100]
RECORDED_TYPES = (PROFILE_CLOUD, PROFILE_INTENSITY, UNIFORM_PROFILE, UNIFORM_SURFACE, SURFACE_INTENSITY,
                  SURFACE_CLOUD)


def section(message_type, source, _id=0):
    index = source - 100 if source > 99 else source - 2 if source >= 2 else source
    if message_type in (UNIFORM_SURFACE, SURFACE_CLOUD):
        return TYPE_NAMES[message_type] + "." + SOURCE_NAMES.get(source, "")
    if message_type == UNIFORM_PROFILE:
        return TYPE_NAMES[message_type] + "." + str(index)
    if message_type == PROFILE_CLOUD:
        return {0: "Main.Raw[1]", 1: "Buddy.Raw[1]"}.get(index, "Raw.%d.0[1]" % index)
    return ""


class Vision:
    """A vision message: kind, size, points, intensity (None without), offset and scale."""

    def __init__(self, kind, first, second, values_per_point):
        self.kind, self.first, self.second = kind, first, second
        self.points = [0] * (first * second * values_per_point)
        self.intensity = None
        self.offset = [0.0, 0.0, 0.0]
        self.scale = [0.0, 0.0, 0.0]

    def point_count(self):
        return self.second


class Entry:
    def __init__(self, name, message_type, source, ident, vision):
        self.section, self.type, self.source, self.id, self.vision = name, message_type, source, ident, vision


def _offset_scale(message, three):
    res, off = message["resolution"], message["offset"]
    if three:
        return [o / 1000.0 for o in off], [r / 1000000.0 for r in res]
    return [off[0] / 1000.0, 0.0, off[2] / 1000.0], [res[0] / 1000000.0, 0.0, res[2] / 1000000.0]


class StreamList:
    def __init__(self, grid):
        self.entries = []
        self.grid = grid

    def remove(self, condition):
        self.entries = [e for e in self.entries if not condition(e)]

    def append(self, entry):
        self.entries.append(entry)

    def add(self, message):
        t, source = message["type"], message["source"]
        if message["step"] not in CONVERTED_STEPS or (self.grid and source <= 99):
            return
        if t in (UNIFORM_SURFACE, SURFACE_CLOUD):
            self.add_surface(message)
        elif t == SURFACE_INTENSITY:
            self.add_surface_intensity(message)
        elif t in (UNIFORM_PROFILE, PROFILE_CLOUD):
            self.add_profile(message)
        elif t == PROFILE_INTENSITY:
            self.add_profile_intensity(message)

    def add_surface(self, message):
        t, source = message["type"], message["source"]
        name = section(t, source)
        kind = "uniform-surface" if t == UNIFORM_SURFACE else "unresampled-surface"
        width, length = message["width"], message["length"]
        reused = next((e for e in self.entries if e.section == name and e.vision.kind == kind
                       and (e.vision.first, e.vision.second) == (width, length)), None)
        self.remove(lambda e: e.section == name and e is not reused)
        if reused is None:
            reused = Entry(name, t, source, 0, Vision(kind, width, length, 1 if t == UNIFORM_SURFACE else 3))
            self.append(reused)
        reused.vision.points = list(message["values"])
        reused.vision.offset, reused.vision.scale = _offset_scale(message, True)

    def add_surface_intensity(self, message):
        source = message["source"]
        owners = {e.type for e in self.entries if e.source == source and e.type in (UNIFORM_SURFACE, SURFACE_CLOUD)}
        if not owners:
            return
        owner_type = SURFACE_CLOUD if SURFACE_CLOUD in owners else UNIFORM_SURFACE
        name = section(owner_type, source)
        width, length = message["width"], message["length"]
        reused = next((e for e in self.entries if e.section == name
                       and (e.vision.first, e.vision.second) == (width, length)), None)
        if reused is None:
            self.remove(lambda e: e.section == name)
            reused = Entry(name, owner_type, source, 0, Vision("uniform-surface", width, length, 1))
            self.append(reused)
        reused.vision.intensity = list(message["values"])

    def add_profile(self, message):
        t, source, width = message["type"], message["source"], message["width"]
        ident = message["stepId"] if t == UNIFORM_PROFILE else message["camera"]
        name = section(t, source, ident)
        kind = "uniform-profile" if t == UNIFORM_PROFILE else "point-profile"
        values_per_point = 1 if t == UNIFORM_PROFILE else 2
        reused = None
        if self.grid:
            for e in [e for e in self.entries if e.section == name]:
                if reused is None and e.vision.kind == kind and message["length"] == 1 \
                        and e.vision.point_count() == width:
                    reused = e
                else:
                    self.remove(lambda x: x is e)
        else:
            if source in (2, 3):
                self.remove(lambda e: e.source == 0)
            elif source == 0 and any(e.source in (2, 3) for e in self.entries):
                return
        if reused is None:
            reused = Entry(name, t, source, ident, Vision(kind, 1, width, values_per_point))
            self.append(reused)
        first = message["values"][:width * values_per_point]
        if first or t == UNIFORM_PROFILE:
            reused.vision.points = list(first)
        reused.vision.offset, reused.vision.scale = _offset_scale(message, False)

    def add_profile_intensity(self, message):
        source, width, camera = message["source"], message["width"], message["camera"]
        owners = {e.type for e in self.entries if e.source == source and e.type in (UNIFORM_PROFILE, PROFILE_CLOUD)}
        if not owners:
            return
        owner_type = PROFILE_CLOUD if PROFILE_CLOUD in owners else UNIFORM_PROFILE
        name = section(owner_type, source, camera)
        reused = next((e for e in self.entries if e.section == name and message["length"] == 1
                       and e.vision.point_count() == width), None)
        if reused is None:
            self.remove(lambda e: e.section == name)
            reused = Entry(name, owner_type, source, camera, Vision("uniform-profile", 1, width, 1))
            self.append(reused)
        reused.vision.intensity = list(message["values"][:width])

    def split(self, sensor):
        """Completes the profile streams of a main sensor with buddies."""
        count = 1 + len(sensor["buddies"])
        if not self.entries or not all("Profile.Resampled" in e.section or "Main.Raw[1]" in e.section
                                       for e in self.entries):
            return True
        if not (1 <= len(self.entries) <= 2 and len(self.entries) < count):
            return True
        point_type = self.entries[-1].type
        top = sensor["topRow"]
        bottom = count - top
        template = self.entries[0].vision

        def empty(i):
            vision = Vision(template.kind, 1, 0, 1)
            vision.intensity = [] if template.intensity is not None else None
            vision.offset, vision.scale = list(template.offset), list(template.scale)
            return Entry(section(point_type, i, i), -1, 0, 0, vision)

        if len(self.entries) == 1:
            upper = top if top > 0 else bottom
            for i in range(1, upper):
                self.append(empty(i))
            return True
        if sensor["top"] == -1 or sensor["bottom"] == -1:
            return False
        rebuilt = [None] * (top + bottom)
        rebuilt[sensor["top"]] = self.entries[0]
        rebuilt[sensor["bottom"]] = self.entries[1]
        for i in range(top + bottom):
            if rebuilt[i] is None:
                rebuilt[i] = empty(i)
            else:
                rebuilt[i].section = section(point_type, i, i)
        self.entries = rebuilt
        return True


def expected_streams(plan, sensor):
    """The stream list after the completion step, or None when the frame gets no recording."""
    frame = plan.frame
    messages = list(frame_messages(frame))
    grid = any(m["type"] in GRID_TYPES and m["source"] > 99 for m in messages)
    streams = StreamList(grid)
    for message in messages:
        if message["type"] in RECORDED_TYPES:
            streams.add(message)
    if not sensor["liveJob"]:
        return None
    return streams if streams.split(sensor) else None


def _message(entry, plan):
    v = entry.vision
    size = {"width": v.first, "length": v.second} if v.kind.endswith("surface") else \
        {"count": v.first, "width": v.second}
    stamp = plan.stamp
    return dict({"kind": v.kind,
                 "stamp": {"frame": stamp.frame, "time": stamp.time, "encoder": stamp.encoder,
                           "encoderSnapshot": stamp.encoder_at_z, "status": 0, "id": 0, "reserved": [0, 0, 0]},
                 "offset": v.offset, "scale": v.scale, "points": v.points, "intensity": v.intensity}, **size)


def expected_recording(plan, sensor):
    """The recording as the independent reader prints it; b"" stands for the empty file (no live job)."""
    streams = expected_streams(plan, sensor)
    if streams is None:
        return None if sensor["liveJob"] else b""
    f = sensor["firmware"]
    version = (f[0] << 24) | (f[1] << 16) | (f[2] << 8) | f[3]
    model = ("Sentrel_" + sensor["model"])[:31]
    sensors = [{"id": sensor["id"], "version": version, "model": model}] + \
              [{"id": buddy, "version": version, "model": model} for buddy in sensor["buddies"]]
    names = [e.section for e in streams.entries]
    infos = [{"source": MESSAGE_SOURCE, "tag": 0, "message": _message(e, plan)} for e in streams.entries]
    item = {"kind": "one", "infos": infos} if len(infos) == 1 else {"kind": "array", "infos": infos}
    return {"descriptors": {"Simulator.1": {"kind": "replay-info", "contentVersion": 2, "sensors": sensors,
                                            "data": [{"name": "_live.job", "hex": sensor["liveJob"]}],
                                            "streams": names, "name": "Simulator.1"},
                            "Recorder.1": {"kind": "u32-array", "values": [len(names)], "name": "Recorder.1"}},
            "channels": [{"name": "", "items": [item]}]}


def _close(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return abs(a - b) <= 1e-12 * max(1.0, abs(a), abs(b))
    return a == b


def _differences(path, read, expected, found):
    if isinstance(expected, dict) and isinstance(read, dict):
        for key in expected:
            if key not in read:
                found.append("%s.%s missing" % (path, key))
            else:
                _differences(path + "." + key, read[key], expected[key], found)
    elif isinstance(expected, list) and isinstance(read, list):
        if len(read) != len(expected):
            found.append("%s: %d entries, expected %d" % (path, len(read), len(expected)))
        for i, (a, b) in enumerate(zip(read, expected)):
            _differences("%s[%d]" % (path, i), a, b, found)
    elif not _close(read, expected):
        found.append("%s: %r, expected %r" % (path, str(read)[:80], str(expected)[:80]))


def check_recording(data, plan, sensor, reader, errors, name):
    expected = expected_recording(plan, sensor)
    if expected == b"":
        if data:
            errors.append("%s: %d bytes, expected the empty recording of a sensor without job" % (name, len(data)))
        return
    try:
        read = reader.read_recording(data)
    except (reader.FormatError, UnicodeDecodeError) as error:
        errors.append("%s: not a recording: %s" % (name, error))
        return
    read["descriptors"] = {d["name"]: d for d in read["descriptors"]}
    found = []
    _differences(name, read, expected, found)
    errors.extend(found[:10])
