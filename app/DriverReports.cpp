// Formatting of the driver's reports.
#include "app/DriverReports.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <variant>

#include "app/ControlLookup.h"
#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "core/PrefsCenter.h"
#include "gameplay/AnswerHistory.h"
#include "gameplay/InputManager.h"
#include "localization/LocalizationManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/backends/render/KeyboardFocus.h"
#include "shop/BallShopCard.h"
#include "shop/BallShopCardParamSet.h"
#include "shop/BallsContentHolder.h"
#include "shop/PanelBallsHandler.h"
#include "ui/SkinUnlockNotice.h"
#include "ui/UI_Manager.h"

namespace Lumora::App {

namespace {
// The shortest text that reads back as the same float, in plain decimals for everyday magnitudes
// (what std::to_chars gives, which not every standard library here offers for floats).
std::string FloatText(float value) {
    // Room to spare: the plain form has at most a sign, seven digits, a point and nine decimals,
    // and the other form is shorter.
    char buffer[64];
    const float magnitude = std::fabs(value);
    // Zero is tested by itself because it fails the lower bound. NaN and infinity fail the range
    // test and take the %g form.
    const bool plain = magnitude == 0.0f || (magnitude >= 1e-4f && magnitude < 1e7f);
    // The precision counts decimals for %f but significant digits for %g, where 0 means the same
    // as 1, hence the two starting values. For 0.1f the first pass prints "0", which reads back as
    // 0, and the second prints "0.1", which matches and ends the loop.
    for (int precision = plain ? 0 : 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, plain ? "%.*f" : "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}
}  // namespace

std::string StateLine(const SceneHandles& handles) {
    // The managers may be absent; their fields then get a default, so the line can be printed
    // without a full scene.
    const GameplayState gameplay =
        GameManager::Instance ? GameManager::Instance->GetCurrentGameState() : GameplayState::Menu;
    const UI_State screen = UI_Manager::Instance ? UI_Manager::Instance->currentState : UI_State::MenuSettings;
    const Language language =
        LocalizationManager::Instance ? LocalizationManager::Instance->currentLanguage : Language::DEFAULT;
    // Stays DEFAULT when there is no holder or no entry is in use.
    std::string skin = "DEFAULT";
    if (BallsContentHolder::Instance) {
        if (const auto* entry = BallsContentHolder::Instance->GetInUseBallParamSet())
            skin = std::string(BallTypeName(entry->ballType));
    }
    std::string s = "state gameplay=";
    s += GameplayStateName(gameplay);
    s += " screen=";
    s += UIStateName(screen);
    s += " language=";
    s += LanguageName(language);
    s += " skin=" + skin;
    // These two fields appear only when the scene has an unlock notice, so whoever parses the line
    // should look fields up by name, not by position.
    if (const auto* notice = handles.unlockNotice) {
        s += notice->badgeShown() ? " shopBadge=1" : " shopBadge=0";
        s += " notice=\"" + notice->shownMessage() + '"';
    }
    s += " answer=\"" + (handles.answerDisplay ? handles.answerDisplay->text : std::string()) + '"';
    return s;
}

std::string PrefsLines(const Platform::KeyValueStore& store) {
    std::string s;
    for (const auto& [key, value] : store.entries()) {
        s += "pref " + key + ' ';
        // Whatever is neither an int32 nor a float is taken as a string; std::get would throw
        // bad_variant_access if the store gained a further type.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            s += "int " + std::to_string(*i);
        else if (const auto* f = std::get_if<float>(&value))
            s += "float " + FloatText(*f);
        else
            s += "string \"" + std::get<std::string>(value) + '"';
        s += '\n';
    }
    return s;
}

std::string PanelsLine(const SceneHandles& handles) {
    std::string line = "panels";
    // Without the manager the line is the bare word, and the confirmation is not looked at either.
    if (!UI_Manager::Instance) return line;
    for (const auto* panel : UI_Manager::Instance->PanelList())
        if (panel && panel->activeInHierarchy()) line += " " + panel->name;
    if (handles.deleteConfirm && handles.deleteConfirm->activeInHierarchy()) line += " " + handles.deleteConfirm->name;
    return line;
}

std::string HistoryLines() {
    std::string out;
    int n = 0;
    for (const auto& entry : OrvaneGames::Lumora::AnswerHistory::Entries()) {
        out += "history " + std::to_string(++n) + " \"" + entry.text + "\" skin=";
        out += entry.skin;
        // The std::string wrapper is needed because + cannot join two char pointers.
        out += std::string(" own=") + (entry.own ? "1" : "0") + '\n';
    }
    return out;
}

float ShakeThreshold() { return InputManager::GetInstance().shakeDetectionThreshold; }

void PrintMenuEvents(const SceneHandles& handles, std::ostream& out) {
    if (!handles.menuStateMachine) return;
    // The listeners are added beside existing ones, so a second call would print each event twice.
    // They hold `out` by reference, so the stream must outlive the last event; events from before
    // this call are not printed.
    handles.menuStateMachine->onTriggerSet.push_back(
        [&out](const std::string& name) { out << "event trigger " << name << std::endl; });
    handles.menuStateMachine->onStateEnter.push_back(
        [&out](const std::string& name) { out << "event enter " << name << std::endl; });
}

}  // namespace Lumora::App

namespace Lumora::App {

std::string AudioLine() {
    const AudioManager* audio = AudioManager::Instance;
    // Has the same fields in the same order as the full line, with -1 as the track, so a parser
    // needs no special case.
    if (!audio) return "audio music=-1 playing=0 arrived=0 muteMusic=0 muteSFX=0 effects=";
    const bool playing = audio->musicSource && audio->musicSource->isPlaying();
    // A track fetched after start-up plays from when it has arrived.
    const bool arrived = audio->musicSource && audio->musicSource->clip && audio->musicSource->clip->loaded;
    std::string s = "audio music=" + std::to_string(audio->lastTrackID) + " playing=" + (playing ? "1" : "0") +
                    " arrived=" + (arrived ? "1" : "0") + " muteMusic=" + (audio->muteMusic ? "1" : "0") +
                    " muteSFX=" + (audio->muteSFX ? "1" : "0") + " effects=";
    // Names are joined with commas, going through the low, medium and high pools in turn: playing
    // tracks A and B give "effects=A,B", and silence leaves a bare "effects=".
    bool first = true;
    for (const auto* pool : {&audio->tracksLow, &audio->tracksMed, &audio->tracksHigh}) {
        for (const auto& track : *pool) {
            if (!track || !track->playing()) continue;
            s += (first ? "" : ",") + track->name;
            first = false;
        }
    }
    return s;
}

std::string ShopLines() {
    std::string s;
    const auto* holder = BallsContentHolder::Instance;
    // Without a shop panel the result is empty rather than a placeholder line.
    if (!holder || !holder->panelBallsHandler) return {};
    for (const auto* card : holder->panelBallsHandler->cards()) {
        s += "card ";
        s += BallTypeName(card->ballType);
        s += std::string(" unlocked=") + (card->isUnlocked ? "1" : "0") + " inuse=" + (card->isInUse ? "1" : "0") +
             " scale=" + FloatText(card->ballScale()) + '\n';
    }
    return s;
}

std::string OwnAnswersLines() {
    std::string s;
    int number = 0;
    for (const auto& answer : OrvaneGames::PrefsCenter::OwnAnswers())
        s += "own " + std::to_string(++number) + " \"" + answer + "\"\n";
    return s;
}

std::string ControlsLines(Platform::Engine& engine) {
    std::string out;
    // The printed name comes from ControlName, which checks it against FindControl, the same
    // lookup ClickControl uses.
    for (const auto& control : Platform::Render::KeyboardFocus::ControlsOnScreen(engine)) {
        out += "control " + ControlName(engine.scene(), control.button->gameObject()) + " \"" + control.label + '"';
        using Toggle = Platform::UIButton::ToggleState;
        // An ordinary button prints neither word, which keeps it apart from a switch that is off.
        if (control.button->toggleState != Toggle::None)
            out += control.button->toggleState == Toggle::On ? " on" : " off";
        if (control.button->focused) out += " focused";
        // The text field is looked up on the button's own object; a null result adds nothing.
        if (const auto* field = control.button->gameObject().GetComponent<Platform::UITextField>();
            field && field->editing)
            out += " editing";
        out += '\n';
    }
    return out;
}

}  // namespace Lumora::App
