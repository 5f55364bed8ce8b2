#pragma once
// Fonts, images and printers need a Qt GUI application. Tests that draw,
// decode pictures or print call this first; the others start no Qt at all.
namespace zb::test {

void RequireGuiApplication();

}  // namespace zb::test
