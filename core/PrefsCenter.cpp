// Stored settings over the engine's key-value store.
#include "core/PrefsCenter.h"

#include <limits>

#include "platform/Engine.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace OrvaneGames {

namespace {
// Gives the game typed access to a key-value store of ints and strings, with booleans kept as 1 or
// 0 and enumerations by name. The single-value accessors go through the private getters and
// setters, whose writes are saved at once, while the list of own answers talks to the store
// directly and saves once at its end. An absent key reads as 0, false or an empty string, so a
// caller cannot tell it from such a stored value.
Platform::KeyValueStore& Store() { return Platform::Engine::Get().store(); }
const std::string kAnswerSourceKey = "AnswerSource";
std::string OwnAnswerKey(int slot) { return "OwnAnswer" + std::to_string(slot); }
}  // namespace

int PrefsCenter::GetInt(const std::string& key) { return Store().GetInt(key, 0); }

// Saves on each call, so a run of writes costs one save apiece; SetOwnAnswers avoids that by using
// the store itself.
void PrefsCenter::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
    Store().Save();
}

// Only 1 counts as true; any other stored number, such as 2 or -1, reads as false.
bool PrefsCenter::GetBool(const std::string& key) { return Store().GetInt(key, 0) == 1; }

void PrefsCenter::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

std::string PrefsCenter::GetString(const std::string& key) { return Store().GetString(key, ""); }

void PrefsCenter::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
    Store().Save();
}

int PrefsCenter::AppStartCount() { return GetInt("AppStartCount"); }
void PrefsCenter::SetAppStartCount(int value) { SetInt("AppStartCount", value); }
int PrefsCenter::GameStartCount() { return GetInt("GameStartCount"); }
void PrefsCenter::SetGameStartCount(int value) { SetInt("GameStartCount", value); }
int PrefsCenter::GamesCompleteQTY() { return GetInt("GamesCompleteQTY"); }
void PrefsCenter::SetGamesCompleteQTY(int value) { SetInt("GamesCompleteQTY", value); }
// The key lacks the "Saved" of the accessor's name. Keys must stay as they are, or values stored
// by earlier runs would read as 0.
int PrefsCenter::LaterRateGameStartSaved() { return GetInt("LaterRateGameStart"); }
void PrefsCenter::SetLaterRateGameStartSaved(int value) { SetInt("LaterRateGameStart", value); }
int PrefsCenter::Language() { return GetInt("Language"); }
void PrefsCenter::SetLanguage(int value) { SetInt("Language", value); }
int PrefsCenter::AnswersShown() { return GetInt("AnswersShown"); }
// The test comes before the addition because signed overflow is undefined. Nothing is stored here:
// the caller hands the result to a setter.
int PrefsCenter::Incremented(int counter) { return counter == std::numeric_limits<int>::max() ? counter : counter + 1; }

void PrefsCenter::SetAnswersShown(int value) { SetInt("AnswersShown", value); }

// Since the flag says "off" and an absent key reads as false, shake input is on until the player's
// choice is stored; vibration below works the same way.
bool PrefsCenter::IsShakeInputOff() { return GetBool("IsShakeInputOff"); }
void PrefsCenter::SetIsShakeInputOff(bool value) { SetBool("IsShakeInputOff", value); }
bool PrefsCenter::IsVibrationOff() { return GetBool("IsVibrationOff"); }
void PrefsCenter::SetIsVibrationOff(bool value) { SetBool("IsVibrationOff", value); }

std::string PrefsCenter::MuteMusic() { return GetString("MuteMusic"); }
void PrefsCenter::SetMuteMusic(const std::string& value) { SetString("MuteMusic", value); }
std::string PrefsCenter::MuteSFX() { return GetString("MuteSFX"); }
void PrefsCenter::SetMuteSFX(const std::string& value) { SetString("MuteSFX", value); }

std::string_view PrefsCenter::RateUsStatusName(RateUsStatus status) {
    return Platform::EnumName(rateUsStatusNames, status, "NotShownYet");
}

PrefsCenter::RateUsStatus PrefsCenter::RateUs() {
    const std::string text = GetString(_rateUsStatusStringName);
    // Nothing stored yet is the normal case on a first run, so it returns before the parse and
    // logs no error.
    if (text.empty()) return RateUsStatus::NotShownYet;
    if (auto status = ParseEnum<RateUsStatus>(text)) return *status;
    Platform::LogError("Stored RateUsStatus \"" + text + "\" names no status; read as NotShownYet");
    return RateUsStatus::NotShownYet;
}

// The name is stored, not the number, so renumbering the statuses leaves stored values readable,
// while renaming one in the table does not.
void PrefsCenter::SetRateUs(RateUsStatus status) {
    SetString(_rateUsStatusStringName, std::string(RateUsStatusName(status)));
}

bool PrefsCenter::ShopBadge() { return GetBool("ShopBadge"); }
void PrefsCenter::SetShopBadge(bool value) { SetBool("ShopBadge", value); }

std::string_view PrefsCenter::AnswerSourceName(AnswerSource source) {
    return Platform::EnumName(answerSourceNames, source, "BALL");
}

PrefsCenter::AnswerSource PrefsCenter::GetAnswerSource() {
    const std::string text = GetString(kAnswerSourceKey);
    if (text.empty()) return AnswerSource::BALL;
    if (auto source = ParseEnum<AnswerSource>(text)) return *source;
    // The bad name is not replaced in the store, so this line is logged at each read until
    // SetAnswerSource writes a valid one.
    Platform::LogError("Stored AnswerSource \"" + text + "\" names no source; the ball answers with its own");
    return AnswerSource::BALL;
}

void PrefsCenter::SetAnswerSource(AnswerSource source) {
    SetString(kAnswerSourceKey, std::string(AnswerSourceName(source)));
}

// Positions in the result are not slot numbers: with only slots 0 and 2 filled, the answer from
// slot 2 comes back at index 1.
std::vector<std::string> PrefsCenter::OwnAnswers() {
    std::vector<std::string> answers;
    auto& store = Store();
    for (int slot = 0; slot < kOwnAnswerSlots; ++slot) {
        std::string text = store.GetString(OwnAnswerKey(slot));
        if (!text.empty()) answers.push_back(std::move(text));
    }
    return answers;
}

// Stores at most kOwnAnswerSlots answers and ignores the rest. With three answers, slots 0 to 2
// are written and any keys left in 3 to 49 are deleted, so a shorter list does not bring old
// answers back. An empty answer takes up its slot but is skipped by OwnAnswers.
void PrefsCenter::SetOwnAnswers(const std::vector<std::string>& answers) {
    auto& store = Store();
    for (int slot = 0; slot < kOwnAnswerSlots; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        if (at < answers.size())
            store.SetString(OwnAnswerKey(slot), answers[at]);
        else if (store.HasKey(OwnAnswerKey(slot)))
            store.DeleteKey(OwnAnswerKey(slot));
    }
    // One commit for the whole list: a crash leaves the old list or the new one.
    store.Save();
}

// The ball type is part of the key, so type "X" uses "XUnlocked" and "XInUse"; changing a type's
// string loses its stored flags.
bool PrefsCenter::GetIsBallUnlocked(const std::string& ballType) { return GetBool(ballType + "Unlocked"); }
void PrefsCenter::SetIsBallUnlocked(const std::string& ballType, bool value) { SetBool(ballType + "Unlocked", value); }
bool PrefsCenter::GetIsBallInUse(const std::string& ballType) { return GetBool(ballType + "InUse"); }
// Touches this ball's flag alone; the flag of a ball used before stays set until the caller clears
// it.
void PrefsCenter::SetIsBallInUse(const std::string& ballType, bool value) { SetBool(ballType + "InUse", value); }

}  // namespace OrvaneGames
