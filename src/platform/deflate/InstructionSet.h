#pragma once

namespace biorhythm::deflate {

// Chooses the instruction set the encoder's inner loops are compiled for:
// portable C++ alone, or SSE2 vectors besides. Each piece of deflate and the
// PNG encoder that has a vector path takes it as a template parameter, so
// that the portable path (the only one a build without SSE2, such as the web
// page's, runs) is compiled and tested natively beside the vector one; the
// programs take the fastest this build has.
enum class InstructionSet { portable, sse2 };

#if defined(__SSE2__)
inline constexpr bool sse2Available = true;
inline constexpr InstructionSet fastestInstructionSet = InstructionSet::sse2;
#else
inline constexpr bool sse2Available = false;
inline constexpr InstructionSet fastestInstructionSet = InstructionSet::portable;
#endif

template <InstructionSet instructions>
inline constexpr bool available = instructions == InstructionSet::portable || sse2Available;

} // namespace biorhythm::deflate
