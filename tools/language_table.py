#!/usr/bin/env python3
"""The app's language table, read from its one home (localization/Language.h, kLanguageTable), for the
tools that are not C++: the page's file map (web/make_site.py) and the skins sheet (tools/skins-sheet.py).

Each row stands on one line there: LanguageRow{number, "NAME", "tag", {Platform::SystemLanguage::X, ...}}.
The device languages' ISO 639-1 codes come from platform/Device.cpp (kCodes), as the game reads them.

Usage: language_table.py [--root DIR]   prints the rows
"""
import argparse
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ROW = re.compile(r'LanguageRow\{\s*(\d+)\s*,\s*"([A-Z0-9_]+)"\s*,\s*"([A-Za-z-]+)"\s*,\s*\{([^}]*)\}\s*\}')
DEVICE = re.compile(r"SystemLanguage::(\w+)")
CODE = re.compile(r'\{\s*"([a-z]{2})"\s*,\s*SystemLanguage::(\w+)\s*\}')


def rows(root=ROOT):
    """[(number, name, tag, [device language names])], in the table's order."""
    text = (Path(root) / "localization" / "Language.h").read_text()
    found = [(int(n), name, tag, DEVICE.findall(devices)) for n, name, tag, devices in ROW.findall(text)]
    if not found:
        sys.exit("language_table: no rows in localization/Language.h")
    return found


def device_codes(root=ROOT):
    """{device language name: its two-letter code}."""
    text = (Path(root) / "platform" / "Device.cpp").read_text()
    return {device: code for code, device in CODE.findall(text)}


def page_files(root=ROOT):
    """{two-letter code of a device language: {"file": NAME, "tag": tag}}: what the page shows its own
    texts in before the game starts, the language the game would pick for that device."""
    codes = device_codes(root)
    table = {}
    for _, name, tag, devices in rows(root):
        for device in devices:
            if device not in codes:
                sys.exit(f"language_table: {device} has no code in platform/Device.cpp")
            table[codes[device]] = {"file": name, "tag": tag}
    return table


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", type=Path, default=ROOT)
    args = parser.parse_args()
    for number, name, tag, devices in rows(args.root):
        print(number, name, tag, " ".join(devices))
