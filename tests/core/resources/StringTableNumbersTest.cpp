// The string table: one text per number. Numbers are given by hand in
// ResourceIds.h, and a table built from two lists that both took a number
// would keep only one of the texts without a word.
#include "resources/ResourceIds.h"
#include "resources/StringResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

TEST(StringTable, NoNumberHasTwoTexts)
{
    std::map<unsigned, int> seen;
    for (unsigned number : StringResourceNumbers())
        ++seen[number];
    for (const auto& [number, count] : seen)
        EXPECT_EQ(count, 1) << "string " << number << " is in the table " << count << " times";
}

TEST(StringTable, FindsTheTextOfANumberAndNothingForAnUnknownOne)
{
    ASSERT_NE(FindResourceString(IDS_PRODUCT_NAME), nullptr);
    EXPECT_STREQ(FindResourceString(IDS_PRODUCT_NAME), "Tarvolin");
    const std::vector<unsigned> numbers = StringResourceNumbers();
    unsigned unknown = 1;
    while (std::find(numbers.begin(), numbers.end(), unknown) != numbers.end())
        ++unknown;
    EXPECT_EQ(FindResourceString(unknown), nullptr);
}
