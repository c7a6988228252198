# SPDX-License-Identifier: Apache-2.0
"""Parameter files (.pmx): an effect with its sliders, brushes and canvas, as the window's
Save Parameters writes them and pictomill-render --params reads them."""

from __future__ import annotations

import dataclasses
from typing import Optional

from . import _pictomill


@dataclasses.dataclass(frozen=True)
class Parameters:
    """What a parameter file holds. Its fields are render()'s keywords of the same names, so
    render(image, params=p) and render(image, **dataclasses.asdict(p)) are the same render."""

    #: The effect's id, as effects() lists them ('painting2').
    effect: str
    #: The five slider values, 0..255, as the window's sliders hold them.
    p1: float
    p2: float
    p3: float
    p4: float
    p5: float
    #: The brush set Painting 2 paints with ('oil-painting', ..., or 'custom', whose pictures
    #: are not in the file: render then needs custom_brushes).
    brushes: str = "oil-painting"
    #: Paint over the picture rather than on a blank canvas.
    paint_over: bool = False


def load_params(path) -> Parameters:
    """Reads a parameter file (str, bytes or os.PathLike) as the window and the renderer do.

    Raises:
        pictomill.Error: the file cannot be read, or is not a sound parameter file; the
            message names it and says why.
    """
    return Parameters(**_pictomill._read_params(path))


def save_params(path, effect, p1: Optional[float] = None, p2: Optional[float] = None,
                p3: Optional[float] = None, p4: Optional[float] = None,
                p5: Optional[float] = None, brushes: Optional[str] = None,
                paint_over: Optional[bool] = None) -> None:
    """Writes a parameter file the window and pictomill-render --params read, byte for byte
    the file the window saves for the same settings.

    Arguments:
        path: the file name (str, bytes or os.PathLike); written beside and renamed over it,
            so an earlier file of that name survives any failure.
        effect: an effect's id or title, or Parameters (load_params' result), whose
            settings stand for those left None.
        p1 .. p5, brushes, paint_over: as for render(); sliders left None take the effect's
            defaults. brushes may be 'custom' without pictures: a file never holds them.

    Raises:
        ValueError: bad settings, or the surface drawing, which has none to keep.
        pictomill.Error: the file could not be written.
    """
    params = effect if isinstance(effect, Parameters) else None
    _pictomill._write_params(path, None if params else effect, p1, p2, p3, p4, p5, brushes,
                             paint_over, params)
