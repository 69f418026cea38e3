// Which audio mute switch a ButtonToggleAudio shows and flips.
#pragma once

enum class AudioParameter { MuteMusic = 0, MuteSFX = 1 };
