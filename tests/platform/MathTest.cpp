#include <gtest/gtest.h>
#include "platform/Math.h"
TEST(Math, Placeholder) { EXPECT_TRUE(Platform::Mathf::Approximately(1.0f, 1.0f)); }
