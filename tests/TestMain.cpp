// The test program's entry. Every test runs in an engine context of its own, opened before its
// fixture is made and closed once the fixture is gone, so nothing a test sets (store, log,
// network, date, seed, time scale, resource folder, layers) reaches the next one.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/EngineContext.h"

namespace {

class ContextPerTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { context_ = std::make_unique<sluice::EngineContext>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { context_.reset(); }

    std::unique_ptr<sluice::EngineContext> context_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ContextPerTest);
    return RUN_ALL_TESTS();
}
