// SPDX-License-Identifier: Apache-2.0
#pragma once
// What render, render_file and the Dask tasks take besides the picture, checked and turned into
// the headless run's recipe, and what save_params takes. Bad settings raise ValueError, before
// any picture is read.

#include <QStringList>
#include <optional>

#include "pybind.h"
#include "session/headless_run.h"
#include "session/parameter_file.h"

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
    pybind11::object PaintOver;
    pybind11::object PreviewAnchor;
    pybind11::object Threads;
    // A parameter file's name, or what load_params returns: it gives what is left None above.
    pybind11::object Params;
};

TRenderSettings ParseRenderSettings(const TRenderArguments& arguments);

// The settings a parameter file keeps (the effect, the sliders, the brushes and the canvas),
// checked as for a render; the effect must be one of the catalogue's, and the custom brush set
// needs no pictures, which a parameter file never holds.
TParameterSet ParseParameterSet(const TRenderArguments& arguments);

// A file name from a str, bytes or os.PathLike argument. Raises TypeError for anything else.
QString PathArgument(const pybind11::handle& path);

} // namespace pictomill
