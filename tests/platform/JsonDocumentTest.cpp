// The JSON parser: what each kind of text reads as, and what it refuses, with the byte it stopped at.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "platform/JsonDocument.h"

namespace PlatformTest {
namespace {

using Platform::JsonDocument;
using Platform::JsonValue;

// A value as a short text: null, true, 5 (an integer), 1.5d (a double), "raw bytes", [a,b], {k:v}.
std::string Describe(const JsonValue& v) {
    // Keeps the kinds apart in the text, so a test fails when a number has the right value but the
    // wrong kind: 2 and 2.0 come out as 2 and 2d.
    switch (v.kind()) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Bool: return v.AsBool() ? "true" : "false";
        case JsonValue::Kind::Integer: return std::to_string(v.AsInteger());
        case JsonValue::Kind::Double: {
            char text[40];
            // 17 significant digits tell any two doubles apart, and the longest such text, about
            // 24 characters, fits the buffer.
            std::snprintf(text, sizeof text, "%.17gd", v.AsNumber());
            return text;
        }
        // The bytes go in as they are, without escaping, so expected texts hold the decoded
        // characters and may contain a NUL.
        case JsonValue::Kind::String: return "\"" + std::string(v.AsString()) + "\"";
        case JsonValue::Kind::Array: {
            std::string out = "[";
            // `out` is longer than its opening bracket from the second element on, which is when a
            // comma is due.
            for (const JsonValue e : v.elements()) out += (out.size() > 1 ? "," : "") + Describe(e);
            return out + "]";
        }
        // Members are not listed; tests that care about them use Find.
        case JsonValue::Kind::Object: return "{...}";
    }
    return "?";
}

struct Reading {
    const char* name;
    std::string text;
    std::string expected;  // Describe of the root
};

// Prints only the name, as the text may hold control characters and raw bytes.
void PrintTo(const Reading& c, std::ostream* os) { *os << c.name; }

class JsonReadingTest : public ::testing::TestWithParam<Reading> {};

TEST_P(JsonReadingTest, ReadsAs) {
    std::string error;
    const auto document = JsonDocument::Parse(GetParam().text, &error);
    // Has to be an ASSERT: the next line dereferences the document, which is empty after a
    // refusal.
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(Describe(document->Root()), GetParam().expected);
}

// The pair D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, which is F0 9F 98 80 in
// UTF-8. The expected text of unicode_escapes is split because the A would otherwise be read as
// another digit of \xAC, and escaped_nul passes a length because a plain literal would end at the
// NUL. An integer outside the signed 64-bit range becomes a double instead of wrapping or being
// refused, and a number too small for a double becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonReadingTest,
    ::testing::Values(
        Reading{"short_escapes", R"("\"\\\/\b\f\n\r\t")", "\"\"\\/\b\f\n\r\t\""},
        Reading{"unicode_escapes", R"("\u00e9\u20AC\u0041")",
                "\"\xC3\xA9\xE2\x82\xAC"
                "A\""},
        Reading{"surrogate_pair", R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
        Reading{"highest_code_point", R"("\uDBFF\uDFFF")", "\"\xF4\x8F\xBF\xBF\""},
        Reading{"escaped_nul", R"("a\u0000b")", std::string("\"a\0b\"", 5)},
        Reading{"raw_utf8", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
        Reading{"byte_order_mark", "\xEF\xBB\xBF [1]", "[1]"}, Reading{"white_space", " \t\r\n[ 1 , 2 ]\n", "[1,2]"},
        Reading{"literals", "[true,false,null]", "[true,false,null]"},
        Reading{"largest_integer", "9223372036854775807", "9223372036854775807"},
        Reading{"smallest_integer", "-9223372036854775808", "-9223372036854775808"},
        Reading{"past_the_largest_integer", "9223372036854775808", "9.2233720368547758e+18d"},
        Reading{"past_the_smallest_integer", "-9223372036854775809", "-9.2233720368547758e+18d"},
        Reading{"past_64_bits", "18446744073709551616", "1.8446744073709552e+19d"}, Reading{"negative_zero", "-0", "0"},
        Reading{"fraction_and_exponents", "[2.0,1e3,1E-2,-1.5e+2,0.5]", "[2d,1000d,0.01d,-150d,0.5d]"},
        Reading{"below_the_smallest_double", "1e-400", "0d"}, Reading{"empty_containers", "[[],{}]", "[[],{...}]"}));

struct Refusal {
    const char* name;
    std::string text;
    std::string error;  // the whole message: the reason and the byte
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class JsonRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(JsonRefusalTest, IsRefusedSayingWhereAndWhy) {
    std::string error;
    // An EXPECT, so that the message is still compared if a text is wrongly accepted.
    EXPECT_FALSE(JsonDocument::Parse(GetParam().text, &error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonRefusalTest,
    ::testing::Values(Refusal{"empty", "", "expected a value at byte 0"},
                      Refusal{"blank", " \n", "expected a value at byte 2"},
                      Refusal{"lone_high_surrogate", R"(["\ud800"])", "lone surrogate at byte 8"},
                      Refusal{"lone_low_surrogate", R"("\udc00")", "lone surrogate at byte 7"},
                      Refusal{"high_surrogate_then_letter", R"("\ud800\u0041")", "lone surrogate at byte 13"},
                      Refusal{"high_surrogate_then_text", R"("\ud800ab")", "lone surrogate at byte 7"},
                      Refusal{"high_surrogate_twice", R"("\ud800\ud800")", "lone surrogate at byte 13"},
                      Refusal{"short_unicode_escape", R"("\u12")", "expected four hex digits after \\u at byte 3"},
                      Refusal{"bad_hex_digit", R"("\u12g4")", "expected four hex digits after \\u at byte 5"},
                      Refusal{"unknown_escape", R"("a\x")", "unknown escape at byte 3"},
                      Refusal{"stray_byte", "\"\xFF\"", "not UTF-8 at byte 1"},
                      Refusal{"overlong_slash", "\"\xC0\xAF\"", "not UTF-8 at byte 1"},
                      Refusal{"encoded_surrogate", "\"\xED\xA0\x80\"", "not UTF-8 at byte 1"},
                      Refusal{"cut_off_sequence", "\"\xE2\x82\"", "not UTF-8 at byte 1"},
                      Refusal{"beyond_u10ffff", "\"\xF4\x90\x80\x80\"", "not UTF-8 at byte 1"},
                      Refusal{"raw_newline_in_string", "\"a\nb\"", "control character in a string at byte 2"},
                      Refusal{"unterminated_string", R"(["abc)", "unterminated string at byte 5"},
                      Refusal{"unterminated_array", "[1,", "expected a value at byte 3"},
                      Refusal{"unterminated_object", R"({"a":1)", "expected ',' or '}' at byte 6"},
                      Refusal{"missing_colon", R"({"a" 1})", "expected ':' after a member's name at byte 5"},
                      Refusal{"unquoted_name", "{a:1}", "expected a member's name in quotes at byte 1"},
                      Refusal{"trailing_comma", "[1,]", "expected a value at byte 3"},
                      Refusal{"missing_comma", "[1 2]", "expected ',' or ']' at byte 3"},
                      Refusal{"trailing_text", "{} x", "unexpected text after the value at byte 3"},
                      Refusal{"two_values", "1 2", "unexpected text after the value at byte 2"},
                      Refusal{"extra_bracket", "[1]]", "unexpected text after the value at byte 3"},
                      Refusal{"nul_after_value", std::string("{}\0", 3), "unexpected text after the value at byte 2"},
                      Refusal{"leading_zero", "01", "a number with a leading zero at byte 2"},
                      Refusal{"minus_alone", "-", "expected a value at byte 1"},
                      Refusal{"point_without_digits", "1.", "expected a digit after '.' at byte 2"},
                      Refusal{"point_first", ".5", "expected a value at byte 0"},
                      Refusal{"plus_sign", "+1", "expected a value at byte 0"},
                      Refusal{"empty_exponent", "1e+", "expected a digit in the exponent at byte 3"},
                      Refusal{"hex_number", "0x10", "unexpected text after the value at byte 1"},
                      Refusal{"not_a_number", "NaN", "expected a value at byte 0"},
                      Refusal{"beyond_double", "[1, -1e400]", "a number beyond a double's range at byte 4"},
                      Refusal{"cut_literal", "tru", "expected a value at byte 0"},
                      Refusal{"capital_literal", "True", "expected a value at byte 0"},
                      Refusal{"comment", "[1] // one", "unexpected text after the value at byte 4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonDocument, NestingStopsAtTheCap) {
    const std::size_t cap = JsonDocument::kMaxDepth;
    // Exactly kMaxDepth open brackets are allowed. One more is refused at that bracket, whose
    // offset equals the cap because bytes count from 0.
    EXPECT_TRUE(JsonDocument::Parse(std::string(cap, '[') + std::string(cap, ']')));
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse(std::string(cap + 1, '[') + std::string(cap + 1, ']'), &error));
    EXPECT_EQ(error, "nested too deeply at byte " + std::to_string(cap));
    // Depth is what is open at once, not how many containers there are.
    std::string siblings = "[";
    // More containers than the cap, but no more than two are open at any moment.
    for (std::size_t i = 0; i < cap + 10; ++i) siblings += i ? ",[]" : "[]";
    EXPECT_TRUE(JsonDocument::Parse(siblings + "]"));
}

TEST(JsonDocument, MembersAreFoundByExactNameAndTheLastOfARepeatedNameCounts) {
    const auto document = JsonDocument::Parse(R"({"a": 1, "inner": {"b": [1, {"c": 2}]}, "A": 3, "a": "again", "":4})");
    ASSERT_TRUE(document);
    const JsonValue root = document->Root();
    // "a" appears twice with different kinds, so the result shows that the later member wins and
    // that "A" is a different name.
    EXPECT_EQ(Describe(*root.Find("a")), "\"again\"");
    EXPECT_EQ(Describe(*root.Find("A")), "3");
    EXPECT_EQ(Describe(*root.Find("")), "4");
    // A name inside a member's value is not the object's own.
    EXPECT_FALSE(root.Find("b"));
    // Both names occur only inside the value of "inner", so Find must step over nested values
    // whole instead of searching the text.
    EXPECT_FALSE(root.Find("c"));
    const auto b = root.Find("inner")->Find("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->size(), 2u);
    // Steps to the second element, {"c": 2}. Incrementing the temporary that begin() returns
    // compiles only while the iterator is a class, not a plain pointer.
    EXPECT_EQ(Describe((*++b->elements().begin()).Find("c").value()), "2");
}

TEST(JsonDocument, AValueReadAsAnotherKindGivesThatKindsZero) {
    const auto document = JsonDocument::Parse(R"({"s": "text", "n": 5, "d": 2.5, "t": true, "o": {"k": 1}})");
    ASSERT_TRUE(document);
    const JsonValue root = document->Root();
    // The results are dereferenced unchecked, which holds because each name stands in the text
    // above; a renamed member must be changed in both places.
    const JsonValue s = *root.Find("s"), n = *root.Find("n"), d = *root.Find("d"), o = *root.Find("o");
    EXPECT_EQ(s.AsInteger(), 0);
    EXPECT_EQ(s.AsNumber(), 0.0);
    EXPECT_FALSE(s.AsBool());
    EXPECT_EQ(n.AsString(), "");
    // Widening is allowed, so the integer 5 also reads as 5.0. The next check shows that the way
    // back is closed: 2.5 as an integer gives 0, not 2.
    EXPECT_EQ(n.AsNumber(), 5.0);
    EXPECT_EQ(d.AsInteger(), 0) << "a double is no integer, even where it could be read as one";
    EXPECT_TRUE(d.IsNumber());
    EXPECT_EQ(root.Find("t")->AsInteger(), 0);
    // Only arrays have elements, only objects members.
    EXPECT_EQ(o.size(), 0u);
    EXPECT_FALSE(o.elements().begin() != o.elements().end());
    EXPECT_EQ(s.size(), 0u);
    // Find on a value that is not an object gives an empty result, so it can be called without
    // checking the kind first.
    EXPECT_FALSE(s.Find("s"));
}

}  // namespace
}  // namespace PlatformTest
