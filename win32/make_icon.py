#!/usr/bin/env python3
"""Writes qor.ico from the window's PNG icons, one PNG image per size.

Run from the repository's root after ui/icons/render.sh:
    python3 win32/make_icon.py ui/icons win32/qor.ico
"""
import struct
import sys
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128, 256)


def main(icon_folder: str, output: str) -> None:
    images = [Path(icon_folder, f"qor-{size}.png").read_bytes() for size in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = b""
    for size, image in zip(SIZES, images):
        side = 0 if size == 256 else size  # 0 stands for 256
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    Path(output).write_bytes(header + directory + b"".join(images))


if __name__ == "__main__":
    main(*sys.argv[1:3])
