// What a localisation agent fills: a text label, an image, or nothing but the language (sound).
#pragma once

enum class LocalizationType { TEXT = 0, IMAGE = 1, AUDIO = 2 };
