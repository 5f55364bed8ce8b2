"""The byte form of the Variants in call and reply frames, for the scripts
that write seed corpora."""
import struct

VT_EMPTY, VT_I2, VT_I4, VT_R8, VT_BSTR, VT_BOOL, VT_INT = 0, 2, 3, 5, 8, 11, 22
VT_BYTES = 0x2011  # VT_ARRAY | VT_UI1


def variant(kind, value=None):
    head = struct.pack("<H", kind)
    if kind == VT_EMPTY:
        return head
    if kind in (VT_I2, VT_BOOL):
        return head + struct.pack("<h", value)
    if kind in (VT_I4, VT_INT):
        return head + struct.pack("<i", value)
    if kind == VT_R8:
        return head + struct.pack("<d", value)
    if kind == VT_BYTES:
        return head + b"\x01" + struct.pack("<I", len(value)) + value
    text = value.encode("utf-8")
    return head + struct.pack("<I", len(text)) + text
