#pragma once

namespace orvane {

// Whether the texts that name the operating system say "Windows" (the Windows build) or
// speak of the system in general (every other build). Chosen in CMake.
bool systemIsWindows();

}  // namespace orvane
