/*
 * Checks which texts the number, cell and field parsers accept, mostly by running tables of good
 * and bad texts through them. Each failure message carries its text, since one assertion serves a
 * whole table.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "tools/common/Text.h"

namespace {

TEST(ParseNumber, WholeTextOnlyWithinItsRange) {
    struct Case {
        const char* text;
        int nMin;
        int nMax;
        Number expected;
        int value;  // when it fits
    };
    // A well-formed number that does not fit is OutOfRange, even when it is too long for 64 bits,
    // while a malformed one is Bad. The pairs at the limits, such as 2147483647 and 2147483648,
    // catch a bound that is off by one.
    const Case cases[] = {
        {"0", INT_MIN, INT_MAX, Number::Fits, 0},
        {"-7", INT_MIN, INT_MAX, Number::Fits, -7},
        {"007", INT_MIN, INT_MAX, Number::Fits, 7},
        {"2147483647", INT_MIN, INT_MAX, Number::Fits, INT_MAX},
        {"-2147483648", INT_MIN, INT_MAX, Number::Fits, INT_MIN},
        {"2147483648", INT_MIN, INT_MAX, Number::OutOfRange, 0},
        {"-2147483649", INT_MIN, INT_MAX, Number::OutOfRange, 0},
        {"99999999999999999999999", INT_MIN, INT_MAX, Number::OutOfRange, 0},
        {"19", 0, 18, Number::OutOfRange, 0},
        {"-1", 0, 18, Number::OutOfRange, 0},
        {"18", 0, 18, Number::Fits, 18},
        {"", INT_MIN, INT_MAX, Number::Bad, 0},
        {"-", INT_MIN, INT_MAX, Number::Bad, 0},
        {"+7", INT_MIN, INT_MAX, Number::Bad, 0},
        {"--7", INT_MIN, INT_MAX, Number::Bad, 0},
        {" 7", INT_MIN, INT_MAX, Number::Bad, 0},
        {"7 ", INT_MIN, INT_MAX, Number::Bad, 0},
        {"7x", INT_MIN, INT_MAX, Number::Bad, 0},
        {"0x7", INT_MIN, INT_MAX, Number::Bad, 0},
        {"7.0", INT_MIN, INT_MAX, Number::Bad, 0},
    };
    for (const Case& c : cases) {
        // No case expects 12345, so finding it afterwards shows that a failed parse left the
        // output untouched.
        int value = 12345;
        EXPECT_EQ(ParseNumber(c.text, c.nMin, c.nMax, value), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(value, c.expected == Number::Fits ? c.value : 12345) << '"' << c.text << '"';
    }
    // An unsigned number has no sign at all, not even on a zero.
    uint64_t big = 0;
    // This is 2^64 - 1, the largest value of the type; the next number up would wrap to 0 if
    // overflow went unnoticed.
    EXPECT_EQ(ParseNumber("18446744073709551615", uint64_t{0}, UINT64_MAX, big), Number::Fits);
    EXPECT_EQ(big, UINT64_MAX);
    EXPECT_EQ(ParseNumber("18446744073709551616", uint64_t{0}, UINT64_MAX, big),
              Number::OutOfRange);
    EXPECT_EQ(ParseNumber("-0", uint64_t{0}, UINT64_MAX, big), Number::Bad);
}

TEST(ParseCellText, OneOrTwoDigitsOnTheBoard) {
    for (const char* text : {"0,0", "8,8", "08,8", "18,18", "0,18"}) {
        // Starting off the board makes the range check below fail if the parser returns true
        // without writing both values.
        int col = -1;
        int row = -1;
        EXPECT_TRUE(ParseCellText(text, col, row)) << text;
        EXPECT_TRUE(col >= 0 && col <= 18 && row >= 0 && row <= 18) << text;
    }
    // "008,8" is refused for its third digit although its value is on the board, and "-0,3" for
    // its sign although it equals zero.
    for (const char* text : {"", ",", "8", "8,", ",8", "8,8,8", "19,0", "0,19", "-1,3", "-0,3",
                             "+1,3", " 8,8", "8,8 ", "8, 8", "008,8", "a,b", "8;8"}) {
        int col = -1;
        int row = -1;
        EXPECT_FALSE(ParseCellText(text, col, row)) << '"' << text << '"';
    }
}

TEST(ParseFields, EachFieldAnIntWithBlanksAround) {
    int fields[3] = {};
    // An assertion that stops the test, as the values below mean nothing after a failed parse.
    ASSERT_TRUE(ParseFields(" 3 ,\t-4, 2", 3, fields));
    EXPECT_EQ(fields[0], 3);
    EXPECT_EQ(fields[1], -4);
    EXPECT_EQ(fields[2], 2);
    // Too few fields, too many, an empty one, one past INT_MAX and one that is no number each fail
    // the whole text.
    for (const char* text : {"3,4", "3,4,5,", "3,4,5,6", "3,,5", "3,4,2147483648", "3,4,x", ""}) {
        EXPECT_FALSE(ParseFields(text, 3, fields)) << '"' << text << '"';
    }
}

}  // namespace
