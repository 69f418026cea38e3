// The text field's editing: code points, not bytes, at the caret; what typing may and may not put in;
// a whole value from a browser's input.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/UI.h"

namespace PlatformTest {
namespace {

class UITextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = Platform::Headless::CreateEngine({});
        field = &engine->scene().CreateObject("Field").AddComponent<Platform::UITextField>();
        field->onChanged.Add(this, [this] { ++changes; });
    }
    std::unique_ptr<Platform::Engine> engine;
    Platform::UITextField* field = nullptr;
    int changes = 0;
};

TEST_F(UITextFieldTest, EditingKeysWorkOnWholeCodePoints) {
    // "д" is two bytes, "€" three, the emoji four: every step and deletion takes one of them whole.
    struct Case {
        const char* name;
        const char* start;
        int caretFromEnd;  // Left presses from the end before the edit
        void (*edit)(Platform::UITextField&);
        const char* result;
        std::size_t caret;
    };
    const Case cases[] = {
        {"backspace at the end", "aд", 0, [](auto& f) { f.Backspace(); }, "a", 1},
        {"backspace inside", "д€x", 1, [](auto& f) { f.Backspace(); }, "дx", 2},
        {"delete forward", "a\xF0\x9F\x98\x80z", 2, [](auto& f) { f.DeleteForward(); }, "az", 1},
        {"backspace at the start does nothing", "дa", 2, [](auto& f) { f.Backspace(); }, "дa", 0},
        {"delete at the end does nothing", "д", 0, [](auto& f) { f.DeleteForward(); }, "д", 2},
        {"insert between", "€€", 1, [](auto& f) { f.Insert("и"); }, "€и€", 5},
        {"home then insert", "bc", 0, [](auto& f) { f.CaretHome(), f.Insert("a"); }, "abc", 1},
        {"right past the end stays", "д", 0, [](auto& f) { f.MoveCaret(1); }, "д", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText(c.start);
        for (int i = 0; i < c.caretFromEnd; ++i) field->MoveCaret(-1);
        c.edit(*field);
        EXPECT_EQ(field->text, c.result);
        EXPECT_EQ(field->caret, c.caret);
    }
}

TEST_F(UITextFieldTest, TypedTextIsCleanedAndHeldToItsLength) {
    struct Case {
        const char* name;
        std::string typed;
        std::size_t maxLength;
        const char* result;
    };
    const Case cases[] = {
        {"line breaks and tabs become spaces", "a\nb\r\tc", 200, "a b  c"},
        {"other control characters are left out", std::string("a\x01\x7F") + "\xC2\x85" + "b", 200, "ab"},
        {"bytes that are not UTF-8 are left out", "a\xFF\xC3(b", 200, "a(b"},
        {"cut off at the length, in code points", "дддд", 3, "ддд"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetText("");
        field->maxLength = c.maxLength;
        field->Insert(c.typed);
        EXPECT_EQ(field->text, c.result);
        EXPECT_EQ(field->caret, field->text.size());
    }
}

TEST_F(UITextFieldTest, AWholeValueKeepsTheCaretOnACodePointAndReportsOnlyChanges) {
    field->SetText("дa", 1);  // inside "д": back to its start
    EXPECT_EQ(field->caret, 0u);
    const int before = changes;
    field->SetText("дa", 99);
    EXPECT_EQ(field->caret, 3u);
    EXPECT_EQ(changes, before);  // the same text: nothing changed
    field->Insert("");
    EXPECT_EQ(changes, before);
}

}  // namespace
}  // namespace PlatformTest
