#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, tests/fuzz/corpus/<target>/.

Most targets read their input through libFuzzer's FuzzedDataProvider, which
takes strings from the front of the input and numbers from its end; Input
lays a seed out the same way, so each seed below reads as the realistic
case it is named for. Inputs that found a fault stay beside them as
regression cases ("regression-*"): made here where they read plainly, else
kept as the fuzzer wrote them.
Run it again after changing what a target reads: python3 tests/fuzz/seeds.py
"""
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

HKCR, HKCU, HKLM, HKU, HKPD, HKCC, HKDD = range(0x80000000, 0x80000007)
REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ = 0, 1, 2, 3, 4, 7


class Input:
    """An input as FuzzedDataProvider reads it back, in the order it reads."""

    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order the provider takes them from the end

    def text(self, value):
        data = value.encode("utf-8") if isinstance(value, str) else bytes(value)
        self.front += data.replace(b"\\", b"\\\\") + b"\\\n"
        return self

    def rest(self, value):
        self.front += value.encode("utf-8") if isinstance(value, str) else bytes(value)
        return self

    def number(self, value, low=0, high=255, bits=8):
        span, shift, taken = high - low, 0, []
        while shift < bits and (span >> shift) > 0:
            taken.append(((value - low) >> shift) & 0xFF)
            shift += 8
        self.back += bytes(reversed(taken))  # the most significant byte is taken first
        return self

    def flag(self, value):
        return self.number(1 if value else 0)

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


def utf16(text, terminator=True):
    return (text + ("\0" if terminator else "")).encode("utf-16-le")


def check_valid(name, value_type, data, windows=None, drives=(), entries=()):
    """A value and the file system: drives (letter, type), entries (kind, path)
    with kind 0 a file, 1 a folder, 2 unreadable; every path given whole."""
    seed = Input().text(name).flag(True).number([REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY,
                                                 REG_DWORD, REG_MULTI_SZ].index(value_type), 0, 5)
    seed.text(data)
    seed.flag(windows is not None)
    if windows is not None:
        seed.flag(True).text(windows)
    seed.number(len(drives), 0, 3)
    for letter, kind in drives:
        seed.number(ord(letter), ord("A"), ord("Z")).number(kind, 0, 5)
    seed.number(len(entries), 0, 8)
    for kind, path in entries:
        seed.flag(True).text(path).number(kind, 0, 2)
    return seed.bytes()


def undo_file(values):
    """values: (root, key path, name, type, data bytes)."""
    roots = [HKCR, HKCU, HKLM, HKU, HKPD, HKCC, HKDD]
    types = [REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ]
    seed = Input().number(len(values), 1, 5, 32)
    for index, (root, path, name, kind, data) in enumerate(values):
        if index:
            seed.flag(False)
        seed.flag(True).number(roots.index(root), 0, 6).text(path).text(name)
        if kind in types:
            seed.flag(True).number(types.index(kind), 0, 5)
        else:
            seed.flag(False).number(kind, 0, 0xFFFFFFFF, 32)
        seed.text(data)
    return seed.bytes()


def stored_settings(values, access=0, descriptions=()):
    """values: name -> (type, data) among LocState, chkSkipCDLan, Locations, LocDesc."""
    types = [REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ]
    seed = Input()
    for name in ("LocState", "chkSkipCDLan", "Locations", "LocDesc"):
        seed.flag(name in values)
        if name in values:
            kind, data = values[name]
            seed.number(types.index(kind), 0, 5).text(data)
    seed.number(access, 0, 2)
    for text in list(descriptions) + [""] * (8 - len(descriptions)):
        seed.text(text)
    return seed.bytes()


def backup_list(files, separator=".", unit="MB", followed=None):
    """files: (name, size, modified, is_folder)."""
    seed = Input().text(separator).text(unit).number(len(files), 0, 6, 32)
    for name, size, modified, folder in files:
        seed.text(name).flag(False).number(size, 0, 2**64 - 1, 64)
        seed.number(modified, -2**63, 2**63 - 1, 64).number(0 if folder else 1, 0, 7, 32)
    for value, low, high in ((13, 1, 31), (12, 1, 12), (2026, 1601, 30827), (0, 0, 23),
                             (20, 0, 59), (5, 0, 59)):
        seed.number(value, low, high, 32)
    seed.flag(followed is not None)
    if followed is not None:
        seed.flag(False).text(followed)
    return seed.text("Windows Registry Backup 13-12-2026").bytes()


def language_texts(stored, content):
    return Input().number(1, 0, 3, 32).text(stored).rest(content).bytes()


def utf16_units(units):
    """A text handed over as UTF-16 units of any value."""
    return Input().number(0, 0, 3, 32).rest(b"".join(struct.pack("<H", unit) for unit in units)).bytes()


SEEDS = {
    "check_valid_fuzzer": {
        "program-with-switch": check_valid("UninstallString", REG_SZ,
                                           '"C:\\Program Files\\Vendor\\app.exe" /s',
                                           entries=[(0, "C:\\Program Files\\Vendor\\app.exe")]),
        "rundll32-command": check_valid("", REG_EXPAND_SZ,
                                        "Rundll32 C:\\WINDOWS\\system32\\shell32.dll,Control_RunDLL",
                                        entries=[(0, "C:\\WINDOWS\\system32\\shell32.dll")]),
        "missing-file-second-drive": check_valid("Open", REG_SZ,
                                                 "C:\\Vendor\\missing.exe D:\\Data\\b.dat",
                                                 drives=[("D", 2)], entries=[(0, "D:\\Data\\b.dat")]),
        "search-path-list": check_valid("Path", REG_EXPAND_SZ,
                                        "C:\\Gone;%SystemRoot%\\system32;D:\\Tools\\bin",
                                        drives=[("D", 3)], entries=[(2, "D:\\Tools")]),
        "icon-index-in-system-folder": check_valid("DefaultIcon", REG_SZ,
                                                   "%SYSTEMROOT%\\system32\\imageres.dll,-5",
                                                   windows="C:\\WINDOWS",
                                                   entries=[(0, "C:\\WINDOWS\\system32\\imageres.dll")]),
        "dword": check_valid("Count", REG_DWORD, b"\x2a\x00\x00\x80"),
        "multi-string": check_valid(" Spaced name ", REG_MULTI_SZ,
                                    "E:\\Data\\file.txt\0F:\\Other\0",
                                    drives=[("E", 4)]),
        # Found by fuzzing: an unreadable place given by a text that is no path.
        "regression-unreadable-text-that-is-no-path": check_valid("Cmd", REG_SZ, "C:\\Tools\\run.exe",
                                                                  entries=[(2, "C:\\a|b")]),
    },
    "exclusion_file_fuzzer": {
        "two-rules": "HKEY_CURRENT_USER\\Software\\Vendor;;Yes;;True\r\n"
                     "Software\\Classes;;No;;False\r\n",
        "fields-shifted-by-separator": "x;;y;;No;;True\r\na;b;;No;;1\r\n",
        "short-lines-and-lf": "only text\n;;Yes\r\n\r\nlast;;No;;0",
        "other-language-column": "Software\\Ünïcode;;Sí;;TRUE\r\n",
        "empty": "",
        # Found by fuzzing: fields that end in ";" at the end of their line.
        "regression-text-ending-in-semicolon": "%;",
        "regression-column-ending-in-semicolon": "a;;b;\r\n",
    },
    "language_texts_fuzzer": {
        "english": language_texts("English",
                                  "; texts\r\n[English]\r\nHIVECARE_REGCLEANER_1=Hivecare\r\n"
                                  "HIVECARE_REGCLEANER_STRING_91=Scan complete.\\nReview them.\r\n"),
        "spanish-chosen": language_texts("Español",
                                         "\ufeff[English]\nA=Yes\n[Español]\nA=Sí, ¿seguro?\n"
                                         "B=" + "Ñandú " * 50 + "\n"),
        "long-cjk-text": language_texts("日本語", "[日本語]\nLONG=" + "漢字テキスト😀" * 30 + "\n"),
        "unknown-stored-choice": language_texts("Klingon", "[English]\nX = spaced = value \n"
                                                "=no id\nno equals\n[ English ]\nX=again\n"),
        # Found by fuzzing: an unpaired surrogate before a pair, cut.
        "regression-unpaired-surrogate-before-pair": utf16_units([0xD800, 0xD801, 0xDC00] +
                                                                 [0x61] * 300),
    },
    "undo_file_fuzzer": {
        "string-and-dword": undo_file([
            (HKCU, "Software\\Vendor\\App", "Path", REG_SZ, utf16("C:\\Program Files\\Vendor\\app.exe")),
            (HKCU, "Software\\Vendor\\App", "Count", REG_DWORD, struct.pack("<I", 7)),
        ]),
        "default-value-expand-string": undo_file([
            (HKLM, "SOFTWARE\\Classes\\CLSID\\{0000}\\InprocServer32", "", REG_EXPAND_SZ,
             utf16("%SystemRoot%\\system32\\gone.dll")),
        ]),
        "multi-string-and-binary": undo_file([
            (HKU, "S-1-5-21-1\\Software\\Run", "Tool", REG_MULTI_SZ, utf16("a\0b\0")),
            (HKLM, "SOFTWARE\\Vendor", "Blob", REG_BINARY, bytes(range(60))),
        ]),
        "string-without-terminator": undo_file([
            (HKCU, "Software\\Vendor", "Cut", REG_SZ, utf16("no end", terminator=False)),
        ]),
        "odd-type-number": undo_file([
            (HKCC, "System\\Odd", "quote\"and\\slash", 0x12345, b"\x00\xff"),
        ]),
    },
    "stored_settings_fuzzer": {
        "saved-by-tidemark": stored_settings({"LocState": (REG_SZ, "1;1;0;1;1;0;1;1"),
                                              "chkSkipCDLan": (REG_SZ, "1")},
                                             descriptions=["User settings;", "All users;"]),
        "short-and-blank-pieces": stored_settings({"LocState": (REG_SZ, " 0 ;;x;1"),
                                                   "chkSkipCDLan": (REG_SZ, " 1  ")}),
        "wrong-types": stored_settings({"LocState": (REG_DWORD, "\x00\x00\x00\x00"),
                                        "chkSkipCDLan": (REG_BINARY, "1")}),
        "unreadable-key": stored_settings({"LocState": (REG_SZ, "0;0;0;0;0;0;0;0")}, access=2),
        "read-only-key": stored_settings({"chkSkipCDLan": (REG_SZ, "0\x001")}, access=1),
    },
    "backup_list_fuzzer": {
        "backups-and-undo-files": backup_list([
            ("Windows Registry Backup 12-12-2026.reg", 38_123_456, 1_797_000_000, False),
            ("Windows Registry Backup 12-12-2026 (2).REG", 1_048_576, 1_797_100_000, False),
            ("Repair undo 13-12-2026 00-20-05.reg", 5_242, 1_797_200_000, False),
            ("notes.txt", 10, 0, False),
            ("old.reg", 0, 0, True),
        ], followed="Windows Registry Backup 12-12-2026"),
        "comma-separator": backup_list([("a.reg", 1_572_864, 0, False), (".reg", 1, 0, False)],
                                       separator=",", unit="Mo"),
        "huge-size": backup_list([("big.reg", 2**64 - 1, -1, False)], unit="MB"),
    },
}


def main():
    for target, seeds in SEEDS.items():
        folder = CORPUS / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, seed in seeds.items():
            data = seed.encode("utf-8") if isinstance(seed, str) else seed
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
