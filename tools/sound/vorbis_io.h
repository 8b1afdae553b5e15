// Ogg Vorbis encoding of generated sounds and decoding for checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace sound {

/// Encoder settings. `quality` is libvorbis' VBR quality (-0.1 .. 1.0; 0.0 is
/// about 48 kbit/s for 44.1 kHz mono). The stream serial number is fixed so
/// that the same samples always give the same bytes.
struct EncodeOptions {
  double quality = 0.2;
  std::uint32_t serial = 0x51a5u;
  std::string title;  // written as the TITLE comment when not empty
};

/// Encodes mono `samples` at kSampleRate. Returns false and sets `error`
/// when the encoder refuses the settings.
bool encodeVorbis(const Samples& samples, const EncodeOptions& options, std::string& bytes,
                  std::string& error);

struct DecodedSound {
  int sampleRate = 0;
  int channels = 0;
  Samples samples;  // channels averaged to mono
  double seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

/// Decodes a whole Ogg Vorbis file. On failure returns false and sets
/// `error` to one line naming the file and the problem.
bool decodeVorbisFile(const std::string& path, DecodedSound& out, std::string& error);

/// Writes `bytes` to `path` through a temporary file and a rename, so a
/// failed run never leaves half a file. Returns false with `error` naming the
/// file on failure.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace sound
