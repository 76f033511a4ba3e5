#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/Log.h"
#include "support/FieldHarness.h"

namespace field_testing {

// A test on the real endless field, started and with its first waiting sphere grown.
class FieldFixture : public ::testing::Test {
  protected:
    void SetUp() override { field = std::make_unique<FieldHarness>(Def()); }
    void TearDown() override { field.reset(); }
    virtual FieldHarnessDef Def() const { return {}; }

    std::unique_ptr<FieldHarness> field;
    eng::LogCapture log;
};

}  // namespace field_testing
