#!/usr/bin/env python3
"""Writes the derived corpus documents that documents/derived.list describes.

Each line of the list is: OUTPUT BASE OPERATION PATH [ARGUMENT...]. Lines with the same OUTPUT apply in
order to one document, which starts as a copy of BASE (a file of the documents folder). PATH names an
element below the root: parts separated by "/", each the first child of that name, or the n-th with
"Name[n]" (counted from 1); "." is the root itself.

Operations:
  drop PATH                    remove the element
  insert PATH XML              append the XML fragment as the element's last child
  value PATH TEXT              set the element's text
  text PATH LENGTH             set the element's text to a list text of exactly LENGTH characters
  attr PATH NAME LENGTH        set the attribute NAME to a list text of exactly LENGTH characters
  copy PATH DOCUMENT           replace the element by the one at the same path of another document

Usage: derive.py LIST DOCUMENTS_DIR OUTPUT_DIR
"""
import os
import re
import sys
import xml.etree.ElementTree as ET


def find(root, path):
    element = root
    if path == ".":
        return element
    for part in path.split("/"):
        match = re.fullmatch(r"([^\[\]]+)(?:\[(\d+)\])?", part)
        name, nth = match.group(1), int(match.group(2) or 1)
        children = [child for child in element if child.tag == name]
        if len(children) < nth:
            raise SystemExit(f"derive.py: no element {path}")
        element = children[nth - 1]
    return element


def parent_of(root, element):
    for candidate in root.iter():
        if element in list(candidate):
            return candidate
    raise SystemExit("derive.py: the root has no parent")


def list_text(length):
    """A comma-separated list of decimal ids of exactly `length` characters ("1,1,...,1" or "...,11")."""
    if length < 1:
        return ""
    if length % 2:
        return "1," * (length // 2) + "1"
    return "1," * ((length - 2) // 2) + "11"


def apply(root, operation, path, arguments, documents):
    element = find(root, path)
    if operation == "drop":
        parent_of(root, element).remove(element)
    elif operation == "insert":
        element.append(ET.fromstring(" ".join(arguments)))
    elif operation == "value":
        element.text = " ".join(arguments)
    elif operation == "text":
        element.text = list_text(int(arguments[0]))
    elif operation == "attr":
        element.set(arguments[0], list_text(int(arguments[1])))
    elif operation == "copy":
        replacement = find(ET.parse(os.path.join(documents, arguments[0])).getroot(), path)
        replacement.tail = element.tail
        parent = parent_of(root, element)
        index = list(parent).index(element)
        parent.remove(element)
        parent.insert(index, replacement)
    else:
        raise SystemExit(f"derive.py: unknown operation {operation}")


def main(list_file, documents, output):
    trees = {}
    order = []
    with open(list_file, encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            name, base, operation, path, arguments = fields[0], fields[1], fields[2], fields[3], fields[4:]
            if name not in trees:
                trees[name] = ET.parse(os.path.join(documents, base))
                order.append(name)
            apply(trees[name].getroot(), operation, path, arguments, documents)
    for name in order:
        target = os.path.join(output, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        text = ET.tostring(trees[name].getroot(), encoding="unicode")
        with open(target, "w", encoding="utf-8") as output_file:
            # Empty elements as the hand-written documents spell them ("<Replay/>"), which tests edit by text.
            output_file.write('<?xml version="1.0" encoding="UTF-8"?>\n' + text.replace(" />", "/>") + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    main(*sys.argv[1:])
