// Adding, removing and listing the player's own answers, and the choice of source.
#include "ui/OwnAnswersPanel.h"

#include <algorithm>

#include "core/PrefsCenter.h"
#include "localization/LocalizationAgent.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

// Edits the stored list of own answers and the choice of answer source, and draws both. Add,
// Remove and CycleSource each read the store, write the change back and then call Refresh, which
// reads the store again. The panel therefore keeps no copy of the list, just the page number and
// the last refusal. The message line is set after Refresh, which leaves it alone, and opening the
// panel resets page, refusal and message.
OwnAnswersPanel* OwnAnswersPanel::Instance = nullptr;

namespace {

using OrvaneGames::PrefsCenter;
using OrvaneGames::Lumora::OwnAnswerRefusal;
using OrvaneGames::Lumora::OwnAnswerRules;

// NONE has no message and gives an empty key; Add asks for a key after a real refusal.
const char* RefusalKey(OwnAnswerRefusal refusal) {
    switch (refusal) {
        case OwnAnswerRefusal::EMPTY: return "UI_OWN_REFUSE_EMPTY";
        case OwnAnswerRefusal::DUPLICATE: return "UI_OWN_REFUSE_DUPLICATE";
        case OwnAnswerRefusal::TOO_LONG: return "UI_OWN_REFUSE_LONG";
        case OwnAnswerRefusal::TOO_MANY: return "UI_OWN_REFUSE_MANY";
        case OwnAnswerRefusal::UNDRAWABLE: return "UI_OWN_REFUSE_CHAR";
        case OwnAnswerRefusal::COLOR_TAG: return "UI_OWN_REFUSE_TAG";
        case OwnAnswerRefusal::NONE: break;
    }
    return "";
}

// BALL leaves the switch and shares the final return with any value not listed.
const char* SourceKey(PrefsCenter::AnswerSource source) {
    switch (source) {
        case PrefsCenter::AnswerSource::MINE: return "UI_OWN_SOURCE_MINE";
        case PrefsCenter::AnswerSource::BOTH: return "UI_OWN_SOURCE_BOTH";
        case PrefsCenter::AnswerSource::BALL: break;
    }
    return "UI_OWN_SOURCE_BALL";
}

}  // namespace

OwnAnswersPanel::~OwnAnswersPanel() {
    if (Instance == this) Instance = nullptr;
}

void OwnAnswersPanel::OnEnable() {
    refusal_ = OwnAnswerRefusal::NONE;
    page_ = 0;
    ClearMessage();
    Refresh();
}

void OwnAnswersPanel::ClearMessage() {
    if (message) message->gameObject().SetActive(false);
}

// The text to announce is read last, once the line is active and has its answer and key. Messages
// without an answer pass an empty one, so that an earlier action's words are not kept.
void OwnAnswersPanel::Say(const std::string& key, const std::string& answer) {
    if (!message) return;
    message->gameObject().SetActive(true);
    message->SetTemplate("%ANSWER%", answer);
    message->SetKey(key);
    // Read out too: the line changes where a screen reader is not looking.
    if (!message->localizedText.empty()) Platform::Engine::Get().device().Announce(message->localizedText);
}

OwnAnswerRefusal OwnAnswersPanel::Add() {
    auto list = PrefsCenter::OwnAnswers();
    // Trimmed before the check, so the text stored is exactly the text that was checked. A missing
    // field counts as empty text.
    const std::string answer = OwnAnswerRules::Trim(field ? field->text : std::string());
    refusal_ = OwnAnswerRules::Check(answer, list);
    if (refusal_ != OwnAnswerRefusal::NONE) {
        // A refusal leaves both the field and the stored list as they were, so the player can
        // correct the text.
        Say(RefusalKey(refusal_));
        return refusal_;
    }
    list.push_back(answer);
    PrefsCenter::SetOwnAnswers(list);
    if (field) field->SetText({});
    // Turns to the page that holds the new answer, which is last in the list: the 11th with 5 rows
    // gives 10 / 5 = 2, the third page.
    page_ = static_cast<int>(list.size() - 1) / static_cast<int>(std::max<std::size_t>(rows.size(), 1));
    Refresh();
    // Comes after the field is emptied, since a change of the field is what ClearMessage answers
    // to, and it would hide this line.
    Say("UI_OWN_ADDED", answer);
    return refusal_;
}

void OwnAnswersPanel::Remove(int index) {
    auto list = PrefsCenter::OwnAnswers();
    // A bad index changes nothing. The log counts from 1, as the remove controls' names do.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Platform::LogError("OwnAnswersPanel: there is no own answer " + std::to_string(index + 1));
        return;
    }
    // Copied before the erase, because the message still needs the words.
    const std::string answer = list[static_cast<std::size_t>(index)];
    list.erase(list.begin() + index);
    PrefsCenter::SetOwnAnswers(list);
    Refresh();
    Say("UI_OWN_REMOVED", answer);
}

void OwnAnswersPanel::CycleSource() {
    using Source = PrefsCenter::AnswerSource;
    const Source now = PrefsCenter::GetAnswerSource();
    const Source next = now == Source::BALL ? Source::MINE : now == Source::MINE ? Source::BOTH : Source::BALL;
    PrefsCenter::SetAnswerSource(next);
    Refresh();
    // Choosing MINE or BOTH with an empty list is stored all the same; the message tells the
    // player about the fallback.
    if (next != Source::BALL && PrefsCenter::OwnAnswers().empty()) Say("UI_OWN_FALLBACK");
}

void OwnAnswersPanel::TurnPage(int direction) {
    // Needs no bounds check: turning back from page 0 gives -1, which Refresh clamps to 0.
    page_ += direction;
    Refresh();
}

void OwnAnswersPanel::Refresh() {
    const auto list = PrefsCenter::OwnAnswers();
    const auto source = PrefsCenter::GetAnswerSource();
    if (sourceLabel) sourceLabel->SetKey(SourceKey(source));
    if (status) {
        if (list.empty()) {
            status->SetKey(source == PrefsCenter::AnswerSource::BALL ? "UI_OWN_NONE" : "UI_OWN_FALLBACK");
        } else {
            status->SetTemplate("%COUNT%", std::to_string(list.size()));
            status->SetTemplate("%MAX%", std::to_string(OwnAnswerRules::kMaxCount));
            status->SetKey("UI_OWN_COUNT");
        }
    }
    const int perPage = static_cast<int>(std::max<std::size_t>(rows.size(), 1));
    const int count = static_cast<int>(list.size());
    const int pages = std::max(1, (count + perPage - 1) / perPage);
    // Removing the sixth answer with 5 rows leaves one page, so page_ goes from 1 to 0 instead of
    // showing an empty page.
    page_ = std::clamp(page_, 0, pages - 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // The place in the whole list: page 1, row 2 with 5 rows gives 7.
        const int index = page_ * perPage + static_cast<int>(r);
        const bool shown = index < count;
        if (row.object) row.object->SetActive(shown);
        if (!shown) continue;
        const std::string& answer = list[static_cast<std::size_t>(index)];
        if (row.text) row.text->text = answer;
        // Rows are reused from page to page, so the control is renamed on each refresh; index 7
        // becomes "OwnAnswerDelete8".
        if (row.remove) row.remove->gameObject().name = "OwnAnswerDelete" + std::to_string(index + 1);
        if (row.removeLabel) {
            row.removeLabel->SetTemplate("%NUMBER%", std::to_string(index + 1));
            row.removeLabel->SetTemplate("%ANSWER%", answer);
        }
    }
    if (previousPage) previousPage->SetActive(page_ > 0);
    if (nextPage) nextPage->SetActive(page_ < pages - 1);
}
