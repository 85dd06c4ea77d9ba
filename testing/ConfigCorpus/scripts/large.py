#!/usr/bin/env python3
"""Writes the large configuration document of the benchmarks (about 1 MB) from the full-feature one:
four devices (the buddy repeated), 200 tools (the built-in tools repeated in order, ids renumbered, before
the kit tools and the unlisted elements) and long option lists (every measurement and feature id offered
on the Ethernet output, 1,800 ids for the other plain kinds, the longest list that fits the readers' buffer).

Usage: large.py FULL_FEATURE_DOCUMENT OUTPUT
"""
import copy
import sys
import xml.etree.ElementTree as ET

DEVICES = 4
TOOLS = 200
BUILT_IN = 24
LONG_LIST = 1800  # joined, 7,889 characters: within the readers' 8,191


def main(source, output):
    tree = ET.parse(source)
    root = tree.getroot()

    devices = root.find("Setup/Devices")
    buddy = devices.findall("Device")[-1]
    for index in range(len(devices.findall("Device")), DEVICES):
        device = copy.deepcopy(buddy)
        device.set("index", str(index))
        devices.append(device)

    tools = root.find("Tools")
    built_in = list(tools)[:BUILT_IN]
    rest = list(tools)[BUILT_IN:]
    for element in rest:
        tools.remove(element)
    next_id = 10000
    measurement_ids, feature_ids = [], []
    for count in range(BUILT_IN, TOOLS - (len(rest) - 2)):
        tool = copy.deepcopy(built_in[count % BUILT_IN])
        tool.set("id", str(count + 100))
        for group, ids in (("Measurements", measurement_ids), ("Features", feature_ids)):
            for child in tool.find(group):
                if child.get("id") is not None:
                    next_id += 1
                    child.set("id", str(next_id))
                    ids.append(next_id)
        tools.append(tool)
    for element in rest:
        tools.append(element)

    ethernet = root.find("Output/Ethernet")
    for kind in ("Videos", "Ranges", "Profiles", "Surfaces", "RangeIntensities", "ProfileIntensities",
                 "SurfaceIntensities", "Tracheids", "ToolDataOutputs"):
        ethernet.find(kind).set("options", ",".join(str(i) for i in range(LONG_LIST)))
    ethernet.find("Measurements").set("options", ",".join(str(i) for i in measurement_ids))
    ethernet.find("Features").set("options", ",".join(str(i) for i in feature_ids))
    tree.write(output, encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
