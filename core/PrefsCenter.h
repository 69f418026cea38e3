// Every setting and counter kept between runs: one key in the persistent store each, a typed
// accessor each, and a flush after every write. Nothing is cached: every read goes to the store.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

namespace OrvaneGames {

class PrefsCenter {
public:
    enum class RateUsStatus { NotShownYet = 0, Later = 1, BannedToShow = 2, Rated = 3 };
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

    // A skin was unlocked during play and the shop has not been opened since: its button wears a badge.
    static bool ShopBadge();
    static void SetShopBadge(bool value);

    static bool GetIsBallUnlocked(const std::string& ballType);
    static void SetIsBallUnlocked(const std::string& ballType, bool value);
    static bool GetIsBallInUse(const std::string& ballType);
    static void SetIsBallInUse(const std::string& ballType, bool value);

private:
    static int GetInt(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static bool GetBool(const std::string& key);
    static void SetBool(const std::string& key, bool value);
    static std::string GetString(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
};

}  // namespace OrvaneGames
