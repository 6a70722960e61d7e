#include <gtest/gtest.h>

#include "rules/CellText.h"

namespace {

// The window's name counts every letter, I included, and the rows from 1;
// the lines' text counts both from 0.
TEST(CellText, BothFormsOfACrossing) {
    struct Case {
        int col;
        int row;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "A1", "0,0"},      {8, 9, "I10", "8,9"},  {9, 9, "J10", "9,9"},
        {18, 18, "S19", "18,18"}, {18, 0, "S1", "18,0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CellName(c.col, c.row), c.name) << c.text;
        EXPECT_EQ(CellText(c.col, c.row), c.text);
    }
}

}  // namespace
