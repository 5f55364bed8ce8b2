#pragma once
// An installed Type 1 font, found by its PostScript name through fontconfig.
// Its metrics come from a PFM file beside the font file, converted to AFM
// text, or else from the AFM file beside it.
#include "pdf/CPdfAfmFont.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>

// PostScript font name -> metrics file (.pfm or .afm), built once per process.
const std::map<std::string, std::string>& Type1FontFiles();

class CPdfType1Font : public CPdfAfmFont {
public:
    CPdfType1Font() = default;
    ~CPdfType1Font() override = default;

    bool Load(const std::string& typeface);

    static bool FindFontFiles(const std::string& fontName, std::string& metricsPath);
    // The PostScript name stored in a PFM file; empty when it cannot be read.
    static std::string ReadPfmFontName(const std::string& pfmPath);
    // Converts the PFM file to AFM text in a private temporary folder (removed
    // again on every path) and parses that text.
    bool ConvertPfmToAfm(const std::string& pfmPath);

    // The conversion itself: false for a PFM whose header fails the checks or
    // whose tables and names do not lie inside the data.
    static bool MakeAfmText(std::span<const std::uint8_t> pfm, std::string& afm);
    static std::string ReadPfmFontName(std::span<const std::uint8_t> pfm);
};
