// SPDX-License-Identifier: Apache-2.0
#pragma once
// The built-in watercolour paper: 1562 x 1279 cold-pressed paper, grey, lit from the upper left,
// that repeats without a seam. Painting 1 reads its red channel and lifts or lowers each drop's
// colour by how far the paper there departs from its mean, so the grain has to be deep enough to
// read at the default texture strength. Deterministic: the same picture every run.

#include <QImage>

namespace pictomill::tools {

inline constexpr int PaperWidth = 1562;
inline constexpr int PaperHeight = 1279;

QImage MakeWatercolorPaper();

} // namespace pictomill::tools
