#!/usr/bin/fontforge -script
# Makes the small Type 1 fixture fonts (.pfb with .pfm and .afm beside them).
# Made with: cd tests/pdf/fonts && fontforge -script make_pfm_fixtures.py
# (Debian package fontforge 1:20230101; the tests only read the output.)
import fontforge
import psMat

# Glyphs by Unicode value with their advance widths; the outlines are boxes.
TEXT_GLYPHS = {
    0x20: 250, 0x21: 280, 0x27: 190, 0x28: 330, 0x29: 330, 0x2D: 320, 0x2E: 260,
    0x30: 500, 0x31: 500, 0x41: 667, 0x42: 640, 0x43: 700, 0x56: 650, 0x57: 930,
    0x5C: 280, 0x5E: 470, 0x60: 300, 0x61: 540, 0x62: 560, 0x65: 530, 0x6F: 550,
    0x7E: 580, 0xA0: 250, 0xAF: 500, 0xB0: 400, 0xC4: 667, 0xDF: 600, 0xE9: 530,
    0x20AC: 610, 0x0192: 420, 0x02C6: 333, 0x2022: 350, 0x02DC: 334, 0x2019: 220,
    0x201C: 410, 0x2026: 1000,
}


def box(glyph, width):
    pen = glyph.glyphPen()
    pen.moveTo((40, 0))
    pen.lineTo((40, 600))
    pen.lineTo((max(60, width - 40), 600))
    pen.lineTo((max(60, width - 40), 0))
    pen.closePath()
    glyph.width = width


def make(name, family, weight, os2_weight, italic=0, fixed=None, kern=False, symbol=False):
    font = fontforge.font()
    font.fontname = name
    font.familyname = family
    font.fullname = name.replace("-", " ")
    font.weight = weight
    font.os2_weight = os2_weight
    font.italicangle = italic
    font.copyright = "Fixture font of the Zentrobalt tests"
    font.ascent = 800
    font.descent = 200
    if symbol:
        font.encoding = "Symbol"
        for code, width in [(0x20, 250), (0x391, 722), (0x392, 667), (0x3B1, 631), (0xB0, 400), (0x2295, 768)]:
            box(font.createChar(code), width)
    else:
        font.encoding = "win"
        for code, width in TEXT_GLYPHS.items():
            box(font.createChar(code), fixed or width)
    if kern:
        font.addLookup("kern", "gpos_pair", (), (("kern", (("latn", ("dflt",)),)),))
        font.addLookupSubtable("kern", "kern1")
        font["A"].addPosSub("kern1", "V", -80)
        font["V"].addPosSub("kern1", "A", -80)
        font["A"].addPosSub("kern1", "W", -50)
        font["o"].addPosSub("kern1", "V", 0)
    font.generate(name + ".pfb", flags=("pfm", "afm"))
    font.close()
    patch_pfm(name + ".pfm", symbol, fixed is not None)


def patch_pfm(path, symbol, fixed):
    """fontforge writes the OEM character set (255) and leaves the pitch bit
    as it comes; Windows PFMs of text fonts carry ANSI (0), and bit 0 of
    dfPitchAndFamily set for a proportional font."""
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        if not symbol:
            data[85] = 0
        data[90] = (data[90] & ~1) | (0 if fixed else 1)
        f.seek(0)
        f.write(data)


make("ZbFixture-Regular", "ZbFixture", "Regular", 400, kern=True)
make("ZbFixture-Bold", "ZbFixture", "Bold", 700)
make("ZbFixture-Italic", "ZbFixture", "Regular", 400, italic=-12)
make("ZbFixture-Light", "ZbFixture", "Light", 300)
make("ZbFixtureMono", "ZbFixtureMono", "Regular", 400, fixed=600)
make("ZbFixtureSymbol", "ZbFixtureSymbol", "Regular", 400, symbol=True)
