// Which track pool an effect plays on: low and medium share fixed pools, high gets a track of its own.
#pragma once

enum class SoundPriority { LOW = 0, MEDIUM = 1, HIGH = 2 };
