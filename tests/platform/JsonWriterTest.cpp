// The JSON writer: escapes, bytes that are not UTF-8, commas between values, and text that reads back.
// nlohmann/json, which wrote the stored records before, is the reference for the escaped bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <string>

#include "platform/JsonDocument.h"
#include "platform/JsonWriter.h"
#include "platform/Utf8.h"

namespace PlatformTest {
namespace {

using Platform::JsonDocument;
using Platform::JsonWriter;

// Text is written through JsonWriter and compared with hand-written bytes, with the output of
// nlohmann/json, or with what JsonDocument reads back. A table of named escapes pins down the
// individual rules, and a seeded random run then mixes the same kinds of bytes in short strings.
// The last two tests leave strings aside and check comma placement in nested values and the
// exactness of 64-bit integers.
std::string Quoted(std::string_view text) { return JsonWriter().String(text).text(); }

// The arguments ask for compact output (-1) with non-ASCII characters left as UTF-8 (false). The
// replace handler puts U+FFFD in place of invalid bytes; the default handler would throw on them.
std::string Reference(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct Escape {
    const char* name;
    std::string text;
    std::string written;
};

void PrintTo(const Escape& c, std::ostream* os) { *os << c.name; }

class JsonWriterEscapeTest : public ::testing::TestWithParam<Escape> {};

// The first check pins the literal bytes; the second shows that the table itself agrees with the
// reference.
TEST_P(JsonWriterEscapeTest, WritesAsTheStoredRecordsWere) {
    EXPECT_EQ(Quoted(GetParam().text), GetParam().written);
    EXPECT_EQ(Quoted(GetParam().text), Reference(GetParam().text));
}

// Being a plain literal, this joins the string literals next to it, giving the three UTF-8 bytes
// of U+FFFD.
#define FFFD "\xEF\xBF\xBD"
// A sequence cut short gives one replacement for all its bytes, so E2 82 before "a" becomes one.
// Bytes that cannot begin or continue a valid sequence are replaced one by one: C0 AF gives two,
// and ED A0 80 gives three. Literals such as "\x80" "a" are split because the hex escape would
// otherwise take the "a" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonWriterEscapeTest,
    ::testing::Values(Escape{"plain", "Count on it", R"("Count on it")"}, Escape{"empty", "", R"("")"},
                      Escape{"quote_and_backslash", "say \"x\\y\"", R"("say \"x\\y\"")"},
                      Escape{"slash_and_delete_as_they_are", "a/b\x7F", "\"a/b\x7F\""},
                      Escape{"short_escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
                      Escape{"other_controls", std::string("\0\x01\x1F", 3), R"("\u0000\u0001\u001f")"},
                      Escape{"utf8_as_it_is", "S\xC3\xAD \xE2\x82\xAC \xF0\x9F\x98\x80",
                             "\"S\xC3\xAD \xE2\x82\xAC \xF0\x9F\x98\x80\""},
                      Escape{"stray_byte", "bad \xFF byte", "\"bad " FFFD " byte\""},
                      Escape{"stray_continuation",
                             "\x80"
                             "a",
                             "\"" FFFD "a\""},
                      Escape{"cut_off_before_text",
                             "\xE2\x82"
                             "a",
                             "\"" FFFD "a\""},
                      Escape{"cut_off_at_the_end", "a\xF0\x9F\x98", "\"a" FFFD "\""},
                      Escape{"cut_off_before_a_lead", "\xE2\xC3\xA9", "\"" FFFD "\xC3\xA9\""},
                      Escape{"overlong", "\xC0\xAF", "\"" FFFD FFFD "\""},
                      Escape{"encoded_surrogate", "\xED\xA0\x80", "\"" FFFD FFFD FFFD "\""},
                      Escape{"beyond_u10ffff", "\xF4\x90\x80\x80", "\"" FFFD FFFD FFFD FFFD "\""},
                      Escape{"never_a_lead", "\xF8\x88\x80\x80\x80", "\"" FFFD FFFD FFFD FFFD FFFD "\""}),
    [](const auto& info) { return std::string(info.param.name); });
#undef FFFD

TEST(JsonWriter, AnyBytesWriteAsTheReferenceDoesAndReadBackAsWritten) {
    // The fixed seed gives the same 2000 texts on each run, so a failure can be repeated. Lengths
    // run from 0 to 11 bytes.
    std::mt19937 random(7);
    // Bytes drawn mostly from the edges where the rules change.
    const unsigned char pool[] = {0x00, 0x1F, 0x20, '"',  '\\', 'a',  0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                  0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (int round = 0; round < 2000; ++round) {
        std::string text(random() % 12, '\0');
        for (char& c : text) c = static_cast<char>(pool[random() % sizeof pool]);
        const std::string written = Quoted(text);
        ASSERT_EQ(written, Reference(text)) << ::testing::PrintToString(text);
        const auto back = JsonDocument::Parse(written);
        ASSERT_TRUE(back) << written;
        EXPECT_EQ(back->Root().AsString(), nlohmann::json::parse(written).get<std::string>());
        // Invalid bytes were written as U+FFFD and cannot come back, so the original text is
        // expected only when it was valid UTF-8.
        if (Platform::Utf8::IsValid(text)) {
            EXPECT_EQ(back->Root().AsString(), text);
        }
    }
}

TEST(JsonWriter, ValuesAreSeparatedAndNested) {
    JsonWriter w;
    w.BeginObject();
    // The calls return the writer, so a value may be chained or continued in a later statement;
    // the array opened here is closed by the next one. Empty containers count as values and get
    // their commas, but no comma follows a key or an opening bracket.
    w.Key("a").BeginArray().Integer(1).Bool(true).String("x").BeginObject().EndObject().BeginArray().EndArray();
    w.EndArray();
    w.Key("b").BeginObject().Key("c").Bool(false).EndObject();
    w.Key("n\"ame").Integer(-3);
    w.EndObject();
    EXPECT_EQ(w.text(), R"({"a":[1,true,"x",{},[]],"b":{"c":false},"n\"ame":-3})");
}

// A double holds 53 bits exactly, so passing 9223372036854775807 through one would change its last
// digits. The value must stay an integer both in writing and in reading.
TEST(JsonWriter, IntegersKeepEveryDigitUpToTheLimits) {
    const std::int64_t cases[] = {0,
                                  -1,
                                  std::numeric_limits<std::int32_t>::max(),
                                  std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int64_t>::max(),
                                  std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t v : cases) {
        const auto back = JsonDocument::Parse(JsonWriter().Integer(v).text());
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->Root().IsInteger());
        EXPECT_EQ(back->Root().AsInteger(), v);
    }
}

}  // namespace
}  // namespace PlatformTest
