// Feeds arbitrary bytes to the skin manager as a skin definition, with a
// fixed 64 x 48 picture, so every attribute, piece and button reaches the
// checks and the shapes of the pieces.
#include "framework/CSkinManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up file: grey with a magenta diagonal.
std::string MakePicture()
{
    constexpr int kWidth = 64;
    constexpr int kHeight = 48;
    constexpr uint32_t kStride = kWidth * 3;
    std::string out = "BM";
    Put32(out, 54 + kStride * kHeight);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, kWidth);
    Put32(out, kHeight);
    out += std::string("\x01\x00\x18\x00", 4);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            out += x == y ? std::string("\xFF\x00\xFF", 3) : std::string("\x80\x80\x80", 3);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string picture = MakePicture();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    CSkinManager* manager = CSkinManager::GetInstance();
    manager->LoadSkinFromMemory("fuzz", xml, picture);
    manager->RemoveAllSkins();
    return 0;
}
