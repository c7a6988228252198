# SPDX-License-Identifier: Apache-2.0
"""Pictomill's effects from Python: photographs into pencil sketches, pen-and-ink
drawings and paintings, on numpy arrays and picture files.

    import pictomill
    picture = pictomill.load("photo.jpg")              # H x W x 4 RGBA uint8
    drawing = pictomill.render(picture, "pencil1")      # the renderer's very pixels
    pictomill.save(drawing, "drawing.jpg")              # staged, stamped with 300 dpi

render() takes numpy arrays (grey, RGB or RGBA; BGR with channel_order="bgr"), PIL images
and other array-likes, and gives back a numpy array of the input's channels.
effects() lists the effects with their sliders; render_file() renders one file to
another as pictomill-render does; load_params() and save_params() read and write the
window's parameter files (.pmx), which render's params= takes; pictomill.dask renders many
files over a Dask cluster.
WRITTEN_FORMATS names the formats written (by extension), READ_EXTENSIONS the files read.
Importing the module needs no display: it makes an offscreen Qt application when the
interpreter has none.
"""

from ._pictomill import (
    READ_EXTENSIONS,
    WRITTEN_FORMATS,
    Cancelled,
    Error,
    effects,
    load,
    output_path,
    render,
    render_file,
    save,
)
from ._parameters import Parameters, load_params, save_params

__all__ = [
    "READ_EXTENSIONS",
    "WRITTEN_FORMATS",
    "Cancelled",
    "Error",
    "Parameters",
    "effects",
    "load",
    "load_params",
    "output_path",
    "render",
    "render_file",
    "save",
    "save_params",
]
