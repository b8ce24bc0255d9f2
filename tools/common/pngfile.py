"""The PNG encoder the content tools share: 8-bit RGB or RGBA, no interlace, every row unfiltered."""

import struct
import zlib

RGB = 2
RGBA = 6


def encode_png(width, height, rows, colour_type=RGBA):
    """rows: top to bottom, each bytes-like with 3 (RGB) or 4 (RGBA) bytes a pixel."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_png(path, width, height, rows, colour_type=RGBA):
    with open(path, "wb") as f:
        f.write(encode_png(width, height, rows, colour_type))
