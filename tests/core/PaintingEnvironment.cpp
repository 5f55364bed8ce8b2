// The graph results of the core object in this process are painted with Qt:
// the core's offscreen application lives for the length of the tests.
#include "core/server/PaintingApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PaintingEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<zb::ScopedPaintingApplication>(); }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<zb::ScopedPaintingApplication> m_application;
};

[[maybe_unused]] const auto* const g_paintingEnvironment = ::testing::AddGlobalTestEnvironment(new PaintingEnvironment);

}  // namespace
