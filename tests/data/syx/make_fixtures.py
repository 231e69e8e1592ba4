#!/usr/bin/env python3
"""Writes the .syx fixtures of the protocol tests, frame by frame from the message layouts.

Kept independent of the C++ codec on purpose: the tests compare the codec against these bytes.
Run from this folder; the files are checked in.
"""

MAKER = [0x00, 0x7F, 0x7F]


def septets(value, count):
    return [(value >> (7 * i)) & 0x7F for i in range(count)]


def frame(model, opcode, payload):
    body = [0xF0] + MAKER + [model, opcode] + payload
    checksum = 0
    for b in body:
        checksum ^= b
    return body + [checksum & 0x7F, 0xF7]


def preset(model, bank, patch, name_values):
    """PATCH_START, 64 PATCH_DATA of 64 values, PATCH_END. Values 2-33 are the name."""
    values = [(i * 37) & 0xFFFF for i in range(4096)]
    values[2:34] = name_values
    out = frame(model, 0x77, [bank, patch] + septets(0x1234, 2))
    for block in range(64):
        payload = septets(64, 2)
        for v in values[block * 64:(block + 1) * 64]:
            payload += septets(v, 3)
        out += frame(model, 0x78, payload)
    checksum = 0
    for v in values:
        checksum ^= v
    return out + frame(model, 0x79, septets(checksum, 3))


def name(text):
    chars = [ord(c) for c in text]
    return chars + [0x20] * (32 - len(chars))


def cabinet(model, number, seed):
    words = [((i + seed) * 2654435761) & 0xFFFFFFFF for i in range(2048)]
    out = frame(model, 0x7A, [number >> 7, number & 0x7F] + septets(2048, 2))
    for block in range(64):
        payload = septets(32, 2)
        for w in words[block * 32:(block + 1) * 32]:
            payload += septets(w, 5)
        out += frame(model, 0x7B, payload)
    checksum = 0
    for w in words:
        checksum ^= w
    return out + frame(model, 0x7C, septets(checksum, 5))


def write(file, data):
    with open(file, "wb") as f:
        f.write(bytes(data))


crunch = preset(8, 1, 5, name("Crunch Lead"))
write("preset.syx", crunch)
write("bank.syx", preset(8, 0, 0, name("Clean")) + preset(8, 0, 1, [0] * 32)
      + preset(8, 3, 127, [0x01] + [0x41] * 31))
write("cab.syx", cabinet(8, 200, 1))
write("bundle.syx", frame(8, 0x46, [0x05, 0x00]) + crunch + cabinet(8, 200, 1) + cabinet(8, 201, 2))
write("truncated.syx", crunch[:-5])
# A message of another model between the data messages of an XJ5 preset.
write("mixed.syx", crunch[:12 + 202] + frame(6, 0x78, septets(64, 2) + [0] * 192) + crunch[12 + 202:])
