#!/usr/bin/python3
# Makes the small TrueType fixture fonts with fontTools' FontBuilder.
# Made with: cd tests/pdf/fonts && /usr/bin/python3 make_ttf_fixtures.py
# (Debian package python3-fonttools 4.38; the tests only read the output.)
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

UNITS_PER_EM = 2048


def box_glyph(width):
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    pen.lineTo((50, 1400))
    pen.lineTo((max(100, width - 50), 1400))
    pen.lineTo((max(100, width - 50), 0))
    pen.closePath()
    return pen.glyph()


def subtable(fmt, platform, encoding, mapping):
    table = CmapSubtable.newSubtable(fmt)
    table.platformID, table.platEncID, table.language = platform, encoding, 0
    table.cmap = mapping
    return table


def build(path, family, glyphs, cmaps, caret=(1, 0), os2_version=1, post=True, mac_style=0):
    """glyphs: (name, advance) in glyph order; trailing glyphs of equal
    advance make the hmtx table hold fewer records than there are glyphs."""
    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    names = [name for name, _ in glyphs]
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({})
    fb.setupGlyf({name: box_glyph(width) for name, width in glyphs})
    fb.setupHorizontalMetrics({name: (width, 50) for name, width in glyphs})
    fb.setupHorizontalHeader(ascent=1854, descent=-434, caretSlopeRise=caret[0], caretSlopeRun=caret[1])
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "fullName": family,
                     "psName": family})
    fb.setupOS2(version=os2_version, sTypoAscender=1491, sTypoDescender=-431, xAvgCharWidth=904,
                usWinAscent=1854, usWinDescent=434)
    if post:
        fb.setupPost()
    fb.setupMaxp()
    fb.font["cmap"].tables = cmaps
    fb.font["head"].macStyle = mac_style
    fb.save(path)


# Text font: no post table, OS/2 version 1, caret slope of an italic, four
# trailing glyphs of one advance (hmtx holds fewer records than glyphs).
text_glyphs = [(".notdef", 1536), ("space", 569), ("A", 1366), ("B", 1366), ("a", 1139),
               ("Euro", 1139), ("degree", 819), ("adieresis", 1139), ("x1", 1000), ("x2", 1000),
               ("x3", 1000), ("x4", 1000)]
unicode_map = {0x20: "space", 0x41: "A", 0x42: "B", 0x61: "a", 0x20AC: "Euro", 0xB0: "degree",
               0xE4: "adieresis", 0x2302: "x1"}
mac_map = {0x20: "space", 0x41: "A", 0x61: "a", 0x8A: "adieresis", 0x43: "x2"}
build("ZbTtfNoPost.ttf", "ZbTtfNoPost", text_glyphs,
      [subtable(0, 1, 0, mac_map), subtable(4, 3, 1, unicode_map)], caret=(2048, 427), post=False)

# Symbol font: a (3,0) cmap whose codes lie at U+F020..U+F0FF.
symbol_glyphs = [(".notdef", 1536), ("space", 512), ("alpha", 1300), ("beta", 1200), ("bullet", 900)]
symbol_map = {0xF020: "space", 0xF061: "alpha", 0xF062: "beta", 0xF0B7: "bullet"}
build("ZbTtfSymbol.ttf", "ZbTtfSymbol", symbol_glyphs, [subtable(4, 3, 0, symbol_map)], os2_version=3,
      mac_style=3)
