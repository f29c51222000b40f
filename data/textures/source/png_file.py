"""Writes an RGBA picture as a PNG with nothing but the standard library."""
import struct
import zlib


def write_png(path, pixels):
    """`pixels`: rows from the top, each a flat list of R, G, B, A bytes."""
    height, width = len(pixels), len(pixels[0]) // 4
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
