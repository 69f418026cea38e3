// The settings switches: each shows its owner's state in one of two looks and flips it on click.
#include <gtest/gtest.h>

#include <type_traits>

#include "audio/AudioManager.h"
#include "core/PrefsCenter.h"
#include "gameplay/InputManager.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "tests/audio/AudioTestSupport.h"
#include "ui/ButtonToggleAudio.h"
#include "ui/ButtonToggleShakeInput.h"
#include "ui/ButtonToggleVibration.h"

using AudioTestSupport::AudioFixture;

namespace {

// Each test builds a toggle with MakeToggle(), calls Refresh() to give it a first look, and
// presses it through its button, so a click runs from the button's onClick to Toggle(). The
// outcome is then read from the setting's owner, from the engine's store and from the image, which
// Look() reduces to one word. The settings are held as negatives (muted, off), so a stored "ON" or
// 1 goes with the "off" look. Refresh() has to come before a look is checked, since neither
// building nor showing a toggle updates its image.
const Platform::Color kOnColor{0.2f, 0.9f, 0.4f, 1.0f};
const Platform::Color kOffColor{0.5f, 0.5f, 0.5f, 0.6f};

class SettingsTogglesTest : public AudioFixture {
protected:
    // A settings button as the scene builds it: image, toggle, and the click bound to Toggle().
    template <class Toggle>
    Toggle& MakeToggle(const std::string& name) {
        // Created inactive, so the image, sprites, colours and click are all in place before
        // SetActive(true) below.
        auto& object = engine->scene().CreateObject(name, nullptr, false);
        auto& image = object.AddComponent<Platform::UIImage>();
        auto& button = object.AddComponent<Platform::UIButton>();
        auto& toggle = object.AddComponent<Toggle>();
        toggle.targetButtonImage = &image;
        toggle.activeSprite = "on";
        toggle.activeColor = kOnColor;
        // The audio toggle names its second look "muted", the others "disabled". The branch not
        // taken is discarded for each type, so a toggle need not have both sets of fields.
        if constexpr (std::is_same_v<Toggle, ButtonToggleAudio>) {
            toggle.mutedSprite = "off";
            toggle.mutedColor = kOffColor;
        } else {
            toggle.disabledSprite = "off";
            toggle.disabledColor = kOffColor;
        }
        // The callback holds a reference to the toggle, so it is valid only while the toggle
        // lives; both sit on the same object.
        button.onClick.Add(&toggle, [&toggle] { toggle.Toggle(); });
        object.SetActive(true);
        return toggle;
    }
    template <class Toggle>
    static void Click(Toggle& toggle) {
        // Pressing the button rather than calling Toggle() also tests the binding made in
        // MakeToggle().
        toggle.gameObject().template GetComponent<Platform::UIButton>()->Click();
    }
    // "on", "off", or "mixed" when sprite and colour disagree.
    template <class Toggle>
    static std::string Look(const Toggle& toggle) {
        // Sprite and colour must match as a pair. An image with sprite "on" but kOffColor gives
        // "mixed:on", so a failed check prints the sprite it found.
        const Platform::UIImage& image = *toggle.targetButtonImage;
        if (image.sprite == "on" && image.color == kOnColor) return "on";
        if (image.sprite == "off" && image.color == kOffColor) return "off";
        return "mixed:" + image.sprite;
    }
};

TEST_F(SettingsTogglesTest, MusicMutedInAnEarlierRunShowsMutedOnceRefreshed) {
    // Stored before the manager starts, to stand for a value left by an earlier run.
    engine->store().SetString("MuteMusic", "ON");
    StartedManager();
    auto& toggle = MakeToggle<ButtonToggleAudio>("MusicToggle");
    toggle.audioParam = AudioParameter::MuteMusic;
    EXPECT_EQ(toggle.targetButtonImage->sprite, "") << "no look before the first refresh";
    toggle.Refresh();
    EXPECT_EQ(Look(toggle), "off");
}

TEST_F(SettingsTogglesTest, AudioTogglesFlipTheirOwnSwitchOnly) {
    struct Case {
        AudioParameter param;
        const char* key;
        const char* otherKey;
    };
    for (const Case& c : {Case{AudioParameter::MuteMusic, "MuteMusic", "MuteSFX"},
                          Case{AudioParameter::MuteSFX, "MuteSFX", "MuteMusic"}}) {
        SCOPED_TRACE(c.key);
        // Each case gets a rebuilt fixture, so the first case's clicks can't colour the second.
        // The framework calls SetUp() before the test and TearDown() after it, so this order keeps
        // the calls paired.
        TearDown();
        SetUp();
        AudioManager& manager = StartedManager();
        auto& toggle = MakeToggle<ButtonToggleAudio>("AudioToggle");
        toggle.audioParam = c.param;
        toggle.Refresh();
        EXPECT_EQ(Look(toggle), "on");

        Click(toggle);
        // The key holds the mute, not the sound: one click stores "ON" and turns the look "off".
        // The other key must still read "OFF".
        EXPECT_EQ(Stored(c.key), "ON");
        EXPECT_EQ(Stored(c.otherKey), "OFF");
        EXPECT_EQ(Look(toggle), "off");
        EXPECT_EQ(c.param == AudioParameter::MuteMusic ? manager.muteMusic : manager.muteSFX, true);

        Click(toggle);
        EXPECT_EQ(Stored(c.key), "OFF");
        EXPECT_EQ(Look(toggle), "on");
    }
}

TEST_F(SettingsTogglesTest, AudioToggleWithAnUnknownParameterIsInert) {
    AudioManager& manager = StartedManager();
    auto& toggle = MakeToggle<ButtonToggleAudio>("BrokenToggle");
    // A value that stands for neither switch, so the toggle has no setting to read or flip.
    toggle.audioParam = static_cast<AudioParameter>(7);
    manager.ToggleMusic();  // the music is now muted: an inert toggle must not pick that up
    toggle.Refresh();
    EXPECT_EQ(Look(toggle), "on");
    Click(toggle);
    Click(toggle);
    EXPECT_TRUE(manager.muteMusic);
    EXPECT_FALSE(manager.muteSFX);
    EXPECT_EQ(Stored("MuteMusic"), "ON");
    EXPECT_EQ(Stored("MuteSFX"), "OFF");
    EXPECT_EQ(Look(toggle), "on");
}

TEST_F(SettingsTogglesTest, VibrationToggleStoresTrueThenFalse) {
    auto& toggle = MakeToggle<ButtonToggleVibration>("VibrationToggle");
    toggle.Refresh();
    ASSERT_EQ(Look(toggle), "on");

    Click(toggle);
    // This setting is an integer flag that means "off": the first click stores 1, the second 0.
    EXPECT_TRUE(OrvaneGames::PrefsCenter::IsVibrationOff());
    EXPECT_EQ(engine->store().GetInt("IsVibrationOff"), 1);
    EXPECT_EQ(Look(toggle), "off");

    Click(toggle);
    EXPECT_FALSE(OrvaneGames::PrefsCenter::IsVibrationOff());
    EXPECT_EQ(engine->store().GetInt("IsVibrationOff"), 0);
    EXPECT_EQ(Look(toggle), "on");
}

TEST_F(SettingsTogglesTest, ShakeToggleSwitchesDetectionOffAtOnce) {
    auto& object = engine->scene().CreateObject("Input");
    auto& input = object.AddComponent<InputManager>();
    int shakes = 0;
    input.OnShake.Add(this, [&] { ++shakes; });
    Step();
    input.SetReady(true);

    // One step at a strength of about 4.7 (the root of 9 + 9 + 4), then 90 steps at rest with a
    // strength of 1. Without the long rest, the next shake could be lost to the cool-down, and the
    // check that shakes are ignored would pass for the wrong reason.
    auto shake = [&] {
        engine->input().SetAcceleration({3.0f, -3.0f, 2.0f});
        Step();
        engine->input().SetAcceleration({0.0f, 0.0f, -1.0f});
        Step(90);  // past the cool-down
    };
    // This first shake proves that the motion is detected, so a count that stays at 1 later is due
    // to the toggle.
    shake();
    ASSERT_EQ(shakes, 1) << "shakes are detected while the toggle shows its on look";

    auto& toggle = MakeToggle<ButtonToggleShakeInput>("ShakeToggle");
    toggle.Refresh();
    ASSERT_EQ(Look(toggle), "on");
    Click(toggle);
    // Read straight after the click with no step between, because the switch must take effect at
    // once.
    EXPECT_TRUE(input.GetIsOff());
    EXPECT_EQ(engine->store().GetInt("IsShakeInputOff"), 1);
    EXPECT_EQ(Look(toggle), "off");

    shake();
    EXPECT_EQ(shakes, 1) << "shakes are ignored once switched off";

    Click(toggle);
    EXPECT_FALSE(input.GetIsOff());
    EXPECT_EQ(engine->store().GetInt("IsShakeInputOff"), 0);
}

TEST_F(SettingsTogglesTest, HiddenToggleKeepsItsOldLookUntilRefreshed) {
    auto& vibration = MakeToggle<ButtonToggleVibration>("VibrationToggle");
    vibration.Refresh();
    vibration.gameObject().SetActive(false);
    // Set past the toggle, so only a refresh could bring the change to its image.
    OrvaneGames::PrefsCenter::SetIsVibrationOff(true);
    Step();
    EXPECT_EQ(Look(vibration), "on");
    vibration.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Look(vibration), "on") << "being shown does not refresh by itself";
    vibration.Refresh();
    EXPECT_EQ(Look(vibration), "off");
}

TEST_F(SettingsTogglesTest, ClickActsOnTheLookShownNotOnAFreshRead) {
    // The setting changed elsewhere after the last refresh: the click asks for the opposite of what
    // the user saw, which here is what the owner already holds, and the toggle then shows it.
    auto& toggle = MakeToggle<ButtonToggleVibration>("VibrationToggle");
    toggle.Refresh();
    OrvaneGames::PrefsCenter::SetIsVibrationOff(true);
    // The toggle shows "on" while the owner already holds true. The click asks for "off", which is
    // true again; a toggle that read the owner afresh would flip it to false and fail the next
    // check.
    Click(toggle);
    EXPECT_TRUE(OrvaneGames::PrefsCenter::IsVibrationOff());
    EXPECT_EQ(Look(toggle), "off");
}

}  // namespace
