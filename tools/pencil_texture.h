// SPDX-License-Identifier: Apache-2.0
#pragma once
// The built-in pencil texture: 512 x 166 opaque grey pencil shading whose tone rises from dark
// graphite on the left to bare paper on the right. Pencil Sketch 1 reads column 2 x luma of it, so
// every column must keep its tabled mean tone; from column 464 on every pixel is bare paper (251).
// Deterministic: the same picture every run.

#include <QImage>
#include <vector>

namespace pictomill::tools {

inline constexpr int PencilTextureWidth = 512;
inline constexpr int PencilTextureHeight = 166;
inline constexpr int PencilPaperColumn = 464; // from here on, bare paper
inline constexpr int PencilPaperTone = 251;

// The mean tone each column keeps, at the columns where it is tabled.
struct TColumnTone {
    int column, tone;
};
const std::vector<TColumnTone>& PencilColumnTones();

QImage MakePencilTexture();

} // namespace pictomill::tools
