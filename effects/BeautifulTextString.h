// Makes a plain text appear letter by letter: every frame of the effect it rebuilds `stringFinal`, the
// text with colour tags before chosen characters, a soft gradient between a trailing and a leading edge.
// It draws nothing; the owner of the text display shows `stringFinal`.
//
// Lengths and positions count UTF-16 code units, so that a tag lands where it would in any UTF-16 text
// system; the strings themselves are UTF-8. A tag that falls inside a surrogate pair splits the character,
// and each half comes out as U+FFFD so that `stringFinal` stays valid UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Math.h"

class BeautifulTextString : public Platform::Component {
public:
    struct StringInsertion {
        int position = 0;  // index of the character in `stringOriginal` before which `str` goes
        std::string str;
    };

    // Starts an appear on the current `stringOriginal` and builds the first `stringFinal` at once;
    // nothing happens unless `animateAppear` is set.
    void SmoothAppear();
    bool SmoothAppearIsFinished() const { return !isChangingAppear; }
    void SetOriginalString(const std::string& newString) { stringOriginal = newString; }
    const std::string& GetFinalString() const { return stringFinal; }
    // The two halves of one build.
    void GenerateInsertions(float appearTimeCurrent_);
    void BuildString();

    // "<color=#RRGGBBAA>" with each channel truncated to a byte.
    static std::string ColorTag(Platform::Color color);

    std::string stringOriginal;
    std::string stringFinal;
    Platform::Color idleColor;
    bool isChanging = false;
    float currentTime = 0.0f;
    std::vector<StringInsertion> insertions;
    bool animateAppear = false;
    bool isChangingAppear = false;
    float appearTimeFull = 0.0f;
    float appearTimeExtra = 0.0f;
    float appearTimeDelay = 0.0f;
    Platform::AnimationCurve curveAppearPosition = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Platform::Color hiddenColor;
    float appearZoneLength = 0.0f;
    bool appearZoneFixed = false;
    int appearZoneLengthFixed = 0;
    float appearTimeCurrent = 0.0f;
    int currentAppearLeftPos = 0;
    int currentAppearRightPos = 0;

protected:
    void Update() override;
};
