#!/usr/bin/python3
"""Checks what an end-to-end run of the archive left on the server against the frames the sensor sent.

Usage: archive_verify.py [--plan] MANIFEST.json REPORT.json

The manifest (written by the run) holds the archive tool's parameters ("params"), the sensor
("sensor": id, firmware, model, buddies, layout, live job as hexadecimal), the frames sent in order
("frames": stamp and messages, and "params" when the parameters in force for that frame differ from
the run's) and where the server keeps the files ("server": "root", the local folder
of the server's "/", "home", the login folder, and optionally "transferLog", vsftpd's upload log).
Everything expected is computed here from the archive's file rules, not from its code. The report lists
the differences ("errors", empty when the server holds exactly the expected files with the expected
contents in the expected order) and the counts the dashboard must show ("ruleMet", "stamps", "files").
With --plan only the counts are reported and the server is not looked at. Exit status 0 when there is
no difference, 1 otherwise.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "Recording"))

import rec_reader  # noqa: E402
from frames import FramePlan  # noqa: E402
from measurements import check_csv, check_xml  # noqa: E402
from pictures import check_bitmap, check_png  # noqa: E402
from recording import check_recording, expected_recording  # noqa: E402
from settings import Settings  # noqa: E402

UPLOAD_LINE = re.compile(r'OK UPLOAD: Client "[^"]*", "([^"]*)"')


def local_path(server, remote):
    base = server["root"] if remote.startswith("/") else server["home"]
    return os.path.normpath(os.path.join(base, remote.lstrip("/")))


def plan_frames(manifest):
    plans = []
    for frame in manifest["frames"]:
        settings = Settings(frame.get("params") or manifest["params"])
        plan = FramePlan(settings, frame)
        plan.settings = settings
        if settings.rec and plan.files and any(f.what == "rec" for f in plan.files) and \
                expected_recording(plan, manifest["sensor"]) is None:
            # the recording's completion fails: the frame ends before its recording and measurement files
            plan.files = [f for f in plan.files if f.what not in ("rec", "xml", "csv")]
        plans.append(plan)
    return plans


def check_contents(path, expected, sensor, errors):
    settings = expected.frame.settings
    with open(path, "rb") as source:
        data = source.read()
    name = os.path.basename(path)
    if expected.what == "bmp":
        check_bitmap(data, settings, expected.message, errors, name)
    elif expected.what == "png":
        check_png(data, settings, expected.message, errors, name)
    elif expected.what == "rec":
        check_recording(data, expected.frame, sensor, rec_reader, errors, name)
    elif expected.what == "xml":
        check_xml(data, expected.frame.results, errors, name)
    elif expected.what == "csv":
        check_csv(data, expected.frame.results, errors, name)


def check_order(server, expected_files, errors):
    with open(server["transferLog"], errors="replace") as log:
        arrived = [os.path.normpath(m.group(1)) for m in map(UPLOAD_LINE.search, log) if m]
    expected = [local_path(server, f.name) for f in expected_files]
    if arrived != expected:
        first = next((i for i, (a, b) in enumerate(zip(arrived, expected)) if a != b),
                     min(len(arrived), len(expected)))
        errors.append("arrival order differs at upload %d: %s, expected %s (%d uploads, %d expected)" %
                      (first, arrived[first:first + 3], expected[first:first + 3], len(arrived), len(expected)))


def verify(manifest, plan_only):
    sensor, server = manifest["sensor"], manifest["server"]
    plans = plan_frames(manifest)
    expected_files = [f for plan in plans for f in plan.files]
    counts = {"files": len(expected_files),
              "ruleMet": sum(1 for p in plans if p.rule_met),
              "stamps": sum(p.stamps for p in plans)}
    if plan_only:
        return dict(counts, errors=[], found=0)
    errors = []
    by_path = {}
    for f in expected_files:
        path = local_path(server, f.name)
        if path in by_path:
            errors.append("two uploads named %s" % f.name)
        by_path[path] = f
    found = set()
    folders = set(Settings(manifest["params"]).folders())
    folders |= {folder for plan in plans for folder in plan.settings.folders()}
    for folder in sorted(folders):
        directory = local_path(server, folder or ".")
        if os.path.isdir(directory):
            found |= {os.path.join(directory, n) for n in os.listdir(directory)
                      if os.path.isfile(os.path.join(directory, n))}
    for path in sorted(set(by_path) - found):
        errors.append("missing on the server: %s" % path)
    for path in sorted(found - set(by_path)):
        errors.append("not expected on the server: %s" % path)
    for path in sorted(found & set(by_path)):
        check_contents(path, by_path[path], sensor, errors)
    if server.get("transferLog"):
        check_order(server, expected_files, errors)
    return dict(counts, errors=errors, found=len(found))


def main():
    arguments = sys.argv[1:]
    plan_only = arguments[:1] == ["--plan"]
    manifest_file, report_file = arguments[plan_only:]
    with open(manifest_file) as source:
        manifest = json.load(source)
    report = verify(manifest, plan_only)
    with open(report_file, "w") as out:
        json.dump(report, out, indent=1)
    return 0 if not report["errors"] else 1


if __name__ == "__main__":
    sys.exit(main())
