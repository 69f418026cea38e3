// Localisation agents: what they fill, when they fill it, templates, and waiting for the manager.
#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "tests/core/CoreFixtures.h"

namespace {

// Small text files made for these tests. The plural test further down reads the shipped ones from
// LUMORA_TEST_DATA instead.
const std::string kFixtures = std::string(LUMORA_TEST_FIXTURES) + "/localization";

// Sets up a LocalizationManager and builds agents with chosen labels, then compares what the
// labels show with each agent's own record of text and language. The platform passed to Start()
// decides the timing: with the default the texts are there after one frame, while on Android the
// load goes on and agents have to wait for it. Tests that check a label without running a frame
// rely on the update happening inside the call before it.
class LocalizationAgentTest : public LumoraTest::EngineTest {
protected:
    // A ready manager in ENGLISH, unless the platform reads through web requests.
    LocalizationManager& Start(Platform::RuntimePlatform platform = Platform::RuntimePlatform::Other) {
        Platform::Headless::Options options;
        options.dataFolder = kFixtures;
        options.platform = platform;
        MakeEngine(options);
        // Created inactive so that the fields below are set before the manager starts working;
        // SetActive(true) then sets it going.
        auto& object = engine->scene().CreateObject("Localization", nullptr, false);
        auto& manager = object.AddComponent<LocalizationManager>();
        manager.languageSequence = {Language::ENGLISH, Language::GERMAN, Language::RUSSIAN};
        // The sprite an image agent shows when its key has no image of its own.
        manager.missingSprite = "missing";
        object.SetActive(true);
        Frames(1);
        return manager;
    }
    // Powers of two, so that several elements can be combined with | into one int.
    enum Element { TextMeshLabel = 1, PlainLabel = 2, WorldLabel = 4, Image = 8 };
    // Builds the object inactive and switches it on last, so the agent first wakes with its
    // labels, type and key in place. Labels start as "old", which tells an untouched label from a
    // filled one. If the parent is hidden, the agent stays hidden too.
    LocalizationAgent& AddAgent(const std::string& key, int elements = TextMeshLabel,
                                LocalizationType type = LocalizationType::TEXT,
                                Platform::GameObject* parent = nullptr) {
        auto& object = engine->scene().CreateObject("Agent " + key, parent, false);
        if (elements & TextMeshLabel) object.AddComponent<Platform::UITextMeshLabel>().text = "old";
        if (elements & PlainLabel) object.AddComponent<Platform::UIText>().text = "old";
        if (elements & WorldLabel) object.AddComponent<Platform::TextMesh>().text = "old";
        if (elements & Image) object.AddComponent<Platform::UIImage>().sprite = "old";
        auto& agent = object.AddComponent<LocalizationAgent>();
        agent.localizationType = type;
        agent.SetKey(key);
        object.SetActive(true);
        return agent;
    }
    // Only for agents built with TextMeshLabel; without that component the pointer would be null.
    static std::string Label(const LocalizationAgent& agent) {
        return agent.gameObject().GetComponent<Platform::UITextMeshLabel>()->text;
    }
};

TEST_F(LocalizationAgentTest, SettingTheKeyOnAShownAgentUpdatesBeforeTheSetterReturns) {
    Start();
    auto& agent = AddAgent("HELLO");
    Frames(1);
    ASSERT_EQ(Label(agent), "Hello");
    LocalizationManager::Instance->ChangeLanguage(Language::GERMAN);
    // The key exists only in the German file, so the label can show this text only if the setter
    // used the new language. No frame runs in between.
    agent.SetKey("ONLY_GERMAN");
    EXPECT_EQ(Label(agent), "Nur auf Deutsch");
    EXPECT_EQ(agent.localizedText, "Nur auf Deutsch");
    EXPECT_FALSE(agent.needToLocalize);
}

TEST_F(LocalizationAgentTest, AHiddenAgentWaitsAndLocalisesInItsFirstShownFrame) {
    Start();
    auto& parent = engine->scene().CreateObject("Panel");
    auto& agent = AddAgent("HELLO", TextMeshLabel, LocalizationType::TEXT, &parent);
    Frames(1);
    // Hiding the parent leaves the agent's own switch on, yet the agent stops updating. Both the
    // key and the language change while it is hidden.
    parent.SetActive(false);
    agent.SetKey("VERSION");
    LocalizationManager::Instance->ChangeLanguage(Language::GERMAN);
    Frames(2);
    EXPECT_EQ(Label(agent), "Hello") << "nothing changes while hidden";
    // This flag carries the pending change over to the moment the agent is shown.
    EXPECT_TRUE(agent.needToLocalize);
    parent.SetActive(true);
    Frames(1);
    // The German text has no build part, unlike the English one, so key and language are both
    // proven by it.
    EXPECT_EQ(Label(agent), "Version PARAM_VERSION");
    EXPECT_EQ(agent.currentLanguage(), Language::GERMAN);
}

TEST_F(LocalizationAgentTest, TemplatesReplaceEveryOccurrenceInTheOrderFirstSet) {
    Start();
    auto& agent = AddAgent("VERSION");
    agent.SetTemplate("PARAM_VERSION", "1.2.3");
    EXPECT_EQ(Label(agent), "Version 1.2.3 (build 1.2.3)");
    agent.SetKey("HELLO");
    EXPECT_EQ(Label(agent), "Hello") << "a text without the placeholder is unchanged";

    agent.SetTemplate("PARAM_OTHER", "x");
    agent.SetTemplate("PARAM_VERSION", "2.0");
    // Setting PARAM_VERSION again replaced its value in place. Appending it would give three pairs
    // and change the order of replacement.
    ASSERT_EQ(agent.stringTemplate.size(), 2u);
    EXPECT_EQ(agent.stringTemplate[0], (std::pair<std::string, std::string>{"PARAM_VERSION", "2.0"}))
        << "the later value, in its first place";
    agent.SetKey("VERSION");
    EXPECT_EQ(agent.localizedText, "Version 2.0 (build 2.0)");

    // The pairs stand in the order they are set. In the first case "A-B" becomes "B-B" and then
    // "c-c"; with the pairs swapped it becomes "A-c" and then "B-c".
    struct Case {
        std::vector<std::pair<const char*, const char*>> pairs;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        // Each replacement works on the result of the one before.
        {{{"A", "B"}, {"B", "c"}}, "A-B", "c-c"},         {{{"B", "c"}, {"A", "B"}}, "A-B", "B-c"},
        {{{"P", "[P]"}}, "P and P", "[P] and [P]"},        // a value holding its own placeholder does not loop
        {{{"", "x"}, {"p", "q"}}, "pip", "qiq"},           // an empty placeholder matches nothing
        {{{"Param", "x"}}, "PARAM param", "PARAM param"},  // case-sensitive
    };
    for (const auto& c : cases) {
        // A new agent for each case, as templates stay with an agent and would affect the next
        // case.
        auto& other = AddAgent("HELLO");
        for (const auto& [placeholder, value] : c.pairs) other.SetTemplate(placeholder, value);
        EXPECT_EQ(other.ApplyTemplate(c.in), c.out) << c.in;
    }
}

TEST_F(LocalizationAgentTest, MissingAndEmptyTexts) {
    Start();
    auto& agent = AddAgent("NOT_IN_THE_FILE");
    Frames(1);
    EXPECT_EQ(Label(agent), "NOT_IN_THE_FILE");
    EXPECT_EQ(agent.localizedText, "NOT_IN_THE_FILE");
    // The loop builds on the step before: the label still shows the missing key. An empty key and
    // a key whose text is empty both clear localizedText but do not blank the label.
    for (const char* key : {"", "EMPTY"}) {
        agent.SetKey(key);
        EXPECT_EQ(Label(agent), "NOT_IN_THE_FILE") << "the label keeps what it showed for key \"" << key << "\"";
        EXPECT_EQ(agent.localizedText, "") << key;
    }
}

// The labels have a fixed precedence: UITextMeshLabel, then UIText, then TextMesh. Only the first
// one found is written, and the others keep "old". The text is recorded in localizedText even when
// there is no label to show it.
TEST_F(LocalizationAgentTest, FillsTheFirstLabelPresent) {
    Start();
    struct Case {
        const char* what;
        int elements;
        int filled;  // the one element that shows the text
    };
    const Case cases[] = {
        {"all labels", TextMeshLabel | PlainLabel | WorldLabel, TextMeshLabel},
        {"plain UI label", PlainLabel | WorldLabel, PlainLabel},
        {"world-space label", WorldLabel, WorldLabel},
        {"no label", 0, 0},
    };
    for (const auto& c : cases) {
        auto& agent = AddAgent("HELLO", c.elements);
        Frames(1);
        const auto& object = agent.gameObject();
        // With filled at 0 no element matches, so the case without labels expects no "Hello" in a
        // label.
        const auto expected = [&c](int element) { return c.filled == element ? "Hello" : "old"; };
        if (const auto* mp = object.GetComponent<Platform::UITextMeshLabel>()) {
            EXPECT_EQ(mp->text, expected(TextMeshLabel)) << c.what;
        }
        if (const auto* plain = object.GetComponent<Platform::UIText>()) {
            EXPECT_EQ(plain->text, expected(PlainLabel)) << c.what;
        }
        if (const auto* world = object.GetComponent<Platform::TextMesh>()) {
            EXPECT_EQ(world->text, expected(WorldLabel)) << c.what;
        }
        EXPECT_EQ(agent.localizedText, "Hello") << c.what;
    }
}

TEST_F(LocalizationAgentTest, LabelAddedAfterTheAgentIsStillFilled) {
    Start();
    auto& object = engine->scene().CreateObject("Late label");
    // The object is already active here, so an agent that looked for its label only once, when
    // added, would find none.
    auto& agent = object.AddComponent<LocalizationAgent>();
    auto& label = object.AddComponent<Platform::UITextMeshLabel>();
    agent.SetKey("HELLO");
    EXPECT_EQ(label.text, "Hello");
}

// The key HELLO has a text but no sprite, so the image agent falls back to missingSprite. An agent
// without an image and an audio agent change nothing on screen, but still take over the language.
TEST_F(LocalizationAgentTest, ImageAndAudioAgents) {
    Start();
    auto& image = AddAgent("HELLO", Image, LocalizationType::IMAGE);
    auto& imageless = AddAgent("HELLO", TextMeshLabel, LocalizationType::IMAGE);
    auto& audio = AddAgent("HELLO", TextMeshLabel, LocalizationType::AUDIO);
    Frames(1);
    EXPECT_EQ(image.gameObject().GetComponent<Platform::UIImage>()->sprite, "missing");
    EXPECT_EQ(image.localizedText, "");
    EXPECT_EQ(Label(imageless), "old") << "an image agent leaves labels alone";
    EXPECT_EQ(imageless.currentLanguage(), Language::ENGLISH);
    EXPECT_EQ(Label(audio), "old");
    EXPECT_EQ(audio.currentLanguage(), Language::ENGLISH);
    LocalizationManager::Instance->ChangeLanguage(Language::RUSSIAN);
    // Checked without a frame in between: on this platform ChangeLanguage() has reached the agents
    // by the time it returns.
    EXPECT_EQ(audio.currentLanguage(), Language::RUSSIAN) << "the language is recorded for every type";
}

TEST_F(LocalizationAgentTest, AnAgentCreatedDuringTheFirstLoadWaitsThenLocalisesOnItsOwn) {
    auto& manager = Start(Platform::RuntimePlatform::Android);
    // Makes sure the load is still running; otherwise the agent would have nothing to wait for and
    // the test would prove nothing.
    ASSERT_FALSE(manager.GetIsReady());
    auto& agent = AddAgent("HELLO");
    EXPECT_EQ(Label(agent), "old");
    EXPECT_TRUE(agent.localizedText.empty());
    // Enough frames for the file to arrive and for the waiting agent to fill its label, with no
    // further call to the agent.
    Frames(3);
    EXPECT_TRUE(manager.GetIsReady());
    EXPECT_EQ(Label(agent), "Hello");
}

TEST_F(LocalizationAgentTest, AKeyChangeDuringAReloadOfTheSameLanguageStillTakesEffect) {
    auto& manager = Start(Platform::RuntimePlatform::Android);
    auto& agent = AddAgent("HELLO");
    Frames(3);
    ASSERT_EQ(Label(agent), "Hello");
    // Choosing the current language again still starts a reload, which makes the manager not
    // ready.
    manager.ChangeLanguage(Language::ENGLISH);
    ASSERT_FALSE(manager.GetIsReady());
    // The agent already has ENGLISH on record, so comparing languages would show nothing to do.
    // The new key has to be remembered separately until the reload ends.
    agent.SetKey("VERSION");
    Frames(3);
    EXPECT_EQ(Label(agent), "Version PARAM_VERSION (build PARAM_VERSION)");
    EXPECT_EQ(agent.localizedText, Label(agent));
}

TEST_F(LocalizationAgentTest, HiddenWhileWaitingCatchesUpWhenShownAgain) {
    auto& manager = Start(Platform::RuntimePlatform::Android);
    auto& parent = engine->scene().CreateObject("Panel");
    auto& agent = AddAgent("HELLO", TextMeshLabel, LocalizationType::TEXT, &parent);
    Frames(3);
    ASSERT_EQ(Label(agent), "Hello");
    manager.ChangeLanguage(Language::GERMAN);
    parent.SetActive(false);  // ends the agent's waiting routine
    Frames(3);
    ASSERT_TRUE(manager.GetIsReady());
    // The file has arrived, but the agent's routine ended when the panel was hidden, so the old
    // text stays until the agent is shown.
    EXPECT_EQ(Label(agent), "Hello");
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(Label(agent), "Hallo");
}

TEST_F(LocalizationAgentTest, AnAgentDestroyedWhileWaitingLeavesNothingBehind) {
    auto& manager = Start(Platform::RuntimePlatform::Android);
    auto& agent = AddAgent("HELLO");
    // Its first frame starts a routine that waits for the file; the object goes at the end of that frame.
    engine->scene().Destroy(agent.gameObject());
    Frames(1);
    EXPECT_EQ(engine->scene().Find("Agent HELLO", true), nullptr);
    Frames(3);
    ASSERT_TRUE(manager.GetIsReady());
    // By now the manager's load has finished too, so a routine still counted here would be one
    // left over from the destroyed agent.
    EXPECT_EQ(engine->routines().RunningCount(), 0u);
    manager.ChangeLanguage(Language::GERMAN);
    // The destroyed agent must have left the pool, or the manager would still hold it at the next
    // change of language.
    EXPECT_TRUE(manager.localizationAgentsPool.empty());
}

TEST_F(LocalizationAgentTest, WithoutAManagerTheKeyIsShownAndLogged) {
    MakeEngine({.dataFolder = kFixtures});
    auto& object = engine->scene().CreateObject("Lonely", nullptr, false);
    auto& label = object.AddComponent<Platform::UITextMeshLabel>();
    auto& agent = object.AddComponent<LocalizationAgent>();
    agent.SetKey("HELLO");
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(label.text, "HELLO");
    // Exactly one error, and an ASSERT because back() on an empty log is undefined.
    ASSERT_EQ(engine->log().CountErrors(), 1u);
    EXPECT_NE(engine->log().lines().back().text.find("there is no LocalizationManager"), std::string::npos);
}

}  // namespace

namespace {

// A text with a number takes the form its language's plural rules give the count, from the shipped files.
class LocalizationPluralTest : public LocalizationAgentTest {};

// Start() is not used because it would read the fixture folder. English has one form for 1 and
// another for the other counts. Russian goes by the last digits: 1, 21 and 101 share a form, 2, 3
// and 22 take a second, and 0, 5, 11 and 25 a third. 11 is the exception that a test of the last
// digit alone would get wrong.
TEST_F(LocalizationPluralTest, ACountPicksItsLanguagesFormOfTheText) {
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_TEST_DATA;
    MakeEngine(options);
    auto& object = engine->scene().CreateObject("Localization", nullptr, false);
    auto& manager = object.AddComponent<LocalizationManager>();
    manager.languageSequence = {Language::ENGLISH, Language::RUSSIAN};
    object.SetActive(true);
    Frames(1);
    auto& agent = AddAgent("UI_LOCKED");
    // A plain template next to the counted one; it stays "0" and must survive each change of count
    // or language.
    agent.SetTemplate("PARAM_DONE", "0");
    struct Case {
        Language language;
        long long count;
        const char* text;
    };
    const Case cases[] = {
        {Language::ENGLISH, 0, "0 / 0 answers"},   {Language::ENGLISH, 1, "0 / 1 answer"},
        {Language::ENGLISH, 2, "0 / 2 answers"},   {Language::ENGLISH, 3, "0 / 3 answers"},
        {Language::ENGLISH, 5, "0 / 5 answers"},   {Language::ENGLISH, 11, "0 / 11 answers"},
        {Language::ENGLISH, 21, "0 / 21 answers"}, {Language::ENGLISH, 22, "0 / 22 answers"},
        {Language::ENGLISH, 25, "0 / 25 answers"}, {Language::ENGLISH, 101, "0 / 101 answers"},
        {Language::RUSSIAN, 0, "0 / 0 ответов"},   {Language::RUSSIAN, 1, "0 / 1 ответ"},
        {Language::RUSSIAN, 2, "0 / 2 ответа"},    {Language::RUSSIAN, 3, "0 / 3 ответа"},
        {Language::RUSSIAN, 5, "0 / 5 ответов"},   {Language::RUSSIAN, 11, "0 / 11 ответов"},
        {Language::RUSSIAN, 21, "0 / 21 ответ"},   {Language::RUSSIAN, 22, "0 / 22 ответа"},
        {Language::RUSSIAN, 25, "0 / 25 ответов"}, {Language::RUSSIAN, 101, "0 / 101 ответ"},
    };
    for (const auto& c : cases) {
        // Skipped when the language is already set, since ChangeLanguage() would load its file
        // again.
        if (manager.currentLanguage != c.language) manager.ChangeLanguage(c.language);
        // The count does two jobs: it picks the plural form and fills the placeholder with the
        // number.
        agent.SetCount("PARAM_COUNT", c.count);
        EXPECT_EQ(Label(agent), c.text) << LanguageName(c.language) << " " << c.count;
    }
    // Back in English, the count kept picks the English form again.
    manager.ChangeLanguage(Language::ENGLISH);
    Frames(1);
    // 101 was the last count set. Russian gave it the singular form and English gives it the
    // plural, so the form is chosen anew from the number, not carried over.
    EXPECT_EQ(Label(agent), "0 / 101 answers");
}

// A form is looked up as the key, an underscore and the form's name. In English a count of 1 asks
// for "one": PEARS has it, APPLES has only "other" and uses that, and PLUMS has neither, so the
// key itself comes back.
TEST_F(LocalizationPluralTest, AMissingFormFallsBackToOtherThenToTheKey) {
    auto& manager = Start();
    // Replaces the loaded texts, so the result depends only on these three entries.
    manager.localizedText = {{"APPLES_other", "apples"}, {"PEARS_one", "a pear"}, {"PEARS_other", "pears"}};
    struct Case {
        const char* key;
        long long count;
        const char* text;
    };
    const Case cases[] = {
        {"PEARS", 1, "a pear"},
        {"PEARS", 2, "pears"},
        {"APPLES", 1, "apples"},
        {"PLUMS", 1, "PLUMS"},
    };
    for (const auto& c : cases) EXPECT_EQ(manager.GetLocalizedTextValue(c.key, c.count), c.text) << c.key;
}

}  // namespace
