// JSON records filled by field name: defaults kept for what is missing or of the wrong kind, unknown
// and differently cased keys ignored, bad text refused without aborting.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace PlatformTest {
namespace {

using Platform::JsonObject;

// Records with known defaults are filled from JSON text and compared whole, so a field that should
// have stayed put is checked along with the one that changed. Text goes through
// Platform::FromJson, which parses it and hands a JsonObject to the record's own FromJson; that
// reads each field by key and passes nested objects and lists on to Item. Two parameterized suites
// cover values of the wrong kind, which are skipped, and texts that are refused as a whole. The
// remaining tests use JsonObject directly for deep nesting, lists of plain values and the lifetime
// of nested objects.
struct Item {
    std::string id;
    int weight = 1;
    void FromJson(const JsonObject& o) {
        o.Read("id", id);
        o.Read("weight", weight);
    }
    bool operator==(const Item&) const = default;
};

// The defaults differ from what a careless conversion would give: count is 3, so true read as 1 or
// 2.5 cut to 2 would show, and isEnabled is true, so 0 or "false" taken as false would show.
struct Settings {
    bool isEnabled = true;
    int count = 3;
    float ratio = 0.5f;
    std::string name = "default";
    std::vector<Item> items = {{"seed", 9}};
    Item main{"main", 2};
    void FromJson(const JsonObject& o) {
        o.Read("isEnabled", isEnabled);
        o.Read("count", count);
        o.Read("ratio", ratio);
        o.Read("name", name);
        o.ReadArray("items", items);
        // The nested record is filled in place, so a key missing inside "main" leaves the weight
        // at 2 from here, not at Item's own default of 1.
        if (auto m = o.Object("main")) main.FromJson(*m);
    }
    bool operator==(const Settings&) const = default;
};

// A failed parse is reported without stopping the test, so the caller still gets a record to
// compare and may report a second failure.
Settings Filled(const std::string& text) {
    Settings s;
    std::string error;
    EXPECT_TRUE(Platform::FromJson(text, s, &error)) << text << ": " << error;
    return s;
}

TEST(Json, EmptyObjectKeepsEveryDefault) { EXPECT_EQ(Filled("{}"), Settings{}); }

TEST(Json, EveryFieldIsFilledByItsName) {
    const Settings s = Filled(R"({"isEnabled": false, "count": 12, "ratio": 0.25, "name": "Lumora",
                                  "items": [{"id": "a", "weight": 4}, {"id": "b"}], "main": {"id": "m"}})");
    EXPECT_FALSE(s.isEnabled);
    EXPECT_EQ(s.count, 12);
    EXPECT_EQ(s.ratio, 0.25f);
    EXPECT_EQ(s.name, "Lumora");
    // The list from the text replaces the default "seed" entry, and its elements start as fresh
    // Items: "b" has no weight and gets 1.
    EXPECT_EQ(s.items, (std::vector<Item>{{"a", 4}, {"b", 1}}));
    EXPECT_EQ(s.main, (Item{"m", 2})) << "a nested record keeps its own defaults";
}

TEST(Json, UnknownAndDifferentlyCasedKeysAreIgnored) {
    // The count of 7 sits inside "extra" and must not reach the outer record; of all these keys
    // just the exact "count" with 4 takes effect.
    const Settings s = Filled(R"({"Count": 9, "ISENABLED": false, "Name": "x", "extra": {"deep": [1, 2, {"count": 7}]},
                                  "count": 4})");
    Settings expected;
    expected.count = 4;
    EXPECT_EQ(s, expected);
}

// One key of the wrong kind (or an accepted conversion): what the record ends up with.
struct KindCase {
    const char* json;
    std::function<void(Settings&)> expect;  // changes a default record into the expected one
};

// GoogleTest finds this overload by argument type and uses it to show the JSON text when a case
// fails.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.json; }

class JsonKindTest : public ::testing::TestWithParam<KindCase> {};

// Both sides start from the same defaults, and the case's function edits the expected one, so a
// stray change to another field fails too.
TEST_P(JsonKindTest, WrongKindsAreSkippedAndExactConversionsTaken) {
    Settings expected;
    GetParam().expect(expected);
    EXPECT_EQ(Filled(GetParam().json), expected);
}

const auto kUnchanged = [](Settings&) {};

// A number fits count when it is whole and within int: 2.0 and 1e3 are taken, 2.5 is not, and
// 2147483648 is one past INT_MAX. For ratio the limit is the range of float, about 3.4e38, so
// -1e39 and 1e300 are skipped instead of becoming infinite.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonKindTest,
    ::testing::Values(
        KindCase{R"({"count": "4"})", kUnchanged}, KindCase{R"({"count": 2.5})", kUnchanged},
        KindCase{R"({"count": 2.0})", [](Settings& s) { s.count = 2; }},
        KindCase{R"({"count": -2147483648})", [](Settings& s) { s.count = INT_MIN; }},
        KindCase{R"({"count": 2147483647})", [](Settings& s) { s.count = INT_MAX; }},
        KindCase{R"({"count": 2147483648})", kUnchanged}, KindCase{R"({"count": -2147483649})", kUnchanged},
        KindCase{R"({"count": 2147483647.0})", [](Settings& s) { s.count = INT_MAX; }},
        KindCase{R"({"count": 2147483648.0})", kUnchanged},
        KindCase{R"({"count": 1e3})", [](Settings& s) { s.count = 1000; }},
        KindCase{R"({"count": -0})", [](Settings& s) { s.count = 0; }},
        KindCase{R"({"count": 3000000000})", kUnchanged}, KindCase{R"({"count": 18446744073709551615})", kUnchanged},
        KindCase{R"({"count": true})", kUnchanged}, KindCase{R"({"count": null})", kUnchanged},
        KindCase{R"({"count": 1e30})", kUnchanged}, KindCase{R"({"ratio": 1})", [](Settings& s) { s.ratio = 1.0f; }},
        KindCase{R"({"ratio": "0.7"})", kUnchanged}, KindCase{R"({"ratio": 1e300})", kUnchanged},
        KindCase{R"({"ratio": -1e39})", kUnchanged}, KindCase{R"({"isEnabled": 0})", kUnchanged},
        KindCase{R"({"isEnabled": "false"})", kUnchanged}, KindCase{R"({"name": 5})", kUnchanged},
        KindCase{R"({"name": null})", kUnchanged}, KindCase{R"({"name": ""})", [](Settings& s) { s.name = ""; }},
        KindCase{R"({"items": 5})", kUnchanged}, KindCase{R"({"items": {"id": "x"}})", kUnchanged},
        KindCase{R"({"items": []})", [](Settings& s) { s.items.clear(); }},
        KindCase{R"({"items": [{"id": "x"}, 5, "y", null, {"id": "z", "weight": "heavy"}]})",
                 [](Settings& s) {
                     // Of the five elements the two objects survive; 5, "y" and null leave no gap
                     // or empty Item. The weight "heavy" is skipped on its own, so "z" stays in
                     // the list with weight 1.
                     s.items = {{"x", 1}, {"z", 1}};
                 }},
        KindCase{R"({"main": [1]})", kUnchanged}));

struct BadText {
    const char* name;
    // Held as std::string, not a C string, because one case has a NUL byte in the middle.
    std::string text;
};

void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class JsonBadTextTest : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonBadTextTest, IsRefusedWithAReasonAndLeavesTheRecordAlone) {
    Settings s;
    // 77 is neither the default 3 nor the 4 found in several texts, so both a reset and a partial
    // fill would be noticed. In the "trailing text" case a valid count comes before the error, so
    // the record may be touched only after the whole text has been accepted.
    s.count = 77;
    std::string error;
    EXPECT_FALSE(Platform::FromJson(GetParam().text, s, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(s.count, 77);
    EXPECT_FALSE(JsonObject::Parse(GetParam().text).has_value());
}

// Valid JSON whose root is not an object is refused as well, such as 42 or null. The NUL case
// passes its length of 13, since otherwise the string would end at the NUL and the closing brace
// would be lost.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonBadTextTest,
    ::testing::Values(BadText{"empty", ""}, BadText{"blank", "  \n\t"}, BadText{"unclosed", R"({"count": 4)"},
                      BadText{"missing value", R"({"count": })"}, BadText{"trailing comma", R"({"count": 4,})"},
                      BadText{"trailing text", R"({"count": 4} and more)"}, BadText{"single quotes", "{'count': 4}"},
                      BadText{"comment", "// settings\n{}"}, BadText{"array", "[1, 2]"}, BadText{"number", "42"},
                      BadText{"null", "null"}, BadText{"string", R"("text")"},
                      BadText{"invalid utf8", "{\"name\": \"\xff\xfe\"}"},
                      BadText{"nul inside", std::string("{\"count\": 4\0}", 13)},
                      BadText{"deep arrays", std::string(100000, '[') + std::string(100000, ']')}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names, so "missing value"
        // becomes "missing_value".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(Json, DeeplyNestedObjectsParse) {
    std::string text;
    // Builds {"a":{"a":...1...}} 20000 levels deep. Parsing it, and releasing it at the end of the
    // test, must not use up the call stack.
    for (int i = 0; i < 20000; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(20000, '}');
    auto root = JsonObject::Parse(text);
    ASSERT_TRUE(root.has_value());
    EXPECT_TRUE(root->Has("a"));
}

TEST(Json, ListsOfPlainValuesSkipElementsOfOtherKinds) {
    auto root =
        JsonObject::Parse(R"({"names": ["a", 1, "b", null], "values": [1, 2.5, "3", true, 1e300], "one": "x"})");
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->Strings("names"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root->Numbers("values"), (std::vector<float>{1.0f, 2.5f}));
    // A single string is not treated as a list of one; like a missing key, it gives an empty list.
    EXPECT_TRUE(root->Strings("one").empty());
    EXPECT_TRUE(root->Numbers("missing").empty());
    EXPECT_TRUE(root->Objects("names").empty());
}

TEST(Json, NestedObjectOutlivesTheObjectItCameFrom) {
    std::optional<JsonObject> inner;
    {
        auto root = JsonObject::Parse(R"({"outer": {"inner": {"id": "kept"}}})");
        ASSERT_TRUE(root.has_value());
        // The object for "outer" is a temporary and root ends with the block, so inner must keep
        // the data it reads alive by itself.
        inner = root->Object("outer")->Object("inner");
    }
    ASSERT_TRUE(inner.has_value());
    std::string id;
    inner->Read("id", id);
    EXPECT_EQ(id, "kept");
}

}  // namespace
}  // namespace PlatformTest
