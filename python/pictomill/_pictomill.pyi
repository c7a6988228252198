# SPDX-License-Identifier: Apache-2.0
# Type hints of the extension module; the docstrings (help(pictomill.render)) say the rest.
from os import PathLike
from typing import Callable, Literal, Optional, Protocol, Sequence, Tuple, TypedDict, Union

import numpy
import numpy.typing

_Path = Union[str, bytes, PathLike]
_Slider = Optional[float]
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
def render(
    image: numpy.typing.NDArray[numpy.uint8],
    effect: str = "pencil1",
    p1: _Slider = None,
    p2: _Slider = None,
    p3: _Slider = None,
    p4: _Slider = None,
    p5: _Slider = None,
    brushes: Optional[str] = None,
    custom_brushes: Optional[Sequence[_Path]] = None,
    paint_over: bool = False,
    preview_anchor: Optional[Tuple[float, float]] = None,
    threads: Optional[int] = None,
    progress: Optional[Callable[[int], object]] = None,
    cancel: Optional[_Event] = None,
) -> numpy.typing.NDArray[numpy.uint8]: ...
def render_file(
    input: _Path,
    output: _Path,
    effect: str = "pencil1",
    p1: _Slider = None,
    p2: _Slider = None,
    p3: _Slider = None,
    p4: _Slider = None,
    p5: _Slider = None,
    brushes: Optional[str] = None,
    custom_brushes: Optional[Sequence[_Path]] = None,
    paint_over: bool = False,
    preview_anchor: Optional[Tuple[float, float]] = None,
    threads: Optional[int] = None,
    overwrite: bool = True,
    progress: Optional[Callable[[int], object]] = None,
    cancel: Optional[_Event] = None,
    metadata: Literal["keep", "no-location", "none"] = "keep",
) -> Optional[str]: ...
def load(path: _Path) -> numpy.typing.NDArray[numpy.uint8]: ...
def save(image: numpy.typing.NDArray[numpy.uint8], path: _Path, quality: int = 90) -> None: ...
def output_path(input: _Path, output_dir: _Path, format: _Format = "jpg") -> str: ...
def _check_settings(
    effect: str,
    p1: _Slider,
    p2: _Slider,
    p3: _Slider,
    p4: _Slider,
    p5: _Slider,
    brushes: Optional[str],
    custom_brushes: Optional[Sequence[_Path]],
    paint_over: bool,
    threads: Optional[int],
) -> None: ...
