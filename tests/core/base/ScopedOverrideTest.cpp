#include "core/base/ScopedOverride.h"

#include <gtest/gtest.h>
#include <string>

namespace tavo {
namespace {

// Tests nest their stand-ins (a fixture's recorder, then one test's own):
// each must give back exactly what stood before it.
TEST(ScopedOverrideTest, NestedOverridesGiveBackWhatStoodBefore)
{
    std::string place = "program's own";
    {
        ScopedOverride<std::string> outer(place, "fixture's");
        EXPECT_EQ(place, "fixture's");
        {
            ScopedOverride<std::string> inner(place, "test's");
            EXPECT_EQ(place, "test's");
        }
        EXPECT_EQ(place, "fixture's");
    }
    EXPECT_EQ(place, "program's own");
}

} // namespace
} // namespace tavo
