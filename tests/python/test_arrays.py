# SPDX-License-Identifier: Apache-2.0
# What render() takes and gives besides plain RGBA arrays: the input's channels back, OpenCV's
# BGR order, PIL images and other array-likes.
import io

import numpy
import pytest

import pictomill


def luma(rgb):
    """Grey as PIL's convert("L") makes it: BT.601 weights in 16-bit fixed point, rounded."""
    rgb = rgb.astype(numpy.uint32)
    return ((rgb[..., 0] * 19595 + rgb[..., 1] * 38470 + rgb[..., 2] * 7471 + 0x8000)
            >> 16).astype(numpy.uint8)


@pytest.fixture(scope="module")
def inputs(photograph):
    """The photograph as each layout holds it, opaque, so all draw the same colours."""
    rgb = numpy.ascontiguousarray(photograph[..., :3])
    grey = luma(rgb)
    return {"rgba": photograph, "rgb": rgb, "grey": grey, "grey-axis": grey[..., None]}


# input layout, alpha -> the result's shape after H x W, and what of the full RGBA drawing of the
# same picture it holds ("rgb": its colours, "grey": their luma, "rgba": all of it).
LAYOUT_CASES = [
    ("rgb", None, (3,), "rgb"), ("rgb", True, (4,), "rgba"), ("rgb", False, (3,), "rgb"),
    ("rgba", None, (4,), "rgba"), ("rgba", True, (4,), "rgba"), ("rgba", False, (3,), "rgb"),
    ("grey", None, (), "grey"), ("grey", True, (4,), "rgba"), ("grey", False, (), "grey"),
    ("grey-axis", None, (1,), "grey"), ("grey-axis", False, (1,), "grey"),
]


@pytest.mark.parametrize("layout,alpha,channels,part", LAYOUT_CASES,
                         ids=[f"{c[0]}-alpha={c[1]}" for c in LAYOUT_CASES])
def test_the_result_has_the_inputs_channels_unless_alpha_says(inputs, layout, alpha, channels,
                                                               part):
    picture = inputs[layout]
    full = pictomill.render(picture, "painting1", alpha=True)
    assert full.shape == picture.shape[:2] + (4,) and (full[..., 3] == 255).all()
    expected = {"rgba": full, "rgb": full[..., :3], "grey": luma(full[..., :3])}[part]
    result = pictomill.render(picture, "painting1", alpha=alpha)
    assert result.dtype == numpy.uint8 and result.shape == picture.shape[:2] + channels
    assert numpy.array_equal(result.reshape(expected.shape), expected)


def test_a_grey_picture_is_drawn_as_the_renderer_draws_its_file(inputs, renderer, tmp_path):
    grey = inputs["grey"]
    # Grey is read as the colour with all three channels equal to it.
    assert numpy.array_equal(pictomill.render(grey, "painting1", alpha=True),
                             pictomill.render(numpy.dstack([grey] * 3), "painting1", alpha=True))
    pictomill.save(grey, tmp_path / "grey.png")
    done = renderer("--effect", "painting1", tmp_path / "grey.png", tmp_path / "out.png")
    assert done.returncode == 0, done.stderr
    drawn = pictomill.load(tmp_path / "out.png")
    assert numpy.array_equal(pictomill.render(grey, "painting1"), luma(drawn[..., :3]))


def test_rgb_in_gives_the_renderers_rgb_out(inputs, renderer, tmp_path):
    pictomill.save(inputs["rgb"], tmp_path / "in.png")
    done = renderer("--effect", "penink1", tmp_path / "in.png", tmp_path / "out.png")
    assert done.returncode == 0, done.stderr
    assert numpy.array_equal(pictomill.render(inputs["rgb"], "penink1"),
                             pictomill.load(tmp_path / "out.png")[..., :3])


def test_bgr_arrays_give_the_bgr_of_the_rgb_result(inputs, tmp_path):
    rgb, rgba = inputs["rgb"], inputs["rgba"]
    expected = pictomill.render(rgb, "painting1")
    assert not numpy.array_equal(expected, expected[..., ::-1])  # the order shows in the result
    bgr = numpy.ascontiguousarray(rgb[..., ::-1])
    assert numpy.array_equal(pictomill.render(bgr, "painting1", channel_order="bgr"),
                             expected[..., ::-1])
    bgra = rgba[..., [2, 1, 0, 3]]
    assert numpy.array_equal(pictomill.render(bgra, "painting1", channel_order="bgr"),
                             pictomill.render(rgba, "painting1")[..., [2, 1, 0, 3]])
    # Grey has no order to follow.
    assert numpy.array_equal(pictomill.render(inputs["grey"], "painting1", channel_order="bgr"),
                             pictomill.render(inputs["grey"], "painting1"))
    # save takes the same order: the file holds the picture's real colours.
    pictomill.save(bgr, tmp_path / "bgr.png", channel_order="bgr")
    assert numpy.array_equal(pictomill.load(tmp_path / "bgr.png")[..., :3], rgb)


class _Interface:
    """An array-like that only publishes numpy's array interface."""

    def __init__(self, array):
        self.array = array
        self.__array_interface__ = array.__array_interface__


def test_array_likes_are_taken_as_numpy_views_them(inputs):
    rgb = inputs["rgb"]
    expected = pictomill.render(rgb, "pencil1")
    for like in (memoryview(rgb), _Interface(rgb)):
        result = pictomill.render(like, "pencil1")
        assert type(result) is numpy.ndarray and numpy.array_equal(result, expected)
    with pytest.raises(ValueError, match="H x W x 3"):
        pictomill.render(bytearray(rgb.tobytes()), "pencil1")  # numpy sees one row of bytes


# PIL mode -> what render must equal, given the photograph as RGB and as grey.
PIL_CASES = ["RGB", "RGBA", "L", "P", "1", "LA", "CMYK"]


@pytest.mark.parametrize("mode", PIL_CASES)
def test_pil_images_are_taken_and_give_numpy_arrays(inputs, mode):
    Image = pytest.importorskip("PIL.Image")
    image = Image.fromarray(inputs["rgb"]).convert(mode)
    result = pictomill.render(image, "painting1")
    assert type(result) is numpy.ndarray
    # The mode's own picture, as PIL makes it RGB, RGBA or L.
    like = {"P": "RGB", "CMYK": "RGB", "1": "L", "LA": "RGBA"}.get(mode, mode)
    expected = pictomill.render(numpy.asarray(image.convert(like)), "painting1")
    assert numpy.array_equal(result, expected)
    # The trip that RGBA results made fail: a JPEG of what render gives a picture without alpha.
    if result.ndim == 2 or result.shape[2] == 3:
        Image.fromarray(result).save(io.BytesIO(), "JPEG")


def test_pil_images_are_rgb_and_bgr_orders_only_the_result(inputs):
    Image = pytest.importorskip("PIL.Image")
    image = Image.fromarray(inputs["rgb"])
    assert numpy.array_equal(pictomill.render(image, "painting1", channel_order="bgr"),
                             pictomill.render(inputs["rgb"], "painting1")[..., ::-1])
    # The luma of the result is PIL's own grey.
    full = pictomill.render(image, "painting1", alpha=True)
    assert numpy.array_equal(numpy.asarray(Image.fromarray(full).convert("L")),
                             luma(full[..., :3]))


def test_pil_images_deeper_than_8_bits_are_refused():
    Image = pytest.importorskip("PIL.Image")
    with pytest.raises(ValueError, match="mode I;16"):
        pictomill.render(Image.new("I;16", (8, 8)), "pencil1")
