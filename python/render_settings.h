// SPDX-License-Identifier: Apache-2.0
#pragma once
// What render, render_file and the Dask tasks take besides the picture, checked and turned into
// the headless run's recipe. Bad settings raise ValueError, before any picture is read.

#include <QStringList>
#include <optional>

#include "pybind.h"
#include "session/headless_run.h"

namespace pictomill {

struct TRenderSettings {
    TRunRecipe Recipe;
    // Pictures to load as the custom brush set (Recipe.Panel.Brushes is then Custom).
    QStringList CustomBrushes;
    // Threads each parallel pass may use; nothing for one per core.
    std::optional<int> Threads;
};

// The Python arguments, as render names them; None stands for "the effect's default" or "not
// asked". Needs the GIL.
struct TRenderArguments {
    pybind11::object Effect;
    std::array<pybind11::object, 5> Sliders; // p1..p5
    pybind11::object Brushes;
    pybind11::object CustomBrushes;
    bool PaintOver = false;
    pybind11::object PreviewAnchor;
    pybind11::object Threads;
};

TRenderSettings ParseRenderSettings(const TRenderArguments& arguments);

// A file name from a str, bytes or os.PathLike argument. Raises TypeError for anything else.
QString PathArgument(const pybind11::handle& path);

} // namespace pictomill
