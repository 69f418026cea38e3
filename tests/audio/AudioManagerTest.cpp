// The audio manager: stored mute switches, the playlist, effect pools by priority and their failures.
#include <gtest/gtest.h>

#include <set>

#include "AudioTestSupport.h"
#include "audio/AudioManager.h"
#include "platform/Scene.h"
#include "platform/Store.h"

using AudioTestSupport::AudioFixture;
using Platform::LogLevel;

namespace {

// Drives an AudioManager inside a headless engine and checks its fields, log and stored switches
// from outside. Tests take the manager from MakeManager when something must be set or observed
// before the first frame, and from StartedManager otherwise. Time moves only when a test calls
// Step, at 60 frames a second, so an effect's end, its callback and the next music track fall in
// frames that can be counted. The tests read the manager's own lists and counters, so a change to
// how tracks are numbered or pooled shows up here first.
class AudioManagerTest : public AudioFixture {
protected:
    // Finds the clip by pointer, not by name, and returns the first match, so the answer is only
    // clear while no clip is listed twice. Gives -1 when the source holds a clip that is not in
    // the playlist.
    int MusicIndex(const AudioManager& manager) const {
        const auto& clip = manager.musicSource->clip;
        for (std::size_t i = 0; i < manager.musicTracks.size(); ++i)
            if (manager.musicTracks[i] == clip) return static_cast<int>(i);
        return -1;
    }
    // Lets the current music track end; the next one starts in the following frame.
    void PlayOutMusicTrack(AudioManager& manager) {
        // The limit of 600 frames is 10 seconds, so a track that never ends makes the caller's
        // checks fail instead of hanging the run. Clips used with this helper must be shorter than
        // that.
        for (int i = 0; i < 600 && manager.musicSource->isPlaying(); ++i) Step();
        Step();
    }
};

TEST_F(AudioManagerTest, FirstRunStoresBothSwitchesOffAndStartsTheMusicBeforeTheFirstFrame) {
    // MakeManager runs no frame, so the next two checks show what switching the object on does by
    // itself: Instance is set, but nothing has been stored yet.
    AudioManager& manager = MakeManager();
    EXPECT_EQ(AudioManager::Instance, &manager);
    EXPECT_FALSE(engine->store().HasKey("MuteMusic"));

    Step();
    EXPECT_EQ(Stored("MuteMusic"), "OFF");
    EXPECT_EQ(Stored("MuteSFX"), "OFF");
    EXPECT_FALSE(manager.muteMusic);
    EXPECT_FALSE(manager.muteSFX);
    EXPECT_TRUE(manager.musicSource->isPlaying());
    EXPECT_EQ(MusicIndex(manager), 0);
    EXPECT_EQ(manager.lastTrackID, 0);
}

TEST_F(AudioManagerTest, BuildsThePoolsRoutedToTheEffectsGroup) {
    AudioManager& manager = StartedManager();
    // The fixture added this group before the manager existed, so the result has a first element
    // to take.
    Platform::AudioMixerGroup* sfx = engine->audioMixer().FindMatchingGroups("Master/SFX").front();
    struct Pool {
        Platform::GameObject* container;
        const char* name;
        std::size_t tracks;
        SoundPriority priority;
        const std::vector<std::unique_ptr<AudioTrack>>* list;
    };
    // One row for each fixed pool: 8 low tracks and 4 medium ones. The high container has no fixed
    // size and is checked apart, after the loop.
    for (const Pool& pool : {Pool{manager.containerLow, "LowPriority", 8, SoundPriority::LOW, &manager.tracksLow},
                             Pool{manager.containerMed, "MedPriority", 4, SoundPriority::MEDIUM, &manager.tracksMed}}) {
        SCOPED_TRACE(pool.name);
        ASSERT_NE(pool.container, nullptr);
        EXPECT_EQ(pool.container->name, pool.name);
        EXPECT_EQ(pool.container->parent(), &manager.gameObject());
        const auto sources = pool.container->GetComponents<Platform::AudioSource>();
        // Both sizes are asserted, not just expected, because the loop below indexes both lists up
        // to pool.tracks.
        ASSERT_EQ(sources.size(), pool.tracks);
        ASSERT_EQ(pool.list->size(), pool.tracks);
        for (std::size_t i = 0; i < pool.tracks; ++i) {
            const AudioTrack& track = *(*pool.list)[i];
            // Track i must hold the i-th source of the container, so the list order and the
            // component order are the same.
            EXPECT_EQ(track.source.get(), sources[i]);
            EXPECT_EQ(sources[i]->outputAudioMixerGroup, sfx);
            EXPECT_EQ(track.priority, pool.priority);
            EXPECT_EQ(track.audioManager, &manager);
        }
    }
    ASSERT_NE(manager.containerHigh, nullptr);
    EXPECT_EQ(manager.containerHigh->name, "HighPriority");
    // High priority sources are made per effect, so at the start the container exists but holds
    // none.
    EXPECT_TRUE(manager.containerHigh->GetComponents<Platform::AudioSource>().empty());
}

TEST_F(AudioManagerTest, StoredSwitchesAreReadBeforeTheFirstFrame) {
    struct Case {
        const char* music;
        const char* sfx;
        bool muteMusic;
        bool muteSFX;
        const char* storedMusic;
        bool errorLogged;
    };
    const Case cases[] = {
        {"ON", "OFF", true, false, "ON", false},
        {"OFF", "ON", false, true, "OFF", false},
        {"loud", "ON", false, true, "OFF", true},  // a value no build writes: read as OFF and repaired
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.music) + "/" + c.sfx);
        // Every case needs a store without the values of the case before. Calling TearDown and
        // SetUp by hand gives a new engine and data folder; the framework's own calls still wrap
        // the whole loop.
        TearDown();
        SetUp();
        // The values must be in the store before StartedManager runs, since the manager reads them
        // on its way to the first frame.
        engine->store().SetString("MuteMusic", c.music);
        engine->store().SetString("MuteSFX", c.sfx);
        AudioManager& manager = StartedManager();
        EXPECT_EQ(manager.muteMusic, c.muteMusic);
        EXPECT_EQ(manager.muteSFX, c.muteSFX);
        EXPECT_EQ(Stored("MuteMusic"), c.storedMusic);
        EXPECT_EQ(manager.musicSource->isPlaying(), !c.muteMusic);
        // The text searched for is the same in every case, so the first two rows also prove that a
        // valid value logs no such error.
        EXPECT_EQ(TestLog::Has(engine->log(), LogLevel::Error, "\"MuteMusic\" holds \"loud\""), c.errorLogged);
    }
}

TEST_F(AudioManagerTest, PlaylistRunsInOrderAndWrapsAround) {
    // 0.2 seconds are 12 frames, which keeps each play-out far below the limit in
    // PlayOutMusicTrack.
    AudioManager& manager = StartedManager({0.2f, 0.2f, 0.2f});
    // The list starts with the track already playing, so three play-outs give four entries and the
    // last one shows the step from track 2 back to 0.
    std::vector<int> order{MusicIndex(manager)};
    for (int i = 0; i < 3; ++i) {
        PlayOutMusicTrack(manager);
        EXPECT_TRUE(manager.musicSource->isPlaying());
        order.push_back(MusicIndex(manager));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(AudioManagerTest, ToggleMusicStopsAndStoresThenRestartsWithTheNextTrack) {
    AudioManager& manager = StartedManager();
    ASSERT_EQ(MusicIndex(manager), 0);

    manager.ToggleMusic();
    EXPECT_TRUE(manager.muteMusic);
    EXPECT_FALSE(manager.musicSource->isPlaying());
    EXPECT_EQ(Stored("MuteMusic"), "ON");
    // Several frames, because the same frame pass that moves on after an ended track also sees a
    // silent source here and must tell the two apart by muteMusic.
    Step(5);
    EXPECT_FALSE(manager.musicSource->isPlaying()) << "muted music must not restart in the frame pass";

    manager.ToggleMusic();
    EXPECT_FALSE(manager.muteMusic);
    EXPECT_EQ(Stored("MuteMusic"), "OFF");
    EXPECT_TRUE(manager.musicSource->isPlaying());
    // Switching the music back on moves the playlist forward: track 0 was cut off, and track 1
    // starts instead of 0 resuming.
    EXPECT_EQ(MusicIndex(manager), 1);
}

TEST_F(AudioManagerTest, RandomPlaylistNeverRepeatsTheTrackJustPlayed) {
    struct Case {
        std::size_t tracks;
        std::vector<int> expected;  // empty: only the no-repeat rule is checked
    };
    // With one track the rule cannot hold, so track 0 simply repeats. With two, excluding the last
    // one leaves a single choice, so the order is fixed at 1, 0, 1, 0. From three tracks on the
    // order is open and only the rule is checked.
    const Case cases[] = {
        {1, {0, 0, 0, 0}},
        {2, {1, 0, 1, 0}},
        {3, {}},
        {5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracks);
        TearDown();
        SetUp();
        AudioManager& manager = MakeManager(std::vector<float>(c.tracks, 0.1f));
        // Must be set before the first Step, because that frame already picks the first track.
        manager.randomTrack = true;
        Step();
        std::vector<int> order{MusicIndex(manager)};
        // With 3 or 5 tracks, 40 plays are enough that a track missing from the result points to
        // the picking and not to chance.
        const std::size_t plays = c.expected.empty() ? 40 : c.expected.size();
        while (order.size() < plays) {
            PlayOutMusicTrack(manager);
            order.push_back(MusicIndex(manager));
        }
        if (!c.expected.empty()) {
            EXPECT_EQ(order, c.expected);
            continue;
        }
        EXPECT_NE(order.front(), 0) << "the first pick skips track 0, as lastTrackID starts at -1";
        std::set<int> seen;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Also catches the -1 that MusicIndex returns for a clip outside the playlist.
            ASSERT_GE(order[i], 0);
            ASSERT_LT(order[i], static_cast<int>(c.tracks));
            seen.insert(order[i]);
            if (i > 0) {
                EXPECT_NE(order[i], order[i - 1]) << "at play " << i;
            }
        }
        EXPECT_EQ(seen.size(), c.tracks) << "every track gets its turn";
    }
}

TEST_F(AudioManagerTest, FullPoolTakesOverTheEarliestStartedTrackAgainAndAgain) {
    AudioManager& manager = StartedManager();
    // Fills the low pool exactly: the eight effects take the tracks in list order and get the
    // start numbers 1 to 8.
    for (int i = 0; i < 8; ++i) manager.PlaySoundDefault("Long");
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(manager.tracksLow[i]->index, i + 1);
        EXPECT_TRUE(manager.tracksLow[i]->playing());
    }
    EXPECT_EQ(manager.indexL, 8);
    // Moves the playing tracks away from time 0. Without these frames the check below for time 0
    // could pass even if the old playback had simply carried on.
    Step(3);

    AudioTrack& first = *manager.tracksLow[0];
    // Effects 9 and 10 both land on track 0. Its start number stays 1, the lowest in the pool, so
    // it is again the earliest when effect 10 arrives, while "Long" goes on in the other seven.
    for (int effect = 9; effect <= 10; ++effect) {
        SCOPED_TRACE(effect);
        AudioTrack* taken = manager.PlaySound("Short", SoundPriority::LOW, 0.5f, false);
        EXPECT_EQ(taken, &first);
        EXPECT_EQ(first.index, 1) << "a taken-over track keeps its start number";
        EXPECT_EQ(first.name, "Short");
        EXPECT_FLOAT_EQ(first.source->volume, 0.5f);
        // The new effect must sound from its beginning, not be paused by the take-over.
        EXPECT_TRUE(first.source->isPlaying());
        EXPECT_FLOAT_EQ(first.source->time(), 0.0f);
        // A take-over uses up no new number, so the counter stays at 8 however many effects arrive
        // at a full pool.
        EXPECT_EQ(manager.indexL, 8);
        // One frame leaves "Short" still playing, as it lasts six, so the second round takes over
        // a busy track again and must set its time back to 0.
        Step();
    }
    for (int i = 1; i < 8; ++i) EXPECT_EQ(manager.tracksLow[i]->name, "Long");
}

TEST_F(AudioManagerTest, IdleTrackIsChosenFirstInListOrderOverAnEarlierStartedBusyOne) {
    AudioManager& manager = StartedManager();
    // Only track 5 gets the short effect, so it is the one track that can become idle while the
    // rest of the pool stays busy.
    for (int i = 0; i < 8; ++i) manager.PlaySoundDefault(i == 5 ? "Short" : "Long");
    // 12 frames are 0.2 seconds: past the 0.1 seconds of "Short", far from the 5 seconds of
    // "Long".
    Step(12);
    ASSERT_FALSE(manager.tracksLow[5]->clip) << "the short effect has ended and its track is idle";
    EXPECT_EQ(manager.tracksLow[5]->index, 0);

    AudioTrack* chosen = manager.PlaySound("Long", SoundPriority::LOW, 1.0f, false);
    EXPECT_EQ(chosen, manager.tracksLow[5].get());
    // The counter stood at 8 and could not restart while seven tracks still played, so the reused
    // track gets 9 and counts as the latest started.
    EXPECT_EQ(chosen->index, 9);
    EXPECT_EQ(manager.tracksLow[0]->index, 1) << "the earliest started track was left alone";
}

TEST_F(AudioManagerTest, CountersRestartOnlyOnceTheWholePoolIsQuiet) {
    AudioManager& manager = StartedManager();
    int callbacks = 0;
    // Tracks 0 and 1 end early and track 2 keeps the low pool busy, so the counter can be seen
    // both before and after the pool goes quiet.
    for (const char* name : {"Short", "Short", "Long"})
        manager.PlaySound(name, SoundPriority::LOW, 1.0f, false, [&](AudioTrack&) { ++callbacks; });
    manager.PlaySound("Short", SoundPriority::MEDIUM, 1.0f, false);
    Step(12);
    EXPECT_EQ(callbacks, 2) << "each ended effect ran its callback once";
    // The counter must hold at 3. If it restarted now, the next effect would get number 1 and look
    // older than track 2 with its 3, and a full pool would then take over the wrong track.
    EXPECT_EQ(manager.indexL, 3) << "one low track still plays";
    EXPECT_EQ(manager.tracksLow[2]->index, 3);
    // Each pool has its own counter, so the medium one restarts although the low pool is still
    // busy.
    EXPECT_EQ(manager.indexM, 0) << "the medium pool went quiet";

    // Stopping the source directly ends the effect without waiting 5 seconds. The next frame pass
    // finds a track with a sound that no longer plays and finishes it like any other.
    manager.tracksLow[2]->source->Stop();
    Step();
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(manager.indexL, 0);
    for (const auto& track : manager.tracksLow) EXPECT_EQ(track->index, 0);
    Step(30);
    EXPECT_EQ(callbacks, 3) << "an idle track runs no callback again";
}

TEST_F(AudioManagerTest, LoopingEffectNeverFinishesByItself) {
    AudioManager& manager = StartedManager();
    AudioTrack* track = manager.PlaySound("Short", SoundPriority::MEDIUM, 1.0f, true);
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->source->loop);
    // 120 frames are 2 seconds, twenty times the length of "Short", so the sound must have come
    // round many times without being finished.
    Step(120);
    EXPECT_TRUE(track->playing());
    EXPECT_EQ(track->index, 1);
}

TEST_F(AudioManagerTest, MutedEffectsStartNothingAndSuspendTheFramePass) {
    AudioManager& manager = StartedManager();
    int callbacks = 0;
    // One effect with its own source and one from a pool, since the two are finished differently:
    // the first track is removed, the second goes idle.
    manager.PlaySound("Short", SoundPriority::HIGH, 1.0f, false, [&](AudioTrack&) { ++callbacks; });
    manager.PlaySound("Short", SoundPriority::LOW, 1.0f, false, [&](AudioTrack&) { ++callbacks; });

    manager.ToggleSFX();
    EXPECT_TRUE(manager.muteSFX);
    EXPECT_EQ(Stored("MuteSFX"), "ON");
    for (SoundPriority p : {SoundPriority::LOW, SoundPriority::MEDIUM, SoundPriority::HIGH})
        EXPECT_EQ(manager.PlaySound("Long", p, 1.0f, false), nullptr);
    // Starts at 1 because track 0 still holds the "Short" started before the switch.
    for (std::size_t i = 1; i < manager.tracksLow.size(); ++i) EXPECT_FALSE(manager.tracksLow[i]->clip);
    for (const auto& track : manager.tracksMed) EXPECT_FALSE(track->clip);
    EXPECT_EQ(manager.indexL, 1);
    EXPECT_EQ(manager.indexM, 0);

    // 20 frames are well past the end of both effects. That no callback has run shows that the
    // pass was held back, not that the sounds needed more time.
    Step(20);
    EXPECT_EQ(callbacks, 0) << "while muted no track is finished";
    EXPECT_EQ(manager.tracksHigh.size(), 1u);
    EXPECT_TRUE(manager.tracksLow[0]->clip);

    manager.ToggleSFX();
    EXPECT_EQ(Stored("MuteSFX"), "OFF");
    // The first frame after the switch catches up: both waiting effects are finished, both
    // callbacks run, and the high track is removed.
    Step();
    EXPECT_EQ(callbacks, 2);
    EXPECT_TRUE(manager.tracksHigh.empty());
}

TEST_F(AudioManagerTest, HighPriorityEffectsOwnASourceUntilTheyEnd) {
    AudioManager& manager = StartedManager();
    // Collects the names from inside the callbacks, so it also shows that a track still knows its
    // effect at that moment, before it is removed.
    std::vector<std::string> ended;
    for (const char* name : {"Short", "Short", "Long", "Short"})
        manager.PlaySound(name, SoundPriority::HIGH, 0.8f, false, [&](AudioTrack& t) { ended.push_back(t.name); });
    ASSERT_EQ(manager.tracksHigh.size(), 4u);
    EXPECT_EQ(manager.containerHigh->GetComponents<Platform::AudioSource>().size(), 4u);
    for (const auto& track : manager.tracksHigh) {
        EXPECT_TRUE(track->playing());
        EXPECT_EQ(track->source->outputAudioMixerGroup, engine->audioMixer().FindMatchingGroups("Master/SFX").front());
    }
    for (const auto& track : manager.tracksLow) EXPECT_FALSE(track->clip) << "the pools are not touched";

    // The three short ones end in the same frame; one pass removes them all.
    int frames = 0;
    // Stops at the first frame in which the list shrinks. The limit of 60 frames is one second, so
    // "Long" cannot have ended by then.
    while (manager.tracksHigh.size() == 4u && frames < 60) {
        Step();
        ++frames;
    }
    // Catches a pass that steps past the entry sliding into a removed slot. Of "Short", "Short",
    // "Long", "Short" it would remove the first and the last, skip the second and leave 2 tracks
    // instead of 1.
    ASSERT_EQ(manager.tracksHigh.size(), 1u);
    EXPECT_EQ(manager.tracksHigh.front()->name, "Long");
    EXPECT_EQ(ended, (std::vector<std::string>{"Short", "Short", "Short"}));
    // The source component has to go together with its track, or the container would gather one
    // dead source per effect.
    EXPECT_EQ(manager.containerHigh->GetComponents<Platform::AudioSource>().size(), 1u);
}

TEST_F(AudioManagerTest, RemoveTrackLeavesPoolTracksAlone) {
    AudioManager& manager = StartedManager();
    AudioTrack* low = manager.PlaySound("Long", SoundPriority::LOW, 1.0f, false);
    // Only high priority tracks are given up this way. A pool track must keep its source and even
    // go on playing, since the pool's size is fixed.
    manager.RemoveTrack(*low);
    EXPECT_EQ(low->source.get(), manager.containerLow->GetComponents<Platform::AudioSource>().front());
    EXPECT_EQ(manager.tracksLow.size(), 8u);
    EXPECT_TRUE(low->playing());
}

TEST_F(AudioManagerTest, MissingSoundIsLoggedAndLeavesEveryTrackAsItWas) {
    AudioManager& manager = StartedManager();
    AudioTrack* busy = manager.PlaySound("Long", SoundPriority::LOW, 1.0f, false);
    // Seven more effects fill the pool, which leaves `busy` on track 0 as the earliest started and
    // so the next to be taken over.
    for (int i = 1; i < 8; ++i) manager.PlaySoundDefault("Long");

    manager.PlaySoundDefault("NoSuchSound");  // the pool is full: it would take over `busy`
    EXPECT_TRUE(TestLog::Has(engine->log(), LogLevel::Error, "\"NoSuchSound\""));
    EXPECT_TRUE(TestLog::Has(engine->log(), LogLevel::Error, "resource folder"));
    // The sound has to be looked up before the chosen track is touched. Otherwise a wrong name
    // would cut off an effect that is still playing.
    EXPECT_EQ(busy->name, "Long");
    EXPECT_TRUE(busy->playing());
    EXPECT_EQ(manager.indexL, 8);

    EXPECT_EQ(manager.PlaySound("NoSuchSound", SoundPriority::HIGH, 1.0f, false), nullptr);
    EXPECT_TRUE(manager.tracksHigh.empty());
    // A failed high priority effect must not leave a new source behind either.
    EXPECT_TRUE(manager.containerHigh->GetComponents<Platform::AudioSource>().empty());
    Step();
}

TEST_F(AudioManagerTest, AnEffectStillOnItsWayIsLeftOutSilentlyAndPlaysOnceItHasCome) {
    AudioManager& manager = StartedManager();
    // Held through a pointer to a non-const clip, so the test can fill in the sound after handing
    // it to the resources.
    auto coming = std::make_shared<Platform::AudioClip>();
    coming->name = "Coming";
    coming->loaded = false;
    engine->resources().Provide(AudioManager::soundsPath + "Coming", coming);
    // Errors are compared with this count and not with 0, so the check covers only what the two
    // calls below add.
    const std::size_t errors = engine->log().CountErrors();

    EXPECT_EQ(manager.PlaySound("Coming", SoundPriority::LOW, 1.0f, false), nullptr);
    EXPECT_EQ(manager.PlaySound("Coming", SoundPriority::HIGH, 1.0f, false), nullptr);
    EXPECT_EQ(manager.indexL, 0) << "no pool track taken for it";
    EXPECT_TRUE(manager.tracksHigh.empty());
    EXPECT_EQ(engine->log().CountErrors(), errors) << "not a missing sound";

    coming->sampleRate = 22050;
    // 22050 samples at 22050 per second make one second of sound, so the effect cannot have ended
    // when playing() is checked.
    coming->samples.assign(22050, 0.25f);
    coming->loaded = true;
    AudioTrack* track = manager.PlaySound("Coming", SoundPriority::LOW, 1.0f, false);
    ASSERT_NE(track, nullptr);
    // The track holds the very object that was provided earlier; the change from not loaded to
    // loaded is seen through the shared pointer.
    EXPECT_EQ(track->clip, coming);
    EXPECT_TRUE(track->playing());
}

TEST_F(AudioManagerTest, EmptyPlaylistAndMissingMusicAreLoggedOnceAndStaySilent) {
    // The empty braces pass an empty list of lengths, not the default of three tracks.
    AudioManager& manager = MakeManager({});
    Step(10);
    EXPECT_FALSE(manager.musicSource->isPlaying());
    // Ten frames have passed, so a message written by every frame pass would be counted ten times.
    EXPECT_EQ(TestLog::Count(engine->log(), "playlist is empty"), 1u);
    EXPECT_NE(manager.PlaySound("Short", SoundPriority::LOW, 1.0f, false), nullptr) << "effects still work";
}

TEST_F(AudioManagerTest, UnloadedPlaylistEntryIsDroppedWithAnError) {
    AudioManager& manager = MakeManager({0.2f, 0.2f});
    // Makes the playlist M0, empty, M1. The error below names the entry by its position from 0,
    // here 1.
    manager.musicTracks.insert(manager.musicTracks.begin() + 1, nullptr);
    Step();
    EXPECT_TRUE(TestLog::Has(engine->log(), LogLevel::Error, "music track 1 has no sound"));
    ASSERT_EQ(manager.musicTracks.size(), 2u);
    // With the empty entry gone M1 has moved from position 2 to 1, so the playlist goes straight
    // from M0 to M1 without a silent turn.
    PlayOutMusicTrack(manager);
    EXPECT_TRUE(manager.musicSource->isPlaying());
    EXPECT_EQ(MusicIndex(manager), 1);
}

// Runs with a mixer that has no groups at all, as the flag leaves out the parent and the music
// group too.
class AudioManagerWithoutSfxGroupTest : public AudioManagerTest {
protected:
    // Set in the constructor because SetUp already reads the flag, and a test body would come too
    // late.
    AudioManagerWithoutSfxGroupTest() { withSfxGroup = false; }
};

TEST_F(AudioManagerWithoutSfxGroupTest, EffectsStillPlayUnroutedAfterAnError) {
    AudioManager& manager = StartedManager();
    EXPECT_TRUE(TestLog::Has(engine->log(), LogLevel::Error, "no group \"Master/SFX\""));
    ASSERT_EQ(manager.tracksLow.size(), 8u);
    // Without a group the sources are still made but stay unrouted, so a missing group costs the
    // routing and not the sound.
    EXPECT_EQ(manager.tracksLow[0]->source->outputAudioMixerGroup, nullptr);
    AudioTrack* track = manager.PlaySound("Short", SoundPriority::LOW, 1.0f, false);
    ASSERT_NE(track, nullptr);
    EXPECT_TRUE(track->playing());
}

TEST_F(AudioManagerTest, InstanceIsClearedWithItsManager) {
    AudioManager& manager = StartedManager();
    ASSERT_EQ(AudioManager::Instance, &manager);
    engine->scene().Destroy(manager.gameObject());
    // Instance is checked only after a frame has followed Destroy. From here on `manager` must not
    // be used, so the test looks at nothing but the static pointer.
    Step();
    EXPECT_EQ(AudioManager::Instance, nullptr);
}

}  // namespace
