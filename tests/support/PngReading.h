#pragma once

// The tests' reader of the PNG files the programs write, through libpng.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace biorhythm {

// A palette image as read back from a file: one palette index per pixel,
// row by row from the top, and the palette as 0xRRGGBB.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint32_t> palette;
};

// A picture as read back from a file: 0xRRGGBB a pixel, rows from the top.
struct ColourImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colours;
};

// Reads a palette PNG of any bit depth, indices unpacked to one byte each.
// Throws std::runtime_error when the file cannot be read, is not a PNG, is
// damaged, or holds something other than a palette image.
IndexedImage readIndexedPng(const std::filesystem::path& path);

// Reads a palette PNG or an RGB one as colours; throws as readIndexedPng.
ColourImage readColourPng(const std::filesystem::path& path);

} // namespace biorhythm
