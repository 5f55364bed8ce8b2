#pragma once
// libjpeg-turbo's djpeg as the outside judge of the JPEG streams we write.
#include <cstdint>
#include <utility>
#include <vector>

namespace zb::test {

// djpeg's idea of a JPEG's size; (0, 0) when djpeg refuses it.
std::pair<int, int> DjpegSize(const std::vector<uint8_t>& jpeg);

}  // namespace zb::test
