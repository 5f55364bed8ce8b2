#pragma once
// A small skin made by the tests: a 64 x 48 picture with a distinct colour per
// piece and button state, and its definition.
//
// Pieces (top-down picture coordinates): TOPLEFT (0,0) 8x20 red with a magenta
// corner pixel; TOP (8,0) 10x20, left half kTopLeftHalf, right half
// kTopRightHalf; TOPRIGHT (18,0) 8x20; LEFT (26,0) 4x10; RIGHT (30,0) 4x10;
// BOTTOMLEFT (34,0) 8x4; BOTTOM (42,0) 10x4; BOTTOMRIGHT (52,0) 8x4. So
// T = 20, B = 4, L = R = 4.
// Buttons, all from the right edge: CLOSE 12x12 at offset 4,4 (normal,
// hover, pressed, inactive pictures); MAX and RESTORE 8x8 at 20,6; MIN at
// 32,6; ROLLUP at 44,6; PIN1/PIN2 at 56,6. ICON 12x12 from the left at 4,4
// without picture.
#include <QImage>

#include <string>

namespace zb::test {

inline const QRgb kMagenta = qRgb(255, 0, 255);
inline const QRgb kTopLeftColor = qRgb(255, 0, 0);
inline const QRgb kTopLeftHalf = qRgb(0, 0, 200);
inline const QRgb kTopRightHalf = qRgb(0, 0, 100);
inline const QRgb kTopRightColor = qRgb(200, 200, 0);
inline const QRgb kLeftColor = qRgb(0, 150, 0);
inline const QRgb kRightColor = qRgb(0, 120, 0);
inline const QRgb kBottomLeftColor = qRgb(100, 100, 100);
inline const QRgb kBottomColor = qRgb(150, 150, 150);
inline const QRgb kBottomRightColor = qRgb(50, 50, 50);
inline const QRgb kCloseNormal = qRgb(255, 128, 0);
inline const QRgb kCloseHover = qRgb(255, 255, 255);
inline const QRgb kClosePressed = qRgb(128, 0, 128);
inline const QRgb kCloseInactive = qRgb(90, 90, 0);
inline const QRgb kMaxColor = qRgb(10, 20, 30);
inline const QRgb kRestoreColor = qRgb(30, 20, 10);
inline const QRgb kMinColor = qRgb(40, 40, 200);
inline const QRgb kRollupColor = qRgb(220, 0, 110);
inline const QRgb kPin1Color = qRgb(0, 220, 220);
inline const QRgb kPin2Color = qRgb(220, 220, 220);

QImage SkinPicture();

// The definition; `extraAttributes` go on the skindefinition element and
// `topPiece` replaces the TOP piece's element when given.
std::string SkinXml(const std::string& extraAttributes = "captionbold=\"true\"", const std::string& topPiece = {});

}  // namespace zb::test
