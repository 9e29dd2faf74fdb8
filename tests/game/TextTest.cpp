/*
 * Checks that Text behaves as a plain value although copies may share one buffer. The first table
 * builds texts by copying, appending, writing and moving, and compares the final bytes of each, so
 * a change that leaks from one text into another shows up in the one that should have stayed the
 * same. The later tests cover comparison and the one case where sharing must be seen: an append
 * that extends the buffer in place.
 */
#include "Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct ValueCase {
    const char* name;
    // Returns the texts in the end, in order.
    std::function<std::vector<Text>()> run;
    std::vector<std::string> expected;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class TextValue : public testing::TestWithParam<ValueCase> {};

TEST_P(TextValue, keepsEachTextsOwnBytes) {
    const ValueCase& c = GetParam();
    const std::vector<Text> texts = c.run();
    // Stops the test on a different count, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(texts.size(), c.expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        EXPECT_EQ(std::string(texts[i]), c.expected[i]);
        // The size is checked on its own too, so that it must agree with the bytes the conversion
        // gave.
        EXPECT_EQ(texts[i].size(), c.expected[i].size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextValue,
    testing::Values(ValueCase{"appendToTheCopyLeavesTheOriginal",
                              [] {
                                  Text a = "kaas";
                                  Text b = a;
                                  b += "je";
                                  return std::vector{a, b};
                              },
                              {"kaas", "kaasje"}},
                    ValueCase{"appendToTheOriginalLeavesTheCopy",
                              [] {
                                  Text a = "kaas";
                                  Text b = a;
                                  a += "je";
                                  return std::vector{a, b};
                              },
                              {"kaasje", "kaas"}},
                    ValueCase{"appendToAPrefixOfALongerTextLeavesTheLongerOne",
                              [] {
                                  Text a = "kaas";
                                  Text b = a;
                                  // From here b covers only the first four bytes of what a holds.
                                  // Its 't' must not land on the 'j' of "kaasje", and the 's'
                                  // added to a afterwards must follow a's own six bytes.
                                  a += "je";
                                  b += 't';
                                  a += 's';
                                  return std::vector{a, b};
                              },
                              {"kaasjes", "kaast"}},
                    ValueCase{"plusLeavesItsOperandAndExtendsEachResultAlone",
                              [] {
                                  const Text a = "ka";
                                  const Text b = a + 'a';
                                  // c and d both continue from b at the same place. If the first
                                  // append uses the space behind b, the second must go elsewhere,
                                  // or c would turn into "kaat".
                                  const Text c = b + 's';
                                  const Text d = b + "t";
                                  return std::vector{a, b, c, d};
                              },
                              {"ka", "kaa", "kaas", "kaat"}},
                    ValueCase{"writeToACopyLeavesTheOriginal",
                              [] {
                                  Text a = "kaas";
                                  Text b = a;
                                  b.SetAt(0, 'b');
                                  return std::vector{a, b};
                              },
                              {"kaas", "baas"}},
                    ValueCase{"writeToAPrefixLeavesTheLongerText",
                              [] {
                                  Text a = "kaas";
                                  const Text b = a + "je";
                                  // Index 3 lies in the part that both texts have in common, so
                                  // the write must give a its own bytes first or b would read
                                  // "kaatje".
                                  a.SetAt(3, 't');
                                  return std::vector{a, b};
                              },
                              {"kaat", "kaasje"}},
                    ValueCase{"appendAfterTheLongerTextIsGoneDropsItsBytes",
                              [] {
                                  // The longer text ends with its block, but its "je" may still
                                  // lie in the buffer behind a. The result must be the five bytes
                                  // "kaast" with nothing of it after the 't'.
                                  Text a = "kaas";
                                  { const Text longer = a + "je"; }
                                  a += 't';
                                  return std::vector{a};
                              },
                              {"kaast"}},
                    ValueCase{"assignOverASharedTextLeavesTheOther",
                              [] {
                                  Text a = "kaas";
                                  Text b = a;
                                  b = "vis";
                                  // c first shares with b and then moves over to a's bytes, which
                                  // must leave b at "vis".
                                  Text c = b;
                                  c = a;
                                  return std::vector{a, b, c};
                              },
                              {"kaas", "vis", "kaas"}},
                    ValueCase{"selfAssignmentKeepsTheBytes",
                              [] {
                                  Text a = "kaas";
                                  Text& same = a;
                                  // An assignment that let go of the old bytes before taking the
                                  // new ones would lose them here.
                                  a = same;
                                  return std::vector{a};
                              },
                              {"kaas"}},
                    ValueCase{"moveTakesTheBytesAndLeavesAnEmptyText",
                              [] {
                                  Text a = "kaas";
                                  Text b = std::move(a);
                                  // The list copies both texts at this point, so its first entry
                                  // records the emptied a. The append after it shows that a
                                  // moved-from text can be used again.
                                  std::vector<Text> texts{a, b};
                                  a += "vis";
                                  texts.push_back(a);
                                  return texts;
                              },
                              {"", "kaas", "vis"}},
                    ValueCase{"emptyTextsShareNothing",
                              [] {
                                  Text a;
                                  Text b = a;
                                  a += 'x';
                                  return std::vector{a, b, Text(""), Text(std::string())};
                              },
                              {"x", "", "", ""}},
                    ValueCase{"everyByteValueIsKept",
                              [] {
                                  // The length is given because a view made from the bare literal
                                  // would stop at the leading NUL and be empty.
                                  Text a(std::string_view("\0\xff\r\n", 4));
                                  a += std::string_view("\0", 1);
                                  return std::vector{a, Text(3, '\0')};
                              },
                              {std::string("\0\xff\r\n\0", 5), std::string(3, '\0')}}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

struct CompareCase {
    const char* name;
    Text a;
    Text b;
    bool equal;
    bool less;
};

TEST(TextCompare, isByteByByte) {
    Text shared = "kaas";
    const Text longer = shared + "je";
    // Bytes compare as unsigned: 0xe9 is 233 and so above 'z' at 122, while as a signed char it
    // would be negative and sort below. Where one text is the beginning of the other, the length
    // decides, even if both start at the same address; "a" with a NUL behind it is therefore the
    // greater of the last pair.
    const CompareCase cases[] = {
        {"sameBytes", "kaas", "kaas", true, false},
        {"twoEmptyTexts", "", Text(), true, false},
        {"caseDiffers", "Kaas", "kaas", false, true},
        {"prefixIsLess", "kaa", "kaas", false, true},
        {"aPrefixOfASharedBufferIsNotTheLongerText", shared, longer, false, true},
        {"highBytesAreAboveLetters", "z", "\xe9", false, true},
        {"embeddedNulCounts", Text(std::string_view("a\0", 2)), "a", false, false},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a < c.b, c.less);
    }
}

TEST(TextAppend, toACopyThatEndsTheBufferExtendsItInPlace) {
    Text box = "...";
    for (int i = 0; i < 1000; ++i)
        box = Text(box) + '.';
    const Text copy = box;
    // The copy ends where the buffer's used bytes end, so byte 1004 can go right behind it. The
    // equal addresses below also need the buffer to have room left for that byte.
    const Text longer = copy + '.';
    EXPECT_EQ(longer.data(), box.data()) << "the copy appended to the shared buffer";
    EXPECT_EQ(box.size(), 1003u);
    EXPECT_EQ(longer.size(), 1004u);
    // The same start again, but the next byte is now taken, so this append has to move to a buffer
    // of its own.
    const Text other = copy + 'x';
    EXPECT_NE(other.data(), box.data()) << "the buffer's bytes past copy belong to longer";
    // Only the tails are compared: from index 1000 on there are three common dots and then the
    // byte each append added.
    EXPECT_EQ(std::string_view(longer).substr(1000), "....");
    EXPECT_EQ(std::string_view(other).substr(1000), "...x");
}

} // namespace
