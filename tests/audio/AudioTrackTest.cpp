// One effect track: its finished and playing states, pause and resume, clip loading and Finish.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/AudioTrack.h"
#include "platform/Scene.h"

using AudioTestSupport::AudioFixture;

namespace {

// Tests one AudioTrack by itself, on a real source in the headless engine but without a manager.
// Nothing finishes the track on its own here: Step only lets the source play on, and a test calls
// UpdateTrack or Finish when it wants the end to be handled. That keeps the state of a sound that
// has ended apart from what finishing it does.
class AudioTrackTest : public AudioFixture {
protected:
    void SetUp() override {
        // Has to come first, as it creates the engine whose scene the next lines use.
        AudioFixture::SetUp();
        auto& object = engine->scene().CreateObject("Track");
        source = &object.AddComponent<Platform::AudioSource>();
        track.source = source;
        track.priority = SoundPriority::LOW;
    }
    // Kept beside track.source so the component can still be reached on its own; one test clears
    // the track's pointer.
    Platform::AudioSource* source = nullptr;
    AudioTrack track;
};

TEST_F(AudioTrackTest, FinishedAndPlayingFollowTheSourceAndTheSound) {
    EXPECT_TRUE(track.finished()) << "idle: no sound";
    EXPECT_FALSE(track.playing());

    // Loading does not start the sound, so a loaded track counts as finished until PlayOrPause is
    // called.
    ASSERT_TRUE(track.SetClip("Short"));
    EXPECT_TRUE(track.finished()) << "a one-shot sound that was never started";
    track.PlayOrPause(true);
    EXPECT_FALSE(track.finished());
    EXPECT_TRUE(track.playing());

    Step(12);
    EXPECT_TRUE(track.finished()) << "the sound has ended on its own";
    EXPECT_FALSE(track.playing());

    // Nothing else changes: the same ended sound stops counting as finished as soon as the track
    // loops.
    track.loop = true;
    EXPECT_FALSE(track.finished()) << "a looping track never finishes by itself";

    // The loop flag is still set, so this also shows that a missing source outweighs looping.
    track.source = nullptr;
    EXPECT_TRUE(track.finished()) << "no source";
    EXPECT_FALSE(track.playing());
}

TEST_F(AudioTrackTest, PlayOnAPlayingSourcePausesAndAPausedTrackIsNotFinished) {
    ASSERT_TRUE(track.SetClip("Long"));
    track.PlayOrPause(true);
    Step(30);
    const float at = source->time();
    ASSERT_GT(at, 0.0f);

    // The same call that started the sound now pauses it: on a playing source, true works as a
    // switch.
    track.PlayOrPause(true);
    EXPECT_TRUE(track.isPaused);
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(track.playing());
    // 600 frames are 10 seconds, twice the length of "Long". Were a paused track judged by time
    // alone, it would count as finished here.
    Step(600);
    EXPECT_FALSE(track.finished()) << "paused, even past the sound's length";
    EXPECT_FLOAT_EQ(source->time(), at);

    track.PlayOrPause(true);
    EXPECT_FALSE(track.isPaused);
    EXPECT_TRUE(track.playing());
    // No frame has run since the resume, so the time must match exactly; a restart would show 0.
    EXPECT_FLOAT_EQ(source->time(), at) << "resumes where it was paused";

    track.PlayOrPause(false);
    EXPECT_TRUE(track.isPaused);
    EXPECT_FALSE(track.playing());
}

TEST_F(AudioTrackTest, SetClipLoadsTheSoundAndGivesItToTheSource) {
    // Set before SetClip, which passes the volume on to the source together with the clip.
    track.volume = 0.25f;
    ASSERT_TRUE(track.SetClip("Short"));
    EXPECT_EQ(track.name, "Short");
    ASSERT_TRUE(track.clip);
    EXPECT_EQ(track.clip->name, "Short");
    EXPECT_EQ(source->clip, track.clip);
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
}

TEST_F(AudioTrackTest, MissingSoundIsReportedAndTheTrackKeepsWhatItHad) {
    ASSERT_TRUE(track.SetClip("Long"));
    track.PlayOrPause(true);

    EXPECT_FALSE(track.SetClip("Nowhere"));
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "\"Nowhere\""));
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "resource folder"));
    // A failed load must change neither name nor clip nor playback, which is what lets a caller
    // try a new sound on a busy track.
    EXPECT_EQ(track.name, "Long");
    EXPECT_EQ(track.clip->name, "Long");
    EXPECT_TRUE(track.playing());
}

TEST_F(AudioTrackTest, FinishRunsTheCallbackOnceAndForgetsTheSound) {
    int calls = 0;
    track.index = 3;
    // The checks inside run while Finish is still at work, so they fix the order: first the
    // callback, then the name and clip are cleared.
    track.callback = [&](AudioTrack& t) {
        ++calls;
        EXPECT_EQ(&t, &track);
        EXPECT_EQ(t.name, "Short") << "the callback still sees which effect ended";
    };
    ASSERT_TRUE(track.SetClip("Short"));
    track.PlayOrPause(true);
    // 12 frames are 0.2 seconds, so "Short" has ended but its clip is still set until UpdateTrack
    // deals with it.
    Step(12);
    track.UpdateTrack();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(track.clip);
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_EQ(track.index, 0);
    EXPECT_TRUE(track.isPaused);

    // Finishing again, by either way in, finds no clip and must not call back a second time.
    track.UpdateTrack();
    track.Finish();
    EXPECT_EQ(calls, 1) << "an idle track is finished in every pass, but the effect ended once";
}

TEST_F(AudioTrackTest, CallbackMayStartTheNextEffectOnTheSameTrack) {
    // The callback puts a new sound on the track in the middle of Finish, so Finish has to notice
    // this and skip its clearing.
    track.callback = [](AudioTrack& t) {
        ASSERT_TRUE(t.SetClip("Long"));
        t.PlayOrPause(true);
    };
    ASSERT_TRUE(track.SetClip("Short"));
    track.PlayOrPause(true);
    Step(12);
    track.UpdateTrack();
    EXPECT_EQ(track.name, "Long");
    EXPECT_TRUE(track.playing()) << "Finish must not wipe the effect its callback started";
}

}  // namespace
