// SPDX-License-Identifier: Apache-2.0
#pragma once
// params=, as render, render_file, save_params and the Dask calls take it: a parameter file's
// name (str, bytes or os.PathLike), or what load_params returns (any object with the attributes
// effect, p1 .. p5, brushes and paint_over). A file is read through the parameter file reader
// the window and pictomill-render use, so its settings are theirs, to the bit.

#include "pybind.h"
#include "render_settings.h"
#include "session/parameter_file.h"

namespace pictomill {

// The arguments with what they leave None taken from their Params (kept, for the messages). A
// setting given beside params replaces the file's, as an option after --params does; but an
// effect other than params' is refused with ValueError, as the sliders are that effect's. Raises
// ParameterFileError for a file that cannot be read or is not a sound parameter file, and
// ValueError for params that are neither a file's name nor such an object. Needs the GIL.
TRenderArguments WithParameters(const TRenderArguments& arguments);

// A parameter set as Python holds it: a dict of effect (its id, 'painting2'), p1 .. p5
// (floats), brushes (the set's name) and paint_over.
pybind11::dict ParameterDict(const TParameterSet& set);

} // namespace pictomill
