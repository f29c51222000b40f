#pragma once
#include <string>
#include <string_view>

namespace vb {

// Whether a WAV file holds what its header says: a RIFF "WAVE" file whose chunks lie inside the file,
// with one "fmt " chunk of PCM or float samples (1 to 8 channels, 8 to 32 bits, a rate from 1 Hz to
// 384 kHz, frames of the size those give) and one "data" chunk that is whole and a whole number of
// frames. The audio reader in play takes a file cut short and plays what is left; the data check
// names it instead.
class WavFile {
public:
    // Empty when the bytes are a whole WAV file; otherwise why not.
    static std::string Problem(std::string_view bytes);
};

}  // namespace vb
