#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace VelbrookFuzz {

// A scratch folder of this fuzzing process (in memory where the machine has /dev/shm).
const std::string& ScratchDir();
// Writes bytes to a file under the scratch folder, making folders as needed; returns its path.
std::string WriteScratch(const std::string& relative, const uint8_t* data, size_t size);
// Quiets the engine's log so that a run prints only the fuzzer's own lines.
void QuietLog();

}  // namespace VelbrookFuzz
