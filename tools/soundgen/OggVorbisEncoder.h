// Encodes 16-bit mono PCM as Ogg Vorbis with libvorbis, into memory.
#pragma once

#include <cstdint>
#include <vector>

namespace SoundGen {

// Variable bit rate at libvorbis's quality scale (-0.1 to 1.0). The stream's serial number is fixed,
// so the same samples always give the same bytes.
std::vector<unsigned char> EncodeOggVorbis(const std::vector<std::int16_t>& samples, int sampleRate, float quality);

}  // namespace SoundGen
