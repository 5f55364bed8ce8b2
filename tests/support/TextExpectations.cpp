#include "support/TextExpectations.h"

#include <gtest/gtest.h>

namespace zb::test {

void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces)
{
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        const auto found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "\"" << piece << "\" missing after offset " << at << " in\n" << text;
        at = found + piece.size();
    }
}

}  // namespace zb::test
