// The about panel: the app's version replaces "PARAM_VERSION" in the localized about text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "tests/platform/LogSearch.h"
#include "ui/AboutHandler.h"

namespace {

// Checks how the about panel's label ends up with the app's version. Each test starts from a
// temporary data folder with an English and a German text table, a headless engine whose version
// is 2.3.1, and an active localization manager. A test then builds the panel, steps some frames so
// that manager, agent and handler can do their work, and compares the label's text or the log with
// what is expected.
class AboutHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so tests of this fixture don't share a
        // folder.
        dataFolder = std::filesystem::temp_directory_path() /
                     ("lumora-about-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dataFolder / "RawAssets");
        WriteFile("localizedText_ENGLISH.json",
                  R"({"items": [{"key": "UI_VERSION", "value": "Version PARAM_VERSION"},
                                {"key": "UI_PLAIN", "value": "Made with care"}]})");
        WriteFile("localizedText_GERMAN.json",
                  R"({"items": [{"key": "UI_VERSION", "value": "PARAM_VERSION, Ausgabe"}]})");
        Platform::Headless::Options options;
        options.dataFolder = dataFolder.string();
        options.version = "2.3.1";
        engine = Platform::Headless::CreateEngine(options);

        // Created inactive so that the language sequence is set before the manager becomes active.
        auto& systems = engine->scene().CreateObject("Localization", nullptr, false);
        manager = &systems.AddComponent<LocalizationManager>();
        manager->languageSequence = {Language::ENGLISH, Language::GERMAN};
        systems.SetActive(true);
    }
    void TearDown() override {
        // The engine goes first, so it never outlives the data folder it was given.
        engine.reset();
        std::filesystem::remove_all(dataFolder);
    }
    void WriteFile(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the engine is created.
        std::ofstream(dataFolder / "RawAssets" / name) << text;
    }
    // The about panel as the scene builds it: a version label with its agent, and the handler.
    Platform::UITextMeshLabel& MakeAboutPanel(const std::string& key, bool withAgent = true) {
        auto& panel = engine->scene().CreateObject("MenuAbout", nullptr, false);
        auto& label = panel.CreateChild("VersionLabel");
        auto& text = label.AddComponent<Platform::UITextMeshLabel>();
        // Without an agent the key goes unused and the label keeps its empty text.
        if (withAgent) label.AddComponent<LocalizationAgent>().SetKey(key);
        panel.AddComponent<AboutHandler>().text1 = &label;
        panel.SetActive(true);
        return text;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
    }

    std::filesystem::path dataFolder;
    std::unique_ptr<Platform::Engine> engine;
    LocalizationManager* manager = nullptr;
};

TEST_F(AboutHandlerTest, VersionReplacesTheTokenAndOtherTextsStayUnchanged) {
    struct Case {
        const char* key;
        const char* shown;
    };
    for (const Case& c : {Case{"UI_VERSION", "Version 2.3.1"}, Case{"UI_PLAIN", "Made with care"}}) {
        SCOPED_TRACE(c.key);
        // The framework sets up once per test, not per case, so the loop rebuilds the fixture
        // itself and each key gets a fresh engine and panel.
        TearDown();
        SetUp();
        Platform::UITextMeshLabel& text = MakeAboutPanel(c.key);
        Step(3);
        EXPECT_EQ(AboutHandler::Instance, text.gameObject().parent()->GetComponent<AboutHandler>());
        EXPECT_EQ(text.text, c.shown);
        EXPECT_EQ(text.GetComponent<LocalizationAgent>()->localizedText, c.shown);
    }
}

TEST_F(AboutHandlerTest, VersionSurvivesALanguageChange) {
    Platform::UITextMeshLabel& text = MakeAboutPanel("UI_VERSION");
    Step(3);
    ASSERT_EQ(text.text, "Version 2.3.1");
    manager->NextLanguage();
    Step(3);
    // The German text starts with the token, so this also covers a replacement at another place in
    // the string.
    EXPECT_EQ(text.text, "2.3.1, Ausgabe");
}

TEST_F(AboutHandlerTest, VersionTextWithoutAnAgentIsLogged) {
    Platform::UITextMeshLabel& text = MakeAboutPanel("UI_VERSION", false);
    Step(2);
    EXPECT_EQ(text.text, "");
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "AboutHandler"));
}

}  // namespace
