// Filling the history panel's page.
#include "ui/HistoryPanel.h"

#include <algorithm>

#include "localization/LocalizationManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/WallClock.h"
#include "shop/BallsContentHolder.h"

namespace {

// Without a localization manager the key itself is shown.
std::string Text(const std::string& key) {
    return LocalizationManager::Instance ? LocalizationManager::Instance->GetLocalizedTextValue(key) : key;
}

// The skin's name in the current language; a skin the catalogue no longer holds shows its stored name.
std::string SkinName(const std::string& stored) {
    // Entries keep the ball type's name, not a localization key, so the catalogue is searched for
    // the type with that name; the first match wins.
    if (BallsContentHolder::Instance)
        for (const auto& skin : BallsContentHolder::Instance->catalogue())
            if (BallTypeName(skin.ballType) == stored) return Text(skin.nameLocalizationKey);
    return stored;
}

}  // namespace

std::string HistoryPanel::DetailsLine(const OrvaneGames::Lumora::HistoryEntry& entry) {
    auto& engine = Platform::Engine::Get();
    const auto& clock = Platform::WallClock::Of(engine);
    std::string line = Platform::WallClock::FormatMinutes(clock.Local(entry.time)) + " · " + SkinName(entry.skin);
    if (entry.own) line += " · " + Text("UI_HISTORY_OWN");
    return line;
}

int HistoryPanel::pageCount() const {
    // Counts at least one row per page, so that an empty row list cannot cause a division by zero.
    const int perPage = std::max(static_cast<int>(rows.size()), 1);
    // Rounds up: 11 entries on 5 rows give (11 + 4) / 5 = 3 pages. No entries give 0, raised to 1
    // so that the clamp in Refresh keeps a valid range.
    return std::max(1, (static_cast<int>(entries_.size()) + perPage - 1) / perPage);
}

void HistoryPanel::OnEnable() {
    page_ = 0;
    Refresh();
}

void HistoryPanel::ShowNewer() {
    if (page_ == 0) return;
    --page_;
    Refresh();
}

void HistoryPanel::ShowOlder() {
    // Judged by the entries of the last Refresh; the next one clamps the page against the new
    // list.
    if (page_ + 1 >= pageCount()) return;
    ++page_;
    Refresh();
}

void HistoryPanel::Refresh() {
    entries_ = OrvaneGames::Lumora::AnswerHistory::Entries();
    // Must follow the read above: pageCount() works from entries_, and a shorter history may have
    // left page_ past the end.
    page_ = std::clamp(page_, 0, pageCount() - 1);
    // Page 2 with 5 rows starts at entry 10; with 11 entries just its first row is shown.
    const std::size_t first = static_cast<std::size_t>(page_) * rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const bool shown = first + i < entries_.size();
        if (row.object) row.object->SetActive(shown);
        // A hidden row has no entry, so going on would index past the end of entries_.
        if (!shown) continue;
        const auto& entry = entries_[first + i];
        const std::string details = DetailsLine(entry);
        if (row.answer) row.answer->text = entry.text;
        if (row.details) row.details->text = details;
        if (auto* button = row.object ? row.object->GetComponent<Platform::UIButton>() : nullptr)
            button->accessibleLabel = entry.text + ". " + details;
    }
    if (emptyLabel) emptyLabel->SetActive(entries_.empty());
    if (newerButton) newerButton->SetActive(page_ > 0);
    if (olderButton) olderButton->SetActive(page_ + 1 < pageCount());
    if (pageLabel)
        pageLabel->text = entries_.empty() ? "" : std::to_string(page_ + 1) + " / " + std::to_string(pageCount());
}
