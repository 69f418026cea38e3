// Every setting and counter kept between runs: one key in the persistent store each, a typed
// accessor each, and a flush after every write. Nothing is cached: every read goes to the store.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EnumNames.h"

namespace OrvaneGames {

class PrefsCenter {
public:
    enum class RateUsStatus { NotShownYet = 0, Later = 1, BannedToShow = 2, Rated = 3 };
    static constexpr Platform::EnumNameTable<RateUsStatus, 4> rateUsStatusNames{{
        {RateUsStatus::NotShownYet, "NotShownYet"},
        {RateUsStatus::Later, "Later"},
        {RateUsStatus::BannedToShow, "BannedToShow"},
        {RateUsStatus::Rated, "Rated"},
    }};
    static inline const std::string _rateUsStatusStringName = "RateUsStatus";

    // A counter one higher; at the largest int it stays there rather than wrapping to a negative count.
    static int Incremented(int counter);

    static int AppStartCount();
    static void SetAppStartCount(int value);
    static int GameStartCount();
    static void SetGameStartCount(int value);
    static int GamesCompleteQTY();
    static void SetGamesCompleteQTY(int value);
    static int LaterRateGameStartSaved();
    static void SetLaterRateGameStartSaved(int value);
    static int Language();
    static void SetLanguage(int value);
    // Answers shown over all runs; locked skins unlock by it.
    static int AnswersShown();
    static void SetAnswersShown(int value);

    static bool IsShakeInputOff();
    static void SetIsShakeInputOff(bool value);
    static bool IsVibrationOff();
    static void SetIsVibrationOff(bool value);

    static std::string MuteMusic();
    static void SetMuteMusic(const std::string& value);
    static std::string MuteSFX();
    static void SetMuteSFX(const std::string& value);

    // A stored name that matches no status (only a store changed from outside can hold one) is logged
    // and read as NotShownYet, so the prompt keeps its schedule instead of failing.
    static RateUsStatus RateUs();
    static void SetRateUs(RateUsStatus status);
    static std::string_view RateUsStatusName(RateUsStatus status);

    // What the ball answers with: its own answers, the player's, or both. Stored by name under
    // "AnswerSource"; absent (a store from before own answers) or unknown reads as BALL.
    enum class AnswerSource { BALL = 0, MINE = 1, BOTH = 2 };
    static constexpr Platform::EnumNameTable<AnswerSource, 3> answerSourceNames{{
        {AnswerSource::BALL, "BALL"},
        {AnswerSource::MINE, "MINE"},
        {AnswerSource::BOTH, "BOTH"},
    }};
    static AnswerSource GetAnswerSource();
    static void SetAnswerSource(AnswerSource source);
    static std::string_view AnswerSourceName(AnswerSource source);

    // The player's own answers, one key per answer: "OwnAnswer0" to "OwnAnswer49", in list order. A
    // slot that is missing or empty (a store salvaged in part) is skipped, so one lost entry costs that
    // answer and no other; writing the list stores every slot again and removes the ones after it.
    static constexpr int kOwnAnswerSlots = 50;
    static std::vector<std::string> OwnAnswers();
    static void SetOwnAnswers(const std::vector<std::string>& answers);

    // The value of `T` named `value`, compared without regard to case (a stored name may have been
    // written by hand); none when no name matches, so the caller picks its own fallback. An
    // enumeration becomes readable here by an overload of NamesOf.
    template <class T>
    static std::optional<T> ParseEnum(std::string_view value) {
        return Platform::EnumFromName(NamesOf(static_cast<T*>(nullptr)), value, Platform::NameMatch::IgnoreCase);
    }

    static bool GetIsBallUnlocked(const std::string& ballType);
    static void SetIsBallUnlocked(const std::string& ballType, bool value);
    static bool GetIsBallInUse(const std::string& ballType);
    static void SetIsBallInUse(const std::string& ballType, bool value);

private:
    static constexpr const Platform::EnumNameTable<RateUsStatus, 4>& NamesOf(RateUsStatus*) {
        return rateUsStatusNames;
    }
    static constexpr const Platform::EnumNameTable<AnswerSource, 3>& NamesOf(AnswerSource*) {
        return answerSourceNames;
    }

    static int GetInt(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool value);
    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
};

}  // namespace OrvaneGames
