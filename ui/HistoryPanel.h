// The history panel: the last answers, newest first, a page of rows at a time. Each row shows the
// answer's words and, under them, its time, its skin and whether it was one of the player's own; the
// row is a control whose label says all of it, so that the keyboard walks the rows and a screen reader
// reads them, and pressing one reads it out again. The pages turn with Newer and Older.
#pragma once

#include <string>
#include <vector>

#include "gameplay/AnswerHistory.h"
#include "platform/Component.h"

namespace Platform {
class GameObject;
class UIButton;
class UITextMeshLabel;
}  // namespace Platform

class HistoryPanel : public Platform::Component {
public:
    struct Row {
        Platform::GameObject* object = nullptr;  // carries the UIButton
        Platform::UITextMeshLabel* answer = nullptr;
        Platform::UITextMeshLabel* details = nullptr;
    };
    // Set by the scene.
    std::vector<Row> rows;
    Platform::GameObject* newerButton = nullptr;
    Platform::GameObject* olderButton = nullptr;
    Platform::UITextMeshLabel* pageLabel = nullptr;
    Platform::GameObject* emptyLabel = nullptr;

    int page() const { return page_; }
    int pageCount() const;
    void ShowNewer();
    void ShowOlder();
    // Reads the history again and fills the rows of the page shown.
    void Refresh();

    // "2026-01-01 12:00 · Classic · Your own": the line under an answer, in the current language.
    static std::string DetailsLine(const OrvaneGames::Lumora::HistoryEntry& entry);

protected:
    void OnEnable() override;

private:
    std::vector<OrvaneGames::Lumora::HistoryEntry> entries_;
    int page_ = 0;
};
