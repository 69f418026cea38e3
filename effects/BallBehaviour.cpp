// Base of the per-skin ball behaviours.
#include "effects/BallBehaviour.h"

BallBehaviour::~BallBehaviour() = default;
