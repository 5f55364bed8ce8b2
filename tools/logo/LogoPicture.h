#pragma once
// The report logo: a 480 x 131 picture of two bent measuring tubes beside
// flow lines, drawn with shapes only (no fonts, so every machine draws the
// same pixels), and its baseline JPEG form.
#include <QImage>

#include <cstdint>
#include <vector>

namespace zb {

inline constexpr int kLogoWidth = 480;
inline constexpr int kLogoHeight = 131;
inline constexpr int kLogoQuality = 90;

QImage DrawLogo();

// The picture as baseline JPEG bytes; empty when it cannot be encoded.
std::vector<std::uint8_t> EncodeLogo(const QImage& image);

}  // namespace zb
