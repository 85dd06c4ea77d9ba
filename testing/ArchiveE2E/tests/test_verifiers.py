"""The verifiers against the archive's file rules on small hand-made cases, so that a verifier that
accepts anything, or the wrong thing, shows here and not as a silently passing run."""
import os
import sys
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "verify"))

from frames import FramePlan, remote_name  # noqa: E402
from measurements import expected_csv  # noqa: E402
from pictures import _raw_limit, _stored_blocks_only, check_bitmap, color, expected_bitmap  # noqa: E402
from recording import expected_streams, section  # noqa: E402
from settings import Settings  # noqa: E402


def surface(width, length, values, source=0, kind=8, step=3):
    return {"type": kind, "source": source, "step": step, "stepId": 0, "camera": 0, "width": width,
            "length": length, "resolution": [100000, 200000, 10000], "offset": [-800, 0, 1500], "values": values,
            "id": 0, "items": []}


def measurement(ident, *items):
    return {"type": 10, "id": ident, "items": [{"value": v, "decision": d} for v, d in items], "source": 0,
            "step": -1}


def frame(*messages, index=42, time=123456789):
    return {"stamp": {"frameIndex": index, "timestamp": time, "encoder": 0, "encoderAtZ": 0},
            "messages": list(messages)}


class Names(unittest.TestCase):
    def test_examples_of_the_naming_rules(self):
        full = Settings({"ftpServerFilePath": "parts", "ftpUploadFileNamePrefixMeasurement": "1",
                         "ftpUploadFileNamePrefixMeasurementId": "5", "ftpUploadFileNamePrefix": "lineA",
                         "ftpUploadFileNameSuffix": "cam1", "ftpUploadFileNameAppendGoodNG": "1"})
        self.assertEqual(remote_name(full, 42, 123456789, 0, "13", "measurement", ".csv"),
                         "parts/13_lineA_42_123456789_measurement_cam1_NG.csv")
        self.assertEqual(remote_name(Settings({}), 42, 123456789, 1, "", "measurement", ".xml"),
                         "42_123456789_measurement.xml")

    def test_prefix_measurement_is_rounded_and_ng_sorting_picks_the_folder(self):
        settings = Settings({"ftpUploadFileNamePrefixMeasurement": "1", "ftpUploadFileNamePrefixMeasurementId": "5",
                             "ftpUploadFilePathFormat": "1", "ftpServerFilePath": "ok", "ftpServerFilePathNG": "",
                             "ftpUploadMeasurement": "1", "ftpUploadMeasurementFormat": "2", "ftpUploadRec": "0",
                             "ftpEnable": "1"})
        plan = FramePlan(settings, frame(measurement(5, (12600, 0))))
        self.assertEqual([f.name for f in plan.files], ["13_42_123456789_measurement.csv"])

    def test_decisions_by_rule_and_pattern(self):
        patterns = {"none": [], "all pass": [(1, 1), (2, 1)], "one fail": [(1, 0), (2, 1)],
                    "all fail": [(1, 0), (2, 0)], "id 2 fails then passes": [(2, 0), (2, 1)]}
        # rule: (uploaded per pattern, in the order above)
        expected = {0: [False, False, True, True, True], 1: [False, False, False, True, False],
                    2: [False, False, False, True, False], 3: [True] * 5}
        for rule, uploads in expected.items():
            settings = Settings({"ftpEnable": "1", "ftpUploadRule": str(rule), "ftpUploadMeasurementId": "2"})
            for (name, items), upload in zip(patterns.items(), uploads):
                messages = [measurement(i, (1000, d)) for i, d in items]
                self.assertEqual(FramePlan(settings, frame(*messages)).rule_met, upload, (rule, name))

    def test_no_upload_without_a_stamp_time(self):
        settings = Settings({"ftpEnable": "1"})
        plan = FramePlan(settings, frame(time=0))
        self.assertTrue(plan.rule_met)
        self.assertEqual(plan.files, [])


class Pictures(unittest.TestCase):
    def test_ramp_points(self):
        cases = [((0, 0, 1792), (0, 0, 0)), ((1, 0, 1792), (0, 0, 1)), ((1792, 0, 1792), (255, 255, 255)),
                 ((256, 0, 1792), (0, 0, 255)), ((1024, 0, 1792), (255, 255, 0)), ((-1, 0, 3584), (0, 0, 0)),
                 ((-2, 0, 896), (0, 0, 255)), ((-32768, -32768, 5), (0, 0, 0)), ((3, 5, 5), (0, 0, 0))]
        for (value, low, high), rgb in cases:
            self.assertEqual(color(value, low, high), rgb, (value, low, high))

    def test_manual_limits_are_clamped_and_rounded_away_from_zero(self):
        self.assertEqual(_raw_limit(1.25, 0, 500000), 3)  # 2.5 raw units
        self.assertEqual(_raw_limit(-1.25, 0, 500000), -3)
        self.assertEqual(_raw_limit(1e9, 1500, 10000), 32767)
        self.assertEqual(_raw_limit(-1e9, 1500, 10000), -32768)

    def test_bitmap_rows_padding_and_order(self):
        settings = Settings({})
        one = expected_bitmap(settings, surface(1, 2, [0, 10]))
        self.assertEqual(len(one), 54 + 2 * 4)
        self.assertEqual(one[54:58], b"\xff\xff\xff\x00")  # the last row (the highest height) comes first
        self.assertEqual(len(expected_bitmap(settings, surface(4, 3, list(range(12))))), 54 + 36)
        self.assertEqual(len(expected_bitmap(settings, surface(5, 0, []))), 54)

    def test_bitmap_check_finds_a_changed_pixel(self):
        settings, message = Settings({}), surface(4, 3, list(range(12)))
        data = bytearray(expected_bitmap(settings, message))
        errors = []
        check_bitmap(bytes(data), settings, message, errors, "good")
        self.assertEqual(errors, [])
        data[60] ^= 1
        check_bitmap(bytes(data), settings, message, errors, "bad")
        self.assertEqual(len(errors), 1)

    def test_stored_deflate_blocks(self):
        raw = bytes(range(256)) * 300
        self.assertTrue(_stored_blocks_only(zlib.compress(raw, 0)))
        self.assertFalse(_stored_blocks_only(zlib.compress(raw, 9)))


class Measurements(unittest.TestCase):
    def test_csv_lines(self):
        text = expected_csv([(3, 1.5, 1), (4, -sys.float_info.max, 0)]).decode()
        lines = text.split("\n")
        self.assertEqual(lines[:2], ["ID,Value,Decision", "3,1.500000,1"])
        value = lines[2].split(",")[1]
        self.assertEqual(len(value), 1 + 309 + 7)
        self.assertTrue(value.endswith(".000000"))
        self.assertTrue(text.endswith("\n"))


class Recordings(unittest.TestCase):
    sensor = {"id": 1, "firmware": [6, 3, 10, 10], "model": "m", "buddies": [], "topRow": 0, "top": -1,
              "bottom": -1, "liveJob": "00"}

    def streams(self, *messages, sensor=None):
        settings = Settings({"ftpEnable": "1"})
        plan = FramePlan(settings, frame(*messages))
        return [e.section for e in expected_streams(plan, sensor or self.sensor).entries]

    def test_section_names(self):
        cases = [((8, 0), "Surface.Top"), ((8, 2), "Surface.TopLeft"), ((8, 100), "Surface.GridBase"),
                 ((28, 101), "Surface."), ((7, 0), "Profile.Resampled.0"), ((7, 3), "Profile.Resampled.1"),
                 ((7, -1), "Profile.Resampled.-1"), ((5, 0), "Main.Raw[1]"), ((5, 1), "Buddy.Raw[1]"),
                 ((5, 4), "Raw.2.0[1]"), ((9, 0), "")]
        for (kind, source), name in cases:
            self.assertEqual(section(kind, source), name)

    def test_intensity_before_its_surface_is_left_out_and_after_it_merged(self):
        self.assertEqual(self.streams(surface(2, 1, [1, 2], kind=9), surface(2, 1, [1, 2])), ["Surface.Top"])
        settings = Settings({"ftpEnable": "1"})
        plan = FramePlan(settings, frame(surface(2, 1, [1, 2]), surface(2, 1, [7, 8], kind=9)))
        self.assertEqual(expected_streams(plan, self.sensor).entries[0].vision.intensity, [7, 8])

    def test_top_left_profile_replaces_top_and_grid_data_leaves_others_out(self):
        top = surface(2, 1, [1, 2], source=0, kind=7, step=2)
        left = surface(2, 1, [1, 2], source=2, kind=7, step=2)
        self.assertEqual(self.streams(top, left, top), ["Profile.Resampled.0"])
        grid = surface(2, 1, [1, 2], source=100)
        self.assertEqual(self.streams(surface(2, 1, [1, 2]), grid), ["Surface.GridBase"])

    def test_steps_outside_the_converted_ones_are_left_out(self):
        self.assertEqual(self.streams(surface(2, 1, [1, 2], step=-1)), [])

    def test_a_buddy_in_row_zero_adds_an_empty_profile_stream(self):
        buddy = dict(self.sensor, buddies=[9], topRow=2, top=0)
        profile = surface(2, 1, [1, 2], kind=7, step=2)
        self.assertEqual(self.streams(profile, sensor=buddy), ["Profile.Resampled.0", "Profile.Resampled.1"])
        below = dict(self.sensor, buddies=[9], topRow=1, top=0, bottom=1)
        self.assertEqual(self.streams(profile, sensor=below), ["Profile.Resampled.0"])


if __name__ == "__main__":
    unittest.main()
