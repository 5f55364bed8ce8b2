/*
 * Builds the test skin in memory. SkinPicture draws a 64 x 48 picture with a flat colour for each
 * piece and button state. SkinXml writes the definition, whose activex and activey coordinates
 * point into that picture. The tests turn the picture into a bitmap file and hand it, with the
 * XML, to the skin manager. The XML mixes the casing of names and adds stray and partial elements,
 * so loading it also tests how the reader matches names.
 */
#include "framework/SkinFixture.h"

#include <QPainter>

namespace zb::test {

QImage SkinPicture()
{
    // Pixels that are not painted keep the colour (1,2,3), which no piece or button uses, so a
    // pixel check that lands outside every piece fails.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QPainter painter(&image);
    // Wraps each QRgb constant in a QColor, so each line below names only a rectangle and its
    // colour.
    auto fill = [&](int x, int y, int w, int h, QRgb color) { painter.fillRect(x, y, w, h, QColor(color)); };
    fill(0, 0, 8, 20, kTopLeftColor);
    // TOP is drawn as two 5-pixel halves, so the tiling tests can tell which end of the 10-pixel
    // piece lands at a given x.
    fill(8, 0, 5, 20, kTopLeftHalf);
    fill(13, 0, 5, 20, kTopRightHalf);
    fill(18, 0, 8, 20, kTopRightColor);
    // The side and bottom pieces share the top strip, and each x here matches the activex of the
    // same element in SkinXml.
    fill(26, 0, 4, 10, kLeftColor);
    fill(30, 0, 4, 10, kRightColor);
    fill(34, 0, 8, 4, kBottomLeftColor);
    fill(42, 0, 10, 4, kBottomColor);
    fill(52, 0, 8, 4, kBottomRightColor);
    // The CLOSE states sit side by side from y 20: normal, hover, pressed and inactive at x 0, 12,
    // 24 and 36, which are the activex, hooverx, pressedx and inactivex of the CLOSE element.
    fill(0, 20, 12, 12, kCloseNormal);
    fill(12, 20, 12, 12, kCloseHover);
    fill(24, 20, 12, 12, kClosePressed);
    fill(36, 20, 12, 12, kCloseInactive);
    fill(48, 20, 8, 8, kMaxColor);
    fill(56, 20, 8, 8, kRestoreColor);
    fill(0, 32, 8, 8, kMinColor);
    fill(8, 32, 8, 8, kRollupColor);
    fill(16, 32, 8, 8, kPin1Color);
    fill(24, 32, 8, 8, kPin2Color);
    // The painter is ended before the direct pixel write below, so no later painting covers the
    // magenta corner.
    painter.end();
    image.setPixel(0, 0, kMagenta);  // the window's very corner is cut out
    return image;
}

std::string SkinXml(const std::string& extraAttributes, const std::string& topPiece)
{
    // An empty topPiece selects the default TOP element, written in lower case. Callers pass their
    // own element, or an XML comment to leave TOP out entirely.
    const std::string top = topPiece.empty()
        ? R"(<borderelement name="top" width="10" height="20" activex="8" activey="0" inactivex="8" inactivey="0"/>)"
        : topPiece;
    // The concatenation puts extraAttributes inside the open skindefinition tag, so they must be
    // valid attribute text. The element list also holds Topleft2 with oversized values, buttons
    // whose x is -1, and a HELP button with only a size and offset.
    return R"(<?xml version="1.0"?>
<skindefinition bmpfile="skin.bmp" activecaption="#FFFF00" shadecaption="000000" inactivecaption="808080"
    captionoffsetx="20" captionoffsety="4" captionfontsizepx="12" captionfont="Liberation Sans" )" +
        extraAttributes + R"(>
  <borderelement name="TOPLEFT" width="8" height="20" activex="0" activey="0" inactivex="0" inactivey="0"/>
  )" + top +
        R"(
  <borderelement name="TopRight" width="8" height="20" activex="18" activey="0" inactivex="18" inactivey="0"/>
  <borderelement name="LEFT" width="4" height="10" activex="26" activey="0" inactivex="26" inactivey="0"/>
  <borderelement name="RIGHT" width="4" height="10" activex="30" activey="0" inactivex="30" inactivey="0"/>
  <borderelement name="BOTTOMLEFT" width="8" height="4" activex="34" activey="0" inactivex="34" inactivey="0"/>
  <borderelement name="BOTTOM" width="10" height="4" activex="42" activey="0" inactivex="42" inactivey="0"/>
  <borderelement name="BOTTOMRIGHT" width="8" height="4" activex="52" activey="0" inactivex="52" inactivey="0"/>
  <borderelement name="Topleft2" width="99" height="99"/>
  <button name="CLOSE" align="right" offsetx="4" offsety="4" width="12" height="12" activex="0" activey="20"
      inactivex="36" inactivey="20" hooverx="12" hoovery="20" pressedx="24" pressedy="20"/>
  <button name="MAX" offsetx="20" offsety="6" width="8" height="8" activex="48" activey="20"
      inactivex="48" inactivey="20" hooverx="-1" pressedx="-1"/>
  <button name="RESTORE" offsetx="20" offsety="6" width="8" height="8" activex="56" activey="20"
      inactivex="56" inactivey="20" hooverx="-1" pressedx="-1"/>
  <button name="MIN" offsetx="32" offsety="6" width="8" height="8" activex="0" activey="32"
      inactivex="0" inactivey="32" hooverx="-1" pressedx="-1"/>
  <button name="rollup" offsetx="44" offsety="6" width="8" height="8" activex="8" activey="32"
      inactivex="8" inactivey="32" hooverx="-1" pressedx="-1"/>
  <button name="PIN1" offsetx="56" offsety="6" width="8" height="8" activex="16" activey="32"
      inactivex="16" inactivey="32" hooverx="-1" pressedx="-1"/>
  <button name="PIN2" offsetx="56" offsety="6" width="8" height="8" activex="24" activey="32"
      inactivex="24" inactivey="32" hooverx="-1" pressedx="-1"/>
  <button name="ICON" align="LEFT" offsetx="4" offsety="4" width="12" height="12" activex="-1" inactivex="-1"
      hooverx="-1" pressedx="-1"/>
  <button name="HELP" offsetx="1" width="5" height="5"/>
</skindefinition>
)";
}

}  // namespace zb::test
