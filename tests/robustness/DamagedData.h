// Damaging one file of a data tree the ways a disk or a careless copy would, and what the
// game's loaders can still make of what is left.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

enum class Damage { Missing, Empty, CutInHalf, RandomBytes };

const char* nameOf(Damage damage);
void PrintTo(Damage damage, std::ostream* os);

// Damages `relative` inside the tree at `root`; returns what is left of it (empty if missing).
// Random bytes are as many as the file had, the same on every run for the same seed.
std::string damage(const std::string& root, const std::string& relative, Damage how, std::uint32_t seed);

bool isSound(const std::string& relative);
bool isPng(const std::string& relative);

// Where the three header packets of an Ogg Vorbis stream end, or 0 if the bytes stop before
// that. The mixer loads a stream cut anywhere after its headers, as the part that is left.
std::size_t vorbisHeadersEnd(const std::string& bytes);
bool vorbisSurvivesCut(const std::string& left);

// Where a PNG's image data ends: everything after it is the end marker.
std::size_t pngImageDataEnd(const std::string& bytes);

// Standard error of a game that gave up on `relative`: the loader's one line naming it, after
// libpng's own line when the picture was cut inside its image data.
::testing::AssertionResult endsWithTheLoaderLine(const std::string& err, const std::string& relative,
                                                 Damage how);
