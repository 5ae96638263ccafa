#pragma once

namespace biorhythm::png {

// Which instructions the encoder's inner loops use. Each piece that has a
// vector path takes this as a template parameter, so that the portable path
// (the only one a build without SSE2, such as the web page's, runs) is
// compiled and tested natively beside the vector one.
enum class Instructions { portable, sse2 };

#if defined(__SSE2__)
inline constexpr bool sse2Available = true;
inline constexpr Instructions fastestInstructions = Instructions::sse2;
#else
inline constexpr bool sse2Available = false;
inline constexpr Instructions fastestInstructions = Instructions::portable;
#endif

template <Instructions instructions>
inline constexpr bool available = instructions == Instructions::portable || sse2Available;

} // namespace biorhythm::png
