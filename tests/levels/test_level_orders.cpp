// The later orders of tests derived from an earlier one: presses dropped, families before
// tools, and every kind kept in the order it was given (a touch reaches things in this order,
// so a reordering within a kind would change which thing answers first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/LevelBuilders.h"

namespace {

std::string spell(const std::vector<Thing>& order) {
    std::string out;
    for (const Thing& t : order) {
        out += "TFP"[static_cast<int>(t.kind)];
        out += std::to_string(t.index) + " ";
    }
    return out;
}

struct OrderCase {
    const char* what;
    std::vector<Thing> given;
    const char* withoutPresses;
    const char* familiesFirst;
};

TEST(LevelOrders, PressesLeaveAndFamiliesComeFirstInTheirOwnOrder) {
    const OrderCase cases[] = {
        {"nothing", {}, "", ""},
        {"only presses", {press(0), press(1)}, "", ""},
        {"tools only, their order kept", {tool(3), tool(0), tool(2)}, "T3 T0 T2 ", "T3 T0 T2 "},
        {"families after tools move ahead, each kind keeping its order",
         {tool(0), family(2), tool(1), family(0), press(0), tool(4), family(1)},
         "T0 F2 T1 F0 T4 F1 ",
         "F2 F0 F1 T0 T1 T4 "},
        {"a press between two families",
         {family(0), press(1), family(1), tool(0), press(0)},
         "F0 F1 T0 ",
         "F0 F1 T0 "},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(spell(withoutPresses(c.given)), c.withoutPresses) << c.what;
        EXPECT_EQ(spell(familiesFirst(c.given)), c.familiesFirst) << c.what;
    }
}

}  // namespace
