# SPDX-License-Identifier: Apache-2.0
# render() against the renderer, and what it takes and refuses.
import threading

import numpy
import pytest

import pictomill
from conftest import SAMPLE

EFFECT_IDS = [effect["id"] for effect in pictomill.effects()]


def test_effects_lists_the_catalogue_with_sliders_and_brush_sets():
    effects = pictomill.effects()
    assert len(effects) >= 5
    assert len({effect["id"] for effect in effects}) == len(effects)
    for effect in effects:
        assert effect["title"] and effect["id"]
        assert len(effect["parameters"]) == len(effect["defaults"]) == len(effect["ranges"]) == 5
        for default, (low, high) in zip(effect["defaults"], effect["ranges"]):
            assert low <= default <= high
    painting2 = next(effect for effect in effects if effect["id"] == "painting2")
    assert painting2["title"] == "Painting 2"
    assert "watercolor" in painting2["brush_sets"]
    assert next(e for e in effects if e["id"] == "pencil1")["brush_sets"] == ()


# Every effect of the catalogue, a setting off its defaults, a preview and the surface drawing:
# render() must give the very pixels the renderer writes (as PNG, lossless) for the same file.
RENDER_CASES = [(effect, {}, []) for effect in EFFECT_IDS] + [
    ("painting2", {"brushes": "crosshatching", "p3": 40.5, "paint_over": True},
     ["--brushes", "crosshatching", "--p3", "40.5", "--paint-over"]),
    ("painting1", {"preview_anchor": (10, 5)}, ["--preview", "--anchor", "10,5"]),
    ("surface", {}, []),
]


@pytest.mark.parametrize("effect,settings,arguments", RENDER_CASES,
                         ids=["-".join([c[0], *c[1]]) for c in RENDER_CASES])
def test_render_gives_the_renderers_pixels(renderer, photograph_file, tmp_path, effect, settings,
                                           arguments):
    output = tmp_path / "drawing.png"
    done = renderer("--effect", effect, *arguments, photograph_file, output)
    assert done.returncode == 0, done.stderr
    expected = pictomill.load(output)
    result = pictomill.render(pictomill.load(photograph_file), effect, **settings)
    assert result.dtype == numpy.uint8 and result.shape == expected.shape
    assert numpy.array_equal(result, expected)


def test_custom_brushes_paint_as_the_renderers(renderer, photograph_file, tmp_path):
    yy, xx = numpy.mgrid[0:24, 0:24]
    brushes = []
    for k, radius in enumerate((11, 6)):
        brush = numpy.zeros((24, 24, 4), numpy.uint8)
        brush[..., 3] = numpy.where((yy - 12) ** 2 + (xx - 12) ** 2 < radius ** 2, 255, 0)
        brushes.append(tmp_path / f"brush{k}.png")
        pictomill.save(brush, brushes[-1])
    done = renderer("--effect", "painting2", "--custom-brushes", *brushes, photograph_file,
                    tmp_path / "out.png")
    assert done.returncode == 0, done.stderr
    result = pictomill.render(pictomill.load(photograph_file), "painting2",
                              custom_brushes=brushes)
    assert numpy.array_equal(result, pictomill.load(tmp_path / "out.png"))


def test_rgb_rgba_and_any_memory_order_give_one_picture(photograph):
    rgb = numpy.ascontiguousarray(photograph[:, :, :3])
    reference = pictomill.render(rgb, "pencil1", alpha=True)
    assert reference.shape == rgb.shape[:2] + (4,)
    fortran = numpy.asfortranarray(rgb)
    wide = numpy.zeros((rgb.shape[0], rgb.shape[1] * 2, 5), numpy.uint8)
    wide[:, ::2, :3] = rgb  # every other pixel, two channels to spare: strided
    flipped = numpy.ascontiguousarray(rgb[::-1])[::-1]  # negative row stride
    bgr_view = numpy.ascontiguousarray(rgb[:, :, ::-1])[:, :, ::-1]  # negative channel stride
    for variant in (photograph, fortran, wide[:, ::2, :3], flipped, bgr_view):
        assert numpy.array_equal(pictomill.render(variant, "pencil1", alpha=True), reference)


def test_translucent_pixels_come_back_as_the_renderers_png_holds_them(renderer, tmp_path):
    picture = numpy.zeros((20, 30, 4), numpy.uint8)
    picture[..., 0] = numpy.arange(30, dtype=numpy.uint8) * 8
    picture[..., 1] = 200
    picture[..., 3] = numpy.arange(20, dtype=numpy.uint8)[:, None] * 13
    path = tmp_path / "translucent.png"
    pictomill.save(picture, path)
    # The surface drawing keeps the picture's alpha; the renderer's PNG is the reference.
    done = renderer("--effect", "surface", path, tmp_path / "out.png")
    assert done.returncode == 0, done.stderr
    assert numpy.array_equal(pictomill.render(picture, "surface"),
                             pictomill.load(tmp_path / "out.png"))


@pytest.mark.parametrize("shape", [(1, 37, 3), (41, 1, 3), (1, 1, 4), (1, 5)])
def test_pictures_one_pixel_wide_or_high_render(shape):
    picture = numpy.full(shape, 128, numpy.uint8)
    for effect in EFFECT_IDS:
        assert pictomill.render(picture, effect).shape == shape


# Widths around 450 catch a picture that reaches the effect other than as the renderer's does
# (its row length, its memory): every width from 448 to 456, and pictures one pixel wide or
# high. The renderer renders them all in one batch, each picture as a single run would.
EDGE_SHAPES = [(40, width) for width in range(448, 457)] + [(1, 57), (53, 1)]


@pytest.mark.parametrize("effect", ["pencil1", "pencil2", "penink1", "painting1", "painting2",
                                    "pencil3", "oil", "cartoon", "hatching", "stipple"])
def test_render_matches_the_renderer_on_every_width(renderer, tmp_path, effect):
    photo = pictomill.load(SAMPLE)
    inputs = []
    for height, width in EDGE_SHAPES:
        path = tmp_path / f"in-{width}x{height}.png"
        pictomill.save(photo[300:300 + height, 200:200 + width], path)
        inputs.append(path)
    done = renderer("--effect", effect, "--format", "png", "--output-dir", tmp_path / "out",
                    *inputs)
    assert done.returncode == 0, done.stderr
    for path in inputs:
        result = pictomill.render(pictomill.load(path), effect)
        expected = pictomill.load(tmp_path / "out" / path.name)
        differ = numpy.argwhere((result != expected).any(axis=2))
        assert len(differ) == 0, (f"{path.name}: {len(differ)} pixels differ, the first at "
                                  f"(x, y) = {tuple(differ[0][::-1])}: "
                                  f"{result[tuple(differ[0])]} against {expected[tuple(differ[0])]}")


BAD_IMAGES = [
    (numpy.zeros((10, 10, 3), numpy.float32), "uint8"),
    (numpy.zeros((10, 10, 3), numpy.int8), "uint8"),
    (numpy.zeros((10, 10, 3), numpy.uint16), "uint8"),
    (numpy.zeros(10, numpy.uint8), "H x W x 3"),
    (numpy.zeros((10, 10, 2), numpy.uint8), "H x W x 3"),
    (numpy.zeros((10, 10, 5), numpy.uint8), "H x W x 3"),
    (numpy.zeros((2, 10, 10, 3), numpy.uint8), "H x W x 3"),
    (numpy.zeros((0, 10, 3), numpy.uint8), "no pixels"),
    (numpy.zeros((20000, 1, 3), numpy.uint8), "largest side"),
    ([[[0, 0, 0]]], "numpy array"),
]


@pytest.mark.parametrize("image,message", BAD_IMAGES, ids=[m for _, m in BAD_IMAGES])
def test_a_wrong_array_raises_value_error(image, message):
    with pytest.raises(ValueError, match=message):
        pictomill.render(image, "pencil1")


BAD_SETTINGS = [
    ({"effect": "charcoal"}, "unknown effect"),
    ({"effect": 3}, "effect must be"),
    ({"p1": 256}, "p1 must lie in 0..255"),
    ({"p5": -1}, "p5 must lie"),
    ({"p2": float("nan")}, "p2 must lie"),
    ({"p3": "10"}, "p3 must be a number"),
    ({"brushes": "felt"}, "brushes must be"),
    ({"brushes": "custom"}, "needs custom_brushes"),
    ({"custom_brushes": []}, "at least one"),
    ({"custom_brushes": "brush.png"}, "not one name"),
    ({"preview_anchor": (1, 2, 3)}, "preview_anchor"),
    ({"effect": "surface", "preview_anchor": (0, 0)}, "no preview"),
    ({"threads": 0}, "threads"),
    ({"threads": 2**70}, "threads must be a whole number from 1 to 1048576"),
    ({"threads": -2**70}, "threads must be"),
    ({"threads": 2**20 + 1}, "threads must be"),
    ({"progress": 5}, "progress must be"),
    ({"cancel": object()}, "cancel must have is_set"),
    ({"paint_over": "yes"}, "paint_over must be"),
    ({"alpha": 1}, "alpha must be True, False or None"),
    ({"channel_order": "BGR"}, "channel_order must be 'rgb' or 'bgr'"),
    ({"channel_order": None}, "channel_order must be"),
]


@pytest.mark.parametrize("settings,message", BAD_SETTINGS, ids=[m for _, m in BAD_SETTINGS])
def test_bad_settings_raise_value_error(settings, message):
    settings = {"effect": "pencil1", **settings}
    with pytest.raises(ValueError, match=message):
        pictomill.render(numpy.zeros((8, 8, 3), numpy.uint8), **settings)


def test_an_unreadable_custom_brush_is_a_failed_run_naming_the_file(tmp_path):
    missing = tmp_path / "brush.png"
    with pytest.raises(pictomill.Error, match="brush.png"):
        pictomill.render(numpy.zeros((8, 8, 3), numpy.uint8), "painting2",
                         custom_brushes=[missing])


def test_two_threads_render_side_by_side_each_its_own_picture(photograph):
    gradient = numpy.zeros((60, 80, 3), numpy.uint8)
    gradient[..., 0] = numpy.arange(80, dtype=numpy.uint8)[None, :] * 3
    gradient[..., 2] = numpy.arange(60, dtype=numpy.uint8)[:, None] * 4
    jobs = [(photograph, "painting2"), (gradient, "pencil2"), (photograph, "penink1"),
            (gradient, "painting1")]
    expected = [pictomill.render(picture, effect) for picture, effect in jobs]
    results = [None] * len(jobs)
    start = threading.Barrier(2)

    def work(first):
        start.wait()
        for k in range(first, len(jobs), 2):
            results[k] = pictomill.render(*jobs[k])

    threads = [threading.Thread(target=work, args=(first,)) for first in (0, 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for result, reference in zip(results, expected):
        assert numpy.array_equal(result, reference)


def test_progress_rises_to_100_and_a_failing_callable_stops_the_run(photograph):
    seen = []
    pictomill.render(photograph, "painting1", progress=seen.append)
    assert seen == sorted(set(seen)) and seen[-1] == 100
    assert all(isinstance(p, int) and 0 < p <= 100 for p in seen)

    def fail(percent):
        raise RuntimeError(f"no more at {percent}")

    with pytest.raises(RuntimeError, match="no more at"):
        pictomill.render(photograph, "painting1", progress=fail)


def test_cancel_stops_a_run_before_it_ends():
    # Large enough that the run reports progress many times before its end.
    picture = numpy.random.default_rng(1).integers(0, 256, (400, 500, 3), numpy.uint8)
    cancel = threading.Event()
    seen = []

    def progress(percent):
        seen.append(percent)
        cancel.set()  # polled right after this report

    with pytest.raises(pictomill.Cancelled):
        pictomill.render(picture, "painting2", progress=progress, cancel=cancel)
    assert seen and max(seen) < 100
    assert issubclass(pictomill.Cancelled, pictomill.Error)
    with pytest.raises(pictomill.Cancelled):  # set before the start: nothing is rendered
        pictomill.render(picture, "pencil1", cancel=cancel)


def test_threads_leave_the_pixels_as_they_are(photograph):
    assert numpy.array_equal(pictomill.render(photograph, "painting1", threads=1),
                             pictomill.render(photograph, "painting1", threads=4))


def test_help_explains_every_argument():
    text = pictomill.render.__doc__
    for argument in ("image", "effect", "p1 .. p5", "brushes", "custom_brushes", "paint_over",
                     "preview_anchor", "threads", "progress", "cancel", "alpha",
                     "channel_order", "params", "PIL image", "ValueError", "pictomill.Error"):
        assert argument in text
