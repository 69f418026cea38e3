// Lays out the history panel and the game screen's History and Share controls.
#include "app/HistoryPanelBuilder.h"

#include <string>

#include "app/UiFactory.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/HistoryPanel.h"
#include "ui/ShareAnswer.h"

namespace Lumora::App {

namespace {
using Platform::Color;
using Platform::GameObject;

const Color kRowColor{0.16f, 0.13f, 0.32f, 1.0f};
const Color kQuietButton{0.3f, 0.26f, 0.55f, 1.0f};
// The line under an answer: quieter than the answer, still 4.5:1 on the row.
const Color kDetailsColor{0.78f, 0.76f, 0.9f, 1.0f};
// Changing this also means checking the row positions in BuildHistoryPanel, which are fixed
// numbers.
constexpr int kRowsPerPage = 6;

// Restyles a finished button. Its object must already carry a UIImage, as the pointer is used
// without a check.
void Quiet(Platform::UIButton& button) {
    auto* image = button.gameObject().GetComponent<Platform::UIImage>();
    image->sprite = "panel";
    image->color = kQuietButton;
}

// Unlike the MakeLabel calls below, this takes no text key: the label is created without a text,
// and the caller keeps the reference to set it up further.
Platform::UITextMeshLabel& PlainLabel(GameObject& parent, const std::string& name, UiBox box, float fontSize) {
    GameObject& object = MakeUiObject(parent, name, box);
    auto& label = object.AddComponent<Platform::UITextMeshLabel>();
    label.fontSize = fontSize;
    return label;
}
}  // namespace

void BuildHistoryPanel(GameObject& panel, std::function<void()> close) {
    MakeLabel(panel, "HistoryTitle", {{0.5f, 0.5f}, {0.0f, 630.0f}, {900.0f, 110.0f}}, "UI_HISTORY", 76.0f);
    // The component is added before the controls because the loop fills its rows and the paging
    // buttons' callbacks capture it by reference. It must live as long as those buttons can be
    // pressed.
    auto& history = panel.AddComponent<HistoryPanel>();
    history.pageLabel = &PlainLabel(panel, "HistoryPage", {{0.5f, 0.5f}, {0.0f, 545.0f}, {600.0f, 60.0f}}, 38.0f);
    history.pageLabel->color = kDetailsColor;
    // Rows are 165 high and 180 apart, which leaves a gap of 15. The first is at 420 and the sixth
    // at 420 - 5 * 180 = -480; a seventh would be at -660, on top of the buttons at -650.
    constexpr float kTop = 420.0f, kStep = 180.0f;
    for (int i = 0; i < kRowsPerPage; ++i) {
        const std::string name = "HistoryRow" + std::to_string(i + 1);
        GameObject& row =
            MakeImage(panel, name, {{0.5f, 0.5f}, {0.0f, kTop - kStep * i}, {880.0f, 165.0f}}, "panel", kRowColor);
        // The click handler captures this reference and reads accessibleLabel at the moment of the
        // press, so a label changed later is the one announced.
        auto& button = row.AddComponent<Platform::UIButton>();
        // Pressing a row reads it out again.
        button.onClick.Add(&button, [&button] { Platform::Engine::Get().device().Announce(button.accessibleLabel); });
        HistoryPanel::Row entry;
        entry.object = &row;
        entry.answer = &PlainLabel(row, name + "Answer", {{0.5f, 0.5f}, {0.0f, 26.0f}, {820.0f, 96.0f}}, 50.0f);
        entry.answer->balance = true;
        entry.details = &PlainLabel(row, name + "Details", {{0.5f, 0.5f}, {0.0f, -48.0f}, {820.0f, 50.0f}}, 34.0f);
        entry.details->color = kDetailsColor;
        entry.details->singleLine = true;
        // Added from top to bottom, so index 0 is the topmost row, named HistoryRow1.
        history.rows.push_back(entry);
        // Hidden from the start, since its labels have no text yet.
        row.SetActive(false);
    }
    GameObject& empty =
        MakeLabel(panel, "HistoryEmpty", {{0.5f, 0.5f}, {0.0f, 100.0f}, {820.0f, 300.0f}}, "UI_HISTORY_EMPTY", 52.0f);
    empty.GetComponent<Platform::UITextMeshLabel>()->balance = true;
    history.emptyLabel = &empty;
    auto& newer = MakeButton(panel, "HistoryNewer", {{0.5f, 0.5f}, {-320.0f, -650.0f}, {260.0f, 130.0f}}, "button",
                             "UI_HISTORY_NEWER", [&history] { history.ShowNewer(); });
    Quiet(newer);
    history.newerButton = &newer.gameObject();
    // `close` is moved into this button, so it must not be used after this call.
    MakeButton(panel, "CloseHistory", {{0.5f, 0.5f}, {0.0f, -650.0f}, {320.0f, 130.0f}}, "button", "UI_CLOSE",
               std::move(close));
    auto& older = MakeButton(panel, "HistoryOlder", {{0.5f, 0.5f}, {320.0f, -650.0f}, {260.0f, 130.0f}}, "button",
                             "UI_HISTORY_OLDER", [&history] { history.ShowOlder(); });
    Quiet(older);
    history.olderButton = &older.gameObject();
}

void BuildHistoryAndShareControls(GameObject& overlay, GameObject& answer, std::function<void()> showHistory) {
    auto& historyButton = MakeButton(overlay, "HistoryButton", {{0.5f, 1.0f}, {0.0f, -110.0f}, {380.0f, 130.0f}},
                                     "button", "UI_HISTORY", std::move(showHistory));
    Quiet(historyButton);
    // Added before the share button, whose callback captures it by reference. It keeps a plain
    // pointer to `answer`, so that object must stay alive as long as sharing is possible.
    auto& share = overlay.AddComponent<ShareAnswer>();
    share.answerObject = &answer;
    auto& shareButton = MakeButton(overlay, "ShareButton", {{0.5f, 0.0f}, {0.0f, 440.0f}, {420.0f, 130.0f}}, "button",
                                   "UI_SHARE", [&share] { share.Share(); });
    share.shareButton = &shareButton.gameObject();
    // The button and the message below both start hidden; ShareAnswer holds pointers to their
    // objects, which are set here before it has to use them.
    shareButton.gameObject().SetActive(false);
    Platform::UITextMeshLabel& message =
        PlainLabel(overlay, "ShareMessage", {{0.5f, 0.0f}, {0.0f, 310.0f}, {1000.0f, 90.0f}}, 42.0f);
    // Kept to one line, as the box is only 90 high for a font size of 42.
    message.singleLine = true;
    share.message = &message.gameObject();
    message.gameObject().SetActive(false);
}

}  // namespace Lumora::App
