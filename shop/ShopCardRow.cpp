// The card row's layout pass.
#include "shop/ShopCardRow.h"

#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

void ShopCardRow::Arrange() {
    auto* own = GetComponent<Platform::RectLayout>();
    if (!own) {
        Platform::LogError("ShopCardRow on \"" + gameObject().name + "\" needs a RectLayout");
        return;
    }
    Platform::GameObject* parent = gameObject().parent();
    const auto* view = parent ? parent->GetComponent<Platform::RectLayout>() : nullptr;
    const float viewWidth = view ? view->size.x : own->size.x;

    std::vector<Platform::RectLayout*> cells;
    float cellWidth = 0.0f;
    for (const auto& child : gameObject().children()) {
        auto* layout = child->GetComponent<Platform::RectLayout>();
        if (!layout || !child->activeSelf()) continue;
        cells.push_back(layout);
        cellWidth = std::max(cellWidth, layout->size.x);
    }
    // The widest card sets the stride, so that even spacing never lets two cards overlap.
    const float stride = cellWidth + spacing;
    // A wheel notch moves on by one card, so that it snaps onto the next one.
    if (parent)
        if (auto* scroll = parent->GetComponent<Platform::ScrollView>()) scroll->wheelStep = stride;
    const float count = static_cast<float>(cells.size());
    own->size.x = viewWidth + std::max(0.0f, count - 1.0f) * stride;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->anchor.x = 0.0f;
        cells[i]->offset.x = viewWidth * 0.5f + static_cast<float>(i) * stride;
    }
}
