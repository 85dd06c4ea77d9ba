"""Measurement files: the XML's elements and the CSV's exact bytes."""
import math
import xml.etree.ElementTree as ElementTree


def expected_csv(results):
    lines = ["ID,Value,Decision\n"] + ["%d,%f,%d\n" % (i, value, decision) for i, value, decision in results]
    return "".join(lines).encode()


def check_csv(data, results, errors, name):
    expected = expected_csv(results)
    if data != expected:
        errors.append("%s: CSV %r, expected %r" % (name, data[:300], expected[:300]))


def _same_value(text, value):
    read = float(text)
    if math.isinf(read) or math.isinf(value):
        return read == value
    return math.isclose(read, value, rel_tol=1e-12, abs_tol=1e-12)


def check_xml(data, results, errors, name):
    try:
        root = ElementTree.fromstring(data)
    except ElementTree.ParseError as error:
        errors.append("%s: not XML: %s" % (name, error))
        return
    if root.tag != "Root":
        errors.append("%s: root %s, expected Root" % (name, root.tag))
    entries = list(root)
    if len(entries) != len(results):
        errors.append("%s: %d entries, expected %d" % (name, len(entries), len(results)))
    for index, (entry, (measurement_id, value, decision)) in enumerate(zip(entries, results)):
        children = [child.tag for child in entry]
        if entry.tag != "Measurement" or children != ["ID", "Value", "Decision"]:
            errors.append("%s: entry %d is %s%s" % (name, index, entry.tag, children))
            continue
        ident, read, decided = (child.text or "" for child in entry)
        if int(ident) != measurement_id or not _same_value(read, value) or int(decided) != decision:
            errors.append("%s: entry %d holds (%s, %s, %s), expected (%d, %r, %d)" %
                          (name, index, ident, read, decided, measurement_id, value, decision))
