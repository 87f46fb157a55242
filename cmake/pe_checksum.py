#!/usr/bin/env python3
"""Writes the checksum of a Windows executable into its header, which the linker of the
setup's stub leaves 0: the sum of the file's 16-bit words with end-around carry (the
checksum field itself counted as 0), plus the file's length.

  pe_checksum.py FILE
"""
import array
import struct
import sys


def checksum_offset(data):
    if data[:2] != b"MZ":
        sys.exit("pe_checksum.py: not a Windows executable (no MZ header)")
    (header,) = struct.unpack_from("<I", data, 0x3C)
    if data[header:header + 4] != b"PE\0\0":
        sys.exit("pe_checksum.py: no PE header")
    # The signature (4 bytes) and the file header (20), then the optional header, whose
    # CheckSum is at 64 in both PE32 and PE32+.
    offset = header + 4 + 20 + 64
    if offset % 2 or offset + 4 > len(data):
        sys.exit("pe_checksum.py: the header's checksum lies at no word of the file")
    return offset


def checksum(data, offset):
    words = array.array("H")
    words.frombytes(bytes(data) + b"\0" * (len(data) % 2))
    if sys.byteorder != "little":
        words.byteswap()
    total = sum(words) - words[offset // 2] - words[offset // 2 + 1]
    while total > 0xFFFF:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "r+b") as f:
        data = bytearray(f.read())
        offset = checksum_offset(data)
        struct.pack_into("<I", data, offset, checksum(data, offset))
        f.seek(offset)
        f.write(data[offset:offset + 4])


if __name__ == "__main__":
    main()
