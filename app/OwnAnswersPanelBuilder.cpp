// The own-answers panel: the source switch, the field and Add, two lines of news, a page of the list,
// and the page turns beside Close.
#include "app/OwnAnswersPanelBuilder.h"

#include <string>

#include "app/UiFactory.h"
#include "localization/LocalizationAgent.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/OwnAnswersPanel.h"

namespace Lumora::App {

namespace {

using Platform::Color;
using Platform::GameObject;

constexpr int kRows = 6;
constexpr float kRowStep = 115.0f, kRowHeight = 100.0f, kFirstRowY = 60.0f;
const Color kFieldColor{0.16f, 0.13f, 0.34f, 1.0f};
const Color kNoteColor{0.8f, 0.8f, 0.92f, 1.0f};

// A control whose face is a mark rather than a word; its spoken name comes from `labelKey`.
Platform::UIButton& MakeMarkButton(GameObject& parent, const std::string& name, UiBox box, const char* mark,
                                   const std::string& labelKey, std::function<void()> onClick) {
    auto& button = MakeButton(parent, name, box, "button", "", std::move(onClick));
    StyleButton(button, kQuietButton);
    GameObject& face = MakeUiObject(button.gameObject(), name + "Mark", {{0.5f, 0.5f}, {}, box.size});
    auto& text = face.AddComponent<Platform::UITextMeshLabel>();
    text.text = mark;
    text.fontSize = 60.0f;
    AddAccessibleLabel(button, labelKey);
    return button;
}

LocalizationAgent& NoteLine(GameObject& panel, const std::string& name, float y) {
    GameObject& line = MakeLabel(panel, name, {{0.5f, 0.5f}, {0.0f, y}, {860.0f, 80.0f}}, "UI_OWN_NONE", 40.0f);
    auto* text = line.GetComponent<Platform::UITextMeshLabel>();
    text->color = kNoteColor;
    text->singleLine = true;
    return *line.GetComponent<LocalizationAgent>();
}

}  // namespace

void BuildOwnAnswersPanel(GameObject& panel, std::function<void()> close) {
    auto& owner = panel.AddComponent<OwnAnswersPanel>();
    MakeLabel(panel, "OwnAnswersTitle", {{0.5f, 0.5f}, {0.0f, 620.0f}, {900.0f, 120.0f}}, "UI_OWN_ANSWERS", 76.0f);

    auto& source = MakeButton(panel, "AnswerSource", {{0.5f, 0.5f}, {0.0f, 480.0f}, {800.0f, 120.0f}}, "button",
                              "UI_OWN_SOURCE_BALL", [&owner] { owner.CycleSource(); });
    StyleButton(source, kQuietButton);
    owner.sourceLabel =
        source.gameObject().transform().Find("AnswerSourceLabel")->gameObject().GetComponent<LocalizationAgent>();
    owner.status = &NoteLine(panel, "OwnAnswersStatus", 385.0f);

    // The field: its own backdrop, a button for the pointer and the keyboard to reach it, the text entry.
    GameObject& fieldObject =
        MakeImage(panel, "OwnAnswerField", {{0.5f, 0.5f}, {-135.0f, 280.0f}, {580.0f, 120.0f}}, "panel", kFieldColor);
    auto& field = fieldObject.AddComponent<Platform::UITextField>();
    field.fontSize = 44.0f;
    auto& fieldButton = fieldObject.AddComponent<Platform::UIButton>();
    fieldButton.onClick.Add(&fieldButton, [&field] { field.BeginEditing(); });
    fieldObject.AddComponent<LocalizationAgent>().SetKey("UI_OWN_PLACEHOLDER");
    owner.field = &field;
    field.onSubmit.Add(&owner, [&owner] { owner.Add(); });
    field.onChanged.Add(&owner, [&owner] { owner.ClearMessage(); });
    auto& add = MakeButton(panel, "OwnAnswerAdd", {{0.5f, 0.5f}, {290.0f, 280.0f}, {230.0f, 120.0f}}, "button",
                           "UI_OWN_ADD", [&owner] { owner.Add(); });
    // Room at the pill's round ends: a long word ("Hinzufügen") shrinks rather than touch them.
    add.gameObject().transform().Find("OwnAnswerAddLabel")->gameObject().GetComponent<Platform::RectLayout>()->size = {
        190.0f, 120.0f};
    owner.message = &NoteLine(panel, "OwnAnswersMessage", 180.0f);
    owner.message->gameObject().SetActive(false);

    for (int r = 0; r < kRows; ++r) {
        const float y = kFirstRowY - static_cast<float>(r) * kRowStep;
        GameObject& row = MakeUiObject(panel, "OwnAnswerRow" + std::to_string(r + 1),
                                       {{0.5f, 0.5f}, {0.0f, y}, {860.0f, kRowHeight}});
        GameObject& textObject = MakeUiObject(row, "OwnAnswerText", {{0.5f, 0.5f}, {-65.0f, 0.0f}, {730.0f, 90.0f}});
        auto& text = textObject.AddComponent<Platform::UITextMeshLabel>();
        // A long answer takes two lines before it shrinks.
        text.fontSize = 44.0f;
        text.alignLeft = true;
        OwnAnswersPanel::Row entry;
        entry.object = &row;
        entry.text = &text;
        // Named by the answer's place in the whole list when the page is filled.
        entry.remove = &MakeMarkButton(row, "OwnAnswerDelete" + std::to_string(r + 1),
                                       {{0.5f, 0.5f}, {375.0f, 0.0f}, {110.0f, kRowHeight}}, "\u00D7", "UI_OWN_REMOVE",
                                       [&owner, r] { owner.Remove(owner.page() * kRows + r); });
        entry.removeLabel = entry.remove->gameObject().GetComponent<LocalizationAgent>();
        row.SetActive(false);
        owner.rows.push_back(entry);
    }

    owner.previousPage =
        &MakeMarkButton(panel, "OwnAnswersPrevious", {{0.5f, 0.5f}, {-350.0f, -640.0f}, {140.0f, 140.0f}}, "\u00AB",
                        "UI_OWN_PREVIOUS", [&owner] { owner.TurnPage(-1); })
             .gameObject();
    MakeButton(panel, "CloseOwnAnswers", {{0.5f, 0.5f}, {0.0f, -640.0f}, {440.0f, 140.0f}}, "button", "UI_BACK",
               std::move(close))
        .defaultFocus = true;
    owner.nextPage = &MakeMarkButton(panel, "OwnAnswersNext", {{0.5f, 0.5f}, {350.0f, -640.0f}, {140.0f, 140.0f}},
                                     "\u00BB", "UI_OWN_NEXT", [&owner] { owner.TurnPage(1); })
                          .gameObject();
}

}  // namespace Lumora::App
