// Registers the effect components that scene data can add by name.
#include "effects/EffectComponents.h"

#include "effects/BallBehaviour_FURRY.h"
#include "effects/BeautifulTextString.h"
#include "effects/CanvasFullscreenEffects.h"
#include "effects/DiveEffect.h"
#include "effects/ShakeEffect.h"
#include "platform/ComponentRegistry.h"

// Ties the effect classes to the names under which scene data asks for them. The strings are
// independent of the C++ class names, so a class can be renamed while its string must stay as
// existing scenes spell it.
void RegisterEffectComponents(Platform::ComponentRegistry& registry) {
    registry.Register<BallBehaviour_FURRY>("BallBehaviour_FURRY");
    registry.Register<DiveEffect>("DiveEffect");
    registry.Register<BeautifulTextString>("BeautifulTextString");
    registry.Register<ShakeEffect>("ShakeEffect");
    registry.Register<CanvasFullscreenEffects>("CanvasFullscreenEffects");
}
