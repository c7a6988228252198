# SPDX-License-Identifier: Apache-2.0
"""Pictomill over a Dask distributed cluster: many picture files, one task each.

    from distributed import Client
    import pictomill.dask

    with Client("tcp://scheduler:8786") as client:      # or no client: a local cluster
        reports = pictomill.dask.render_files(paths, "drawings", "painting2",
                                              brushes="watercolor", client=client)

Each task reads its picture, renders it and writes the result with the renderer's staged
writer: the same file, byte for byte, as `pictomill-render --output-dir` writes. Dask places
the tasks, retries them when asked, and reports them on its dashboard; there is no scheduler
here. Every worker needs the pictomill module installed, and the input files, the custom
brushes and the output folder under the same names as the client sees them (a shared file
system).
"""

from __future__ import annotations

import os
import time
from typing import Iterable, NamedTuple, Optional, Sequence

import dask.bag
from distributed import Client, LocalCluster

from . import _pictomill
from ._parameters import Parameters, load_params


class Report(NamedTuple):
    """What became of one picture."""

    input: str
    #: The result's file name (output_dir/NAME.jpg, or the format's extension).
    output: str
    #: Wall-clock seconds the task took: reading, rendering and writing.
    seconds: float
    #: Why the picture failed, naming the file; None when it did not.
    error: Optional[str] = None
    #: The output existed and overwrite was not asked for: it was left as it was.
    skipped: bool = False


def _settings(effect, p1, p2, p3, p4, p5, brushes, custom_brushes, paint_over, threads,
              params):
    # A parameter file is read here, once: a bad one fails the call, and the tasks carry
    # its settings rather than a name each worker would read again.
    if params is not None and not isinstance(params, Parameters):
        params = load_params(params)
    settings = dict(effect=effect, p1=p1, p2=p2, p3=p3, p4=p4, p5=p5, brushes=brushes,
                    custom_brushes=None if custom_brushes is None else
                    [os.fsdecode(f) for f in custom_brushes],
                    paint_over=paint_over, threads=threads, params=params)
    _pictomill._check_settings(**settings)  # ValueError here, before any task is sent
    return settings


_METADATA_CHOICES = ("keep", "no-location", "none")


def _with_metadata(settings: dict, metadata: str) -> dict:
    if metadata not in _METADATA_CHOICES:  # before any task is sent, as render_file would
        raise ValueError(f"metadata must be 'keep', 'no-location' or 'none', not {metadata!r}")
    return dict(settings, metadata=metadata)


def render_one(input: str, output: str, settings: dict, overwrite: bool) -> Report:
    """The task: renders input into output as render_file does, and reports.

    A picture that cannot be read, rendered or written gives a report with its error;
    anything else (a worker lost, a bug) is raised for Dask to retry or report.
    """
    start = time.perf_counter()
    try:
        os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
        written = _pictomill.render_file(input, output, overwrite=overwrite, **settings)
    except (_pictomill.Error, OSError) as error:
        return Report(input, output, time.perf_counter() - start, str(error))
    return Report(input, output, time.perf_counter() - start, skipped=written is None)


def _render_into(input, output_dir, format, settings, overwrite, claims) -> Report:
    path = os.fsdecode(input)
    output = _pictomill.output_path(path, output_dir, format)
    others = sorted({other for other in claims.get(output, ()) if other != path})
    if others:  # no first comes in a bag: each photograph of the name is refused
        return Report(path, output, 0.0,
                      f"{path}: its result would have the same name as that of {others[0]}")
    return render_one(path, output, settings, overwrite)


def _claims(paths: dask.bag.Bag, output_dir, format):
    """The outputs more than one path of the bag would be written to, each with its paths:
    a dask Item of a dict, computed with the bag."""
    def claim(path):
        path = os.fsdecode(path)
        return _pictomill.output_path(path, output_dir, format), path

    by_output = paths.map(claim).foldby(lambda pair: pair[0],
                                        lambda names, pair: names | {pair[1]}, frozenset(),
                                        lambda a, b: a | b, frozenset())
    return by_output.fold(lambda shared, item: {**shared, item[0]: item[1]} if len(item[1]) > 1
                          else shared, lambda a, b: {**a, **b}, initial={})


def _refusals(inputs: Sequence[str], outputs: Sequence[str]) -> list:
    """Why a picture's result has nowhere safe to go, or None, for each input.

    A result never replaces a picture of the same call, its own included, even with
    overwrite: that is a photograph, not an earlier result. Two inputs of one name
    ("a.jpg" and "a.png") would be written to one file: the first keeps it.
    """
    def key(path):
        return os.path.realpath(path)

    input_at = {key(path): path for path in inputs}
    first_with_output = {}
    refusals = []
    for path, output in zip(inputs, outputs):
        target = key(output)
        if target in input_at:
            other = input_at[target]
            refusals.append(f"{path}: its result would replace the picture itself"
                            if other == path else
                            f"{path}: its result would replace {other}, a picture of this call")
        elif target in first_with_output:
            refusals.append(f"{path}: its result would have the same name as that of "
                            f"{first_with_output[target]}")
        else:
            first_with_output[target] = path
            refusals.append(None)
    return refusals


def _gather(client: Client, inputs, outputs, settings, overwrite, retries) -> list:
    refusals = _refusals(inputs, outputs)
    todo = [k for k, refusal in enumerate(refusals) if refusal is None]
    futures = client.map(render_one, [inputs[k] for k in todo], [outputs[k] for k in todo],
                         settings=settings, overwrite=overwrite, retries=retries, pure=False)
    reports = [Report(path, output, 0.0, refusal) if refusal else None
               for path, output, refusal in zip(inputs, outputs, refusals)]
    for k, future in zip(todo, futures):
        try:
            reports[k] = future.result()
        except Exception as error:  # the task's own failure, after Dask's retries
            reports[k] = Report(inputs[k], outputs[k], 0.0,
                                f"{inputs[k]}: {type(error).__name__}: {error}")
    return reports


def render_files(inputs: Iterable, output_dir, effect: Optional[str] = None, p1=None,
                 p2=None, p3=None, p4=None, p5=None, brushes: Optional[str] = None,
                 custom_brushes: Optional[Sequence] = None, paint_over: Optional[bool] = None,
                 threads: Optional[int] = 1, format: str = "jpg",
                 client: Optional[Client] = None, overwrite: bool = False,
                 retries: int = 0, params=None, metadata: str = "keep") -> list:
    """Renders every input into output_dir over a Dask cluster; one task per picture.

    Each input becomes output_dir/NAME.jpg (or .png, .webp, .tif with format="png" ...),
    byte for byte what pictomill-render writes for it: upright, with the photograph's EXIF
    and XMP (as metadata says). A picture that fails is reported and the others go on.

    Arguments:
        inputs: picture files (str, bytes or os.PathLike).
        output_dir: the folder of the results, made where missing.
        effect, p1 .. p5, brushes, custom_brushes, paint_over, params: as for
            pictomill.render (the effect is 'pencil1' when neither names one). A parameter
            file is read once, here: the tasks carry its settings.
        threads: the threads each task's passes may use. Dask runs as many tasks at once
            as a worker has threads, one core each, so 1 by default; a worker given one
            thread on a machine of many cores may take more.
        format: one of pictomill.WRITTEN_FORMATS: "jpg", "png", "webp" or "tif".
        client: the distributed.Client to run on; None starts a local cluster of one
            worker process per core for the call (a script doing so needs the usual
            `if __name__ == "__main__":` guard, as Dask's worker processes import it).
        overwrite: replace results already in output_dir; otherwise they are skipped. A
            result never replaces a photograph of the call, and two inputs of one name
            ("a.jpg" and "a.png") are an error for the later one, never a skip.
        retries: how often Dask runs a task again whose worker was lost.
        metadata: what each drawing keeps of its photograph's EXIF and XMP: "keep" (all),
            "no-location" (all but the GPS position) or "none", as for
            pictomill.render_file.

    Returns:
        a Report (input, output, seconds, error, skipped) per input, in the inputs' order.

    Raises:
        ValueError: bad settings, before any task is sent.
        pictomill.Error: params name a parameter file that cannot be read.
    """
    paths = [os.fsdecode(path) for path in inputs]
    folder = os.fsdecode(output_dir)
    settings = _with_metadata(_settings(effect, p1, p2, p3, p4, p5, brushes, custom_brushes,
                                        paint_over, threads, params), metadata)
    outputs = [_pictomill.output_path(path, folder, format) for path in paths]
    if client is not None:
        return _gather(client, paths, outputs, settings, overwrite, retries)
    with LocalCluster(n_workers=os.cpu_count() or 1, threads_per_worker=1,
                      processes=True) as cluster, Client(cluster) as local:
        return _gather(local, paths, outputs, settings, overwrite, retries)


def render_bag(paths: dask.bag.Bag, output_dir, effect: Optional[str] = None, p1=None,
               p2=None, p3=None, p4=None, p5=None, brushes: Optional[str] = None,
               custom_brushes: Optional[Sequence] = None, paint_over: Optional[bool] = None,
               threads: Optional[int] = 1, format: str = "jpg",
               overwrite: bool = False, params=None) -> dask.bag.Bag:
    """A dask.bag of Reports: each path of the bag rendered into output_dir.

    Lazy, as bags are: nothing runs until the bag is computed (on the current client, or
    the scheduler dask is configured with). Settings are checked now (ValueError). Each
    path is rendered as render_files renders it. Paths of one name ("a.jpg" and "a.png")
    are each reported with an error, as a bag has no first among them. params are read
    now, as by render_files.
    """
    folder = os.fsdecode(output_dir)
    _pictomill.output_path("x", folder, format)  # a bad format fails now, not in every task
    settings = _settings(effect, p1, p2, p3, p4, p5, brushes, custom_brushes, paint_over,
                         threads, params)
    return paths.map(_render_into, output_dir=folder, format=format, settings=settings,
                     overwrite=overwrite, claims=_claims(paths, folder, format))
