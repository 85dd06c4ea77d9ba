"""What the bridge must make of each frame: its decisions and the files it uploads, in upload order."""
import sys

from settings import (FAIL_ALL, FAIL_ANY, FAIL_SPECIFIC, PIC_BMP, PIC_PNG, SORT_NG, UPLOAD_ALL, UPLOAD_ALWAYS,
                      UPLOAD_ANY, UPLOAD_SPECIFIC)

INVALID_THOUSANDTHS = -2 ** 31
INVALID_VALUE = -sys.float_info.max
STAMP, PROFILE_CLOUD, PROFILE_INTENSITY, UNIFORM_PROFILE = 0, 5, 6, 7
UNIFORM_SURFACE, SURFACE_INTENSITY, MEASUREMENT, SURFACE_CLOUD = 8, 9, 10, 28
NAME_LIMIT = 255


def measurement_results(frame):
    """(id, value, decision) of every item of every measurement message, in data-set order."""
    results = []
    for message in frame["messages"]:
        if message["type"] != MEASUREMENT:
            continue
        for item in message["items"]:
            value = INVALID_VALUE if item["value"] == INVALID_THOUSANDTHS else item["value"] / 1000.0
            results.append((message["id"], value, item["decision"]))
    return results


def _tally(results, specific_id):
    """Items, failed items, and the decision of the last item of the id (1 when there is none)."""
    failed = sum(1 for _, _, decision in results if decision == 0)
    specific = 1
    for measurement_id, _, decision in results:
        if measurement_id == specific_id:
            specific = decision
    return len(results), failed, specific


def ng_decision(settings, results):
    """1 (OK) or 0 (NG) by the fail rule."""
    count, failed, specific = _tally(results, settings.fail_id)
    ng = {FAIL_ANY: failed > 0,
          FAIL_ALL: count > 0 and count == failed,
          FAIL_SPECIFIC: count > 0 and specific == 0}.get(settings.fail_rule, False)
    return 0 if ng else 1


def upload_rule_met(settings, results):
    if not settings.enable:
        return False
    count, failed, specific = _tally(results, settings.upload_id)
    return {UPLOAD_ANY: failed > 0,
            UPLOAD_ALL: count > 0 and count == failed,
            UPLOAD_SPECIFIC: count > 0 and specific == 0,
            UPLOAD_ALWAYS: True}.get(settings.upload_rule, False)


def prefix_text(settings, results):
    text = ""
    if settings.prefix_measurement:
        for measurement_id, value, _ in results:
            if measurement_id == settings.prefix_measurement_id:
                text = ("%.0f" % value)[:63]
    return text


def remote_name(settings, frame_number, stamp_time, decision, prefix, kind, extension):
    """The seven naming steps, each result cut at 255 characters."""
    folder = settings.folder_ng if settings.path_format == SORT_NG and decision == 0 else settings.folder
    name = (folder + "/" if folder else "")[:NAME_LIMIT]
    if prefix:
        name = (name + prefix + "_")[:NAME_LIMIT]
    if settings.prefix:
        name = (name + settings.prefix + "_")[:NAME_LIMIT]
    name = (name + "%d_%d_%s" % (frame_number, stamp_time, kind))[:NAME_LIMIT]
    if settings.suffix:
        name = (name + "_" + settings.suffix)[:NAME_LIMIT]
    if settings.append_decision:
        name = (name + ("_OK" if decision == 1 else "_NG"))[:NAME_LIMIT]
    return (name + extension)[:NAME_LIMIT]


class Stamp:
    def __init__(self):
        self.frame, self.time, self.encoder, self.encoder_at_z = 0, 0, 0, 0

    def take(self, stamp):
        self.frame = stamp["frameIndex"] % 2 ** 32
        self.time = stamp["timestamp"]
        self.encoder = stamp["encoder"]
        self.encoder_at_z = stamp["encoderAtZ"]


def frame_messages(frame):
    """The set's messages in order, the stamp message (when the frame has one) first."""
    if frame["stamp"] is not None:
        yield {"type": STAMP, "stamp": frame["stamp"]}
    yield from frame["messages"]


class ExpectedFile:
    """One upload: its remote name, what it is, and the frame it comes from."""

    def __init__(self, name, what, frame, message=None, picture_index=0):
        self.name, self.what, self.frame, self.message, self.picture_index = name, what, frame, message, picture_index


class FramePlan:
    """Decisions and uploads of one frame, as the frame handler makes them."""

    def __init__(self, settings, frame):
        self.frame = frame
        results = measurement_results(frame)
        self.results = results
        self.decision = ng_decision(settings, results)
        self.rule_met = upload_rule_met(settings, results)
        self.prefix = prefix_text(settings, results)
        self.stamps = sum(1 for m in frame_messages(frame) if m["type"] == STAMP)
        stamp = Stamp()
        for message in frame_messages(frame):  # first pass: the last stamp wins
            if message["type"] == STAMP:
                stamp.take(message["stamp"])
        self.files = []
        if not self.rule_met:
            self.stamp = stamp
            return
        pictures = 0
        for message in frame_messages(frame):  # second pass
            if message["type"] == STAMP:
                stamp.take(message["stamp"])
            elif message["type"] == UNIFORM_SURFACE and settings.pic and stamp.time != 0 \
                    and settings.pic_format in (PIC_BMP, PIC_PNG):
                pictures += 1
                kind = "surface_height_picture" + ("" if pictures == 1 else "_%d" % pictures)
                extension = ".bmp" if settings.pic_format == PIC_BMP else ".png"
                if extension == ".png" and (message["width"] == 0 or message["length"] == 0):
                    continue  # no PNG of an empty picture: nothing is uploaded
                self.files.append(ExpectedFile(self.name(settings, stamp, kind, extension), extension[1:], self,
                                               message, pictures))
        self.stamp = stamp
        if stamp.time == 0:
            return
        if settings.rec:
            self.files.append(ExpectedFile(self.name(settings, stamp, "data", ".rec"), "rec", self))
        if settings.measurement and settings.measurement_format & 1:
            self.files.append(ExpectedFile(self.name(settings, stamp, "measurement", ".xml"), "xml", self))
        if settings.measurement and settings.measurement_format & 2:
            self.files.append(ExpectedFile(self.name(settings, stamp, "measurement", ".csv"), "csv", self))

    def name(self, settings, stamp, kind, extension):
        return remote_name(settings, stamp.frame, stamp.time, self.decision, self.prefix, kind, extension)
