#pragma once

#include "platform/deflate/InstructionSet.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace biorhythm::deflate {

// Where each byte of a row equals the byte a candidate's distance before
// it, a bit a byte, made for the whole row before any symbol is chosen. A
// repeat's length at a place is then the run of set bits from there, and
// the places that can start no repeat of three bytes are the clear bits of
// one more map: choosing the row's symbols reads words, and no byte is
// compared twice.
//
// Call order, for each row: mark for each candidate that may repeat (one
// never marked never repeats), markStarts, then any number of repeatAt and
// literalsAt.
template <std::size_t count>
class RepeatMap {
public:
    // How many bytes past a row's end mark reads.
    static constexpr std::size_t readPast = 15;

    // For rows of `rowStride` bytes, a repeat of candidate k from
    // `distances[k]` bytes before.
    RepeatMap(std::size_t rowStride, const std::array<std::uint32_t, count>& distances);

    // Maps where the row at `row` repeats `candidate`'s distance before:
    // that many bytes before the row must be readable, and readPast bytes
    // after its end (they are not mapped). In the first row a repeat reaches
    // back only to bytes of that row.
    template <InstructionSet instructions>
    void mark(std::size_t candidate, const std::uint8_t* row, bool first);

    // Maps the places that start a repeat of three bytes or more of any
    // candidate, from the candidates' maps as they stand.
    void markStarts();

    // Whether every byte of the row repeats `candidate`'s distance before.
    bool wholeRow(std::size_t candidate) const noexcept;

    // How many bytes from `position` on repeat those `candidate`'s distance
    // before, up to `longest`, which is at most the rest of the row.
    std::uint32_t repeatAt(std::size_t candidate, std::size_t position, std::uint32_t longest) const noexcept
    {
        return runOf(equal(candidate), position, longest, ~std::uint64_t{0});
    }

    // How many places from `position` on start no repeat: to the row's end
    // where none does.
    std::size_t literalsAt(std::size_t position) const noexcept
    {
        return runOf(equal(count), position, static_cast<std::uint32_t>(rowStride_ - position), 0);
    }

private:
    // How many bits from `position` on are those of `same` (all set or all
    // clear), up to `longest`, which is at most the rest of the row.
    static std::uint32_t runOf(const std::uint64_t* bits, std::size_t position, std::uint32_t longest,
                               std::uint64_t same) noexcept
    {
        std::size_t word = position / 64;
        std::uint64_t differing = (bits[word] ^ same) >> (position % 64);
        std::uint32_t run = 0;
        if (differing == 0) {
            // The word's bits from `position` on are all of the run.
            run = static_cast<std::uint32_t>(64 - position % 64);
            while (run < longest) {
                differing = bits[++word] ^ same;
                if (differing != 0) {
                    break;
                }
                run += 64;
            }
        }
        if (differing != 0) {
            run += static_cast<std::uint32_t>(std::countr_zero(differing));
        }
        return run < longest ? run : longest;
    }

    // Candidate k's map, and after the last candidate's the starts'.
    std::uint64_t* equal(std::size_t candidate) noexcept { return bits_.data() + candidate * (rowWords_ + 1); }
    const std::uint64_t* equal(std::size_t candidate) const noexcept
    {
        return bits_.data() + candidate * (rowWords_ + 1);
    }

    std::size_t rowStride_;
    // A row's words; each map has one more, of no bits, which the starts'
    // shifts read.
    std::size_t rowWords_;
    std::array<std::uint32_t, count> distances_;
    std::vector<std::uint64_t> bits_;
};

} // namespace biorhythm::deflate
