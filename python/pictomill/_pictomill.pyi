# SPDX-License-Identifier: Apache-2.0
# Type hints of the extension module; the docstrings (help(pictomill.render)) say the rest.
from os import PathLike
from typing import (Any, Callable, Literal, Optional, Protocol, Sequence, Tuple, TypedDict,
                    Union)

import numpy
import numpy.typing

from ._parameters import Parameters

_Path = Union[str, bytes, PathLike]
_Slider = Optional[float]
# A picture: a uint8 numpy array (H x W, H x W x 3 or H x W x 4), a PIL image, or anything
# numpy.asarray makes such an array of.
_Image = Union[numpy.typing.NDArray[numpy.uint8], Any]
_ChannelOrder = Literal["rgb", "bgr"]
# A parameter file's name, or load_params' result.
_Params = Optional[Union[_Path, Parameters]]
# The formats written; a test holds this to the module's WRITTEN_FORMATS.
_Format = Literal["jpg", "png", "webp", "tif", "jpeg", "tiff"]

WRITTEN_FORMATS: Tuple[str, ...]
READ_EXTENSIONS: Tuple[str, ...]

class _Event(Protocol):
    def is_set(self) -> bool: ...

class Effect(TypedDict):
    id: str
    title: str
    parameters: Tuple[str, str, str, str, str]
    defaults: Tuple[float, float, float, float, float]
    ranges: Tuple[Tuple[int, int], ...]
    brush_sets: Tuple[str, ...]
    paint_over: bool

class Error(Exception): ...
class Cancelled(Error): ...

def effects() -> list[Effect]: ...
class _ParameterDict(TypedDict):
    effect: str
    p1: float
    p2: float
    p3: float
    p4: float
    p5: float
    brushes: str
    paint_over: bool

def render(
    image: _Image,
    effect: Optional[str] = None,
    p1: _Slider = None,
    p2: _Slider = None,
    p3: _Slider = None,
    p4: _Slider = None,
    p5: _Slider = None,
    brushes: Optional[str] = None,
    custom_brushes: Optional[Sequence[_Path]] = None,
    paint_over: Optional[bool] = None,
    preview_anchor: Optional[Tuple[float, float]] = None,
    threads: Optional[int] = None,
    progress: Optional[Callable[[int], object]] = None,
    cancel: Optional[_Event] = None,
    *,
    alpha: Optional[bool] = None,
    channel_order: _ChannelOrder = "rgb",
    params: _Params = None,
) -> numpy.typing.NDArray[numpy.uint8]: ...
def render_file(
    input: _Path,
    output: _Path,
    effect: Optional[str] = None,
    p1: _Slider = None,
    p2: _Slider = None,
    p3: _Slider = None,
    p4: _Slider = None,
    p5: _Slider = None,
    brushes: Optional[str] = None,
    custom_brushes: Optional[Sequence[_Path]] = None,
    paint_over: Optional[bool] = None,
    preview_anchor: Optional[Tuple[float, float]] = None,
    threads: Optional[int] = None,
    overwrite: bool = True,
    progress: Optional[Callable[[int], object]] = None,
    cancel: Optional[_Event] = None,
    *,
    params: _Params = None,
    metadata: Literal["keep", "no-location", "none"] = "keep",
) -> Optional[str]: ...
def load(path: _Path) -> numpy.typing.NDArray[numpy.uint8]: ...
def save(
    image: _Image, path: _Path, quality: int = 90, *, channel_order: _ChannelOrder = "rgb"
) -> None: ...
def output_path(input: _Path, output_dir: _Path, format: _Format = "jpg") -> str: ...
def _check_settings(
    effect: Optional[str],
    p1: _Slider,
    p2: _Slider,
    p3: _Slider,
    p4: _Slider,
    p5: _Slider,
    brushes: Optional[str],
    custom_brushes: Optional[Sequence[_Path]],
    paint_over: Optional[bool],
    threads: Optional[int],
    params: _Params = None,
) -> None: ...
def _read_params(path: _Path) -> _ParameterDict: ...
def _write_params(
    path: _Path,
    effect: Optional[str],
    p1: _Slider,
    p2: _Slider,
    p3: _Slider,
    p4: _Slider,
    p5: _Slider,
    brushes: Optional[str],
    paint_over: Optional[bool],
    params: _Params,
) -> None: ...
