#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_wire into corpus/fuzz_wire/. Each seed is one chunk-size byte and then
a byte stream of the camera protocol (frames as documented in docs/protocol.md)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_wire")

ANSWER, PUSH = 1, 2


def frame(msg_type, payload=b"", request_id=1, flags=0, result=0, version=1):
    return b"VTRL" + struct.pack("<HHIHHiI", version, msg_type, request_id, flags, 0, result, len(payload)) + payload


def text(s):
    return struct.pack("<I", len(s)) + s


def seeds():
    yield "login", bytes([1]) + frame(0x0001, text(b"admin") + struct.pack("<i", 0)) + frame(
        0x0001, bytes(range(32)), flags=ANSWER) + frame(0x0002, bytes(32), 2) + frame(
        0x0002, struct.pack("<II", 2000, 6000), 2, ANSWER) + frame(0x0003, request_id=3)
    identity = struct.pack("<IIii", 2000, 6000, 4711, 28) + text(b"SN-0001") + text(b"QRA-200") + text(
        b"1.2.3") + text(b"ISP 7.1")
    yield "login_identity", bytes([7]) + frame(0x0002, bytes(32), 2) + frame(0x0005, bytes(32), 2) + frame(
        0x0005, result=-3, request_id=2, flags=ANSWER) + frame(0x0005, bytes(range(32)), 3) + frame(
        0x0005, identity, 3, ANSWER)
    network = struct.pack("<i", 1) + bytes(97) + b"127.0.0.2".ljust(16, b"\0") + bytes(64) + bytes(3)
    yield "login_watch", bytes([9]) + frame(0x0006, bytes(32), 2) + frame(
        0x0006, identity + text(b"Room 101") + bytes([1, 1]) + network, 2, ANSWER) + frame(
        0x010C, struct.pack("<I", 1), 0, PUSH) + frame(0x010C, b"\x07", 0, PUSH)
    info = struct.pack("<iiiB3xiiiiiii", 0, 1, 5, 0, 1615766400, 40, 1920, 1080, 0, 0, 0)
    nal = b"\x00\x00\x00\x01\x65" + bytes(27)
    yield "live_frames", bytes([13]) + frame(0x0501, struct.pack("<i", -1)) + frame(
        0x0501, struct.pack("<Ii", 7, 0), flags=ANSWER) + frame(
        0x0506, struct.pack("<I", 7) + info + struct.pack("<I", len(nal)) + nal, 0, PUSH)
    days = [20210315, 20210316, 20210401]
    yield "record_index", bytes([64]) + frame(0x0305, struct.pack("<I", 365)) + frame(
        0x0305, struct.pack("<I", len(days)) + b"".join(struct.pack("<i", d) for d in days), flags=ANSWER) + frame(
        0x0306, struct.pack("<I", 24) + bytes([0, 1] * 12), flags=ANSWER) + frame(
        0x0307, struct.pack("<I", 60) + bytes([1] * 60), flags=ANSWER)
    etc = struct.pack("<iii", 4, 4, 0) + bytes([4, 0x11, 3, 0]) + bytes(1300)
    yield "tracking", bytes([5]) + frame(0x0701, etc) + frame(
        0x0701, struct.pack("<iii", 0, 4, 0) + bytes([0x11, 3, 1, 0]) + bytes(1300), flags=ANSWER) + frame(
        0x0702, struct.pack("<I", 2) + bytes([1, 1, 2, 3, 0xC0, 3, 0x1C, 2, 0xFF, 0, 0, 0]) + bytes(12))
    head = struct.pack("<II", 396 + 2 * 48, 0) + b"SN0001".ljust(20, b"\0") + bytes(12) + bytes(24) + bytes(
        [0, 1, 1, 4]) + b"home".ljust(32, b"\0") + bytes(196) + bytes(60) + bytes([40, 27, 0, 0]) + b"home".ljust(
        32, b"\0") + struct.pack("<I", 2)
    ap = bytes(7) + bytes([4]) + b"home".ljust(32, b"\0") + bytes(4) + bytes([31, 0, 0, 0])
    yield "wifi_reply", bytes([64]) + frame(0x0904, head + ap + ap, flags=ANSWER)
    yield "bad_magic", bytes([1]) + b"GET / HTTP/1.1\r\n\r\n"
    yield "bad_version", bytes([2]) + frame(0x0003, version=2)
    yield "oversize", bytes([64]) + b"VTRL" + struct.pack("<HHIHHiI", 1, 0x0506, 0, PUSH, 0, 0, 0x00800001)
    yield "unknown_type", bytes([3]) + frame(0x7777, b"\x01\x02\x03") + frame(0x7777, flags=ANSWER, result=-3)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
