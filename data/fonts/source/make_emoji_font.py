#!/usr/bin/env python3
"""Cuts the emoji the interface shows out of Symbola into data/fonts/VelbrookEmoji.ttf.

DejaVu Sans, the interface's font, has no glyphs for most emoji; the game's clan notices end with
some and players type them in chats. Symbola (Debian's fonts-symbola, "free for any use") draws
them as outlines, which the interface rasterises like any text. Only the chosen code points are
kept, so the committed file stays small and neither CI nor players need the package.

Needs the Debian packages fonts-symbola and python3-fonttools:
    data/fonts/source/make_emoji_font.py [SOURCE.ttf]
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "VelbrookEmoji.ttf")

# Keep in step with kEmojiRanges in engine/render/Font.cpp.
RANGES = [
    (0x2728, 0x2728),    # sparkles
    (0x2764, 0x2764),    # heart
    (0x2B50, 0x2B50),    # star
    (0x1F389, 0x1F389),  # party popper (the clan's creation notice)
    (0x1F3C0, 0x1F3C0),  # basketball
    (0x1F3C6, 0x1F3C6),  # trophy
    (0x1F44A, 0x1F451),  # hand gestures (the leave notice's wave) and the crown
    (0x1F4AA, 0x1F4AA),  # flexed biceps (the join notice)
    (0x1F525, 0x1F525),  # fire
    (0x1F600, 0x1F64F),  # smileys
    (0x1F9B6, 0x1F9B6),  # foot (the kick notice), where the source has it
]


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    font = TTFont(source)
    cmap = font.getBestCmap()
    wanted = [cp for first, last in RANGES for cp in range(first, last + 1)]
    missing = [cp for cp in wanted if cp not in cmap]
    options = subset.Options()
    options.layout_features = []  # no shaping here: one glyph a code point
    options.hinting = False  # rasterised at small sizes by stb_truetype, which ignores hints
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # with the copyright and licence
    options.name_languages = [0x409]
    options.notdef_outline = False
    options.glyph_names = False
    options.drop_tables += ["FFTM", "GDEF", "GPOS", "GSUB", "DSIG", "kern"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[cp for cp in wanted if cp in cmap])
    subsetter.subset(font)
    font["name"].setName("Velbrook Emoji", 1, 3, 1, 0x409)
    font["name"].setName("Velbrook Emoji", 4, 3, 1, 0x409)
    font["name"].setName("VelbrookEmoji", 6, 3, 1, 0x409)
    font.save(OUT)
    kept = len(wanted) - len(missing)
    print(f"{os.path.normpath(OUT)}: {kept} emoji, {os.path.getsize(OUT)} bytes"
          + (f"; not in the source: {' '.join(f'U+{cp:04X}' for cp in missing)}" if missing else ""))


if __name__ == "__main__":
    main()
