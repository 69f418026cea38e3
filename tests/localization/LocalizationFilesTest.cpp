// The shipped localisation files: each parses, all hold the same keys with texts, placeholders where the
// code substitutes them, and every key that the answers and the shop ask for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "localization/Language.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizationTextData.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/PluralRules.h"
#include "platform/Scene.h"
#include "shop/BallType.h"
#include "tests/core/CoreFixtures.h"

namespace {

// The root is fixed at build time by a macro; the shipped tables are read from its RawAssets
// folder and the answer list from its Scene folder.
const std::string kData = LUMORA_TEST_DATA;

// Reads in binary mode so that the UTF-8 bytes and line ends reach the parser unchanged. A file
// that cannot be opened gives an empty text and no error, so callers must check the result of the
// parse.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One language file as the tests see it. The texts are keyed and sorted, and a key that occurs
// more than once is also noted in repeated, because the map alone would hide it.
struct LoadedFile {
    bool parsed = false;
    std::string error;
    std::map<std::string, std::string> texts;
    std::set<std::string> repeated;
};

// Parses the file directly, without a running manager, so the file's content is judged apart from
// the manager's own handling of it.
LoadedFile Load(Language language) {
    LoadedFile file;
    const std::string text = ReadFile(kData + "/RawAssets/" + LocalizationManager::FileNameFor(language));
    LocalizationTextData data;
    file.parsed = Platform::FromJson(text, data, &file.error);
    // emplace leaves an existing entry alone, so the first value stays and the key goes into
    // repeated. Items with keys A, B, A give two texts and one repeated key.
    for (const auto& item : data.items)
        if (!file.texts.emplace(item.key, item.value).second) file.repeated.insert(item.key);
    return file;
}

// The base of a plural form's key ("UI_LOCKED" of "UI_LOCKED_few"), or an empty text.
std::string PluralBase(const std::string& key) {
    // No suffix in this list is the ending of another, so at most one can match and their order
    // does not matter.
    for (const char* category : {"_zero", "_one", "_two", "_few", "_many", "_other"}) {
        const std::string suffix = category;
        // The strict size comparison keeps the subtraction from wrapping below zero and refuses a
        // key that is only a suffix: "_one" has no base and counts as an ordinary key.
        if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
            return key.substr(0, key.size() - suffix.size());
    }
    return {};
}

// English is the reference. For each language the test works out the set of keys it should have,
// then compares in both directions, so a missing key and a surplus one both fail.
TEST(LocalizationFilesTest, EveryFileParsesAndHoldsTheEnglishKeysWithTexts) {
    const LoadedFile english = Load(Language::ENGLISH);
    ASSERT_TRUE(english.parsed) << english.error;
    // An empty English table would leave nothing to compare the others with, so the test stops
    // here.
    ASSERT_FALSE(english.texts.empty());
    std::set<std::string> languageNames;
    for (Language language : SpokenLanguages()) {
        const std::string name(LanguageName(language));
        const LoadedFile file = Load(language);
        ASSERT_TRUE(file.parsed) << name << ": " << file.error;
        // The message is evaluated only when the check fails, which is when repeated has an
        // element; begin() of an empty set is therefore not dereferenced.
        EXPECT_TRUE(file.repeated.empty()) << name << " repeats " << *file.repeated.begin();
        // A text with a number has one key per plural form, and each language has the forms its own rules
        // use: no more, no fewer.
        std::set<std::string> wanted;
        // The forms come from the plural rules for the language's tag, not from the English keys,
        // since a language may need more or fewer forms than English.
        const auto categories = Platform::PluralRules(std::string(LanguageTag(language))).Categories();
        for (const auto& [key, value] : english.texts) {
            // A suffix alone does not make a plural: the English table must also hold the base
            // with "_other". A key that merely ends in "_one" and has no such partner is wanted as
            // it stands.
            if (std::string base = PluralBase(key); !base.empty() && english.texts.count(base + "_other")) {
                // Every English form of one base inserts the same keys again, and the set absorbs
                // the repeats. UI_LOCKED_one and UI_LOCKED_other both lead to one UI_LOCKED key
                // per category of this language.
                for (const auto& category : categories) wanted.insert(base + "_" + category);
            } else {
                wanted.insert(key);
            }
        }
        for (const auto& key : wanted) EXPECT_TRUE(file.texts.count(key)) << name << " lacks " << key;
        for (const auto& [key, value] : file.texts) {
            EXPECT_TRUE(wanted.count(key)) << name << " has " << key << ", which it does not use";
            EXPECT_FALSE(value.empty()) << name << " " << key;
        }
        // at() throws when the key is absent, so a file without one of these keys also fails here,
        // after the checks above have named the missing key.
        EXPECT_NE(file.texts.at("UI_VERSION").find("PARAM_VERSION"), std::string::npos) << name;
        EXPECT_NE(file.texts.at("UI_SKIN_UNLOCKED").find("PARAM_NAME"), std::string::npos) << name;
        // Each plural form needs both placeholders, because whichever form the count selects is
        // the whole text shown.
        for (const auto& category : categories) {
            const std::string& progress = file.texts.at("UI_LOCKED_" + category);
            EXPECT_NE(progress.find("PARAM_COUNT"), std::string::npos) << name << " " << category;
            EXPECT_NE(progress.find("PARAM_DONE"), std::string::npos) << name << " " << category;
        }
        // insert reports false when an earlier language already gave the same name, which catches
        // a file copied from another language with its name left unchanged.
        EXPECT_TRUE(languageNames.insert(file.texts.at("UI_LANGUAGE_NAME")).second)
            << name << " names itself like another language";
    }
}

TEST(LocalizationFilesTest, AnswersAndSkinNamesAreAllThere) {
    const LoadedFile english = Load(Language::ENGLISH);
    ASSERT_TRUE(english.parsed) << english.error;
    EXPECT_TRUE(english.texts.count("ANSWER_PROMPT"));
    for (int i = 1; i <= 24; ++i) {
        // Numbers below ten are padded to two digits: 1 gives ANSWER_01 and 10 gives ANSWER_10.
        const std::string key = (i < 10 ? "ANSWER_0" : "ANSWER_") + std::to_string(i);
        ASSERT_TRUE(english.texts.count(key)) << key;
        const std::string& answer = english.texts.at(key);
        // size() counts bytes, which equals the number of characters only while the English
        // answers stay within ASCII.
        EXPECT_LE(answer.size(), 24u) << key << " is too long for the ball: " << answer;
        EXPECT_NE(answer.back(), '.') << key;
    }
    // The keys are built from the ball type table, so a new ball type needs a BALL_ text in
    // English before this passes.
    for (const auto& [type, name] : kBallTypeNames)
        EXPECT_TRUE(english.texts.count("BALL_" + std::string(name))) << name;

    // Every key the scene's answer list draws from has a text.
    auto answers = Platform::JsonObject::Parse(ReadFile(kData + "/Scene/Answers.json"));
    ASSERT_TRUE(answers);
    // The check runs one way only: the scene may leave out an answer that has a text, but may not
    // list one that has none.
    for (const auto& key : answers->Strings("answers")) EXPECT_TRUE(english.texts.count(key)) << key;
}

// The manager reads each shipped file without a complaint.
class LocalizationFilesLoadTest : public LumoraTest::EngineTest {};

TEST_F(LocalizationFilesLoadTest, TheManagerLoadsEveryFileCleanly) {
    MakeEngine();
    // The object is created inactive so that the language sequence is in place before the manager
    // becomes active.
    auto& object = engine->scene().CreateObject("Localization", nullptr, false);
    auto& manager = object.AddComponent<LocalizationManager>();
    manager.languageSequence = SpokenLanguages();
    object.SetActive(true);
    Frames(1);
    for (Language language : SpokenLanguages()) {
        // No frame runs between the change and the checks, so the file must have been read within
        // the call.
        manager.ChangeLanguage(language);
        EXPECT_TRUE(manager.GetIsReady());
        // Both sides count distinct keys, so the sizes agree even though the manager and Load
        // settle repeated keys differently.
        EXPECT_EQ(manager.localizedText.size(), Load(language).texts.size()) << LanguageName(language);
    }
    // One error from any of the files, or from the start itself, is enough to fail.
    EXPECT_EQ(engine->log().CountErrors(), 0u);
}

}  // namespace
