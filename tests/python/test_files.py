# SPDX-License-Identifier: Apache-2.0
# Files: load and save as the renderer reads and writes, render_file against the renderer.
import os
import re
import subprocess
import sys
import warnings

import numpy
import pytest

import pictomill


def test_save_writes_what_the_renderer_writes_and_load_reads_it_back(photograph, tmp_path):
    for name in ("a.png", "a.jpg"):
        pictomill.save(photograph, tmp_path / name)
    assert numpy.array_equal(pictomill.load(tmp_path / "a.png"), photograph)
    jpeg = (tmp_path / "a.jpg").read_bytes()
    assert jpeg[6:11] == b"JFIF\0" and jpeg[13:18] == b"\x01\x01\x2c\x01\x2c"  # 300 dpi
    assert b"pHYs\x00\x00\x2e\x23\x00\x00\x2e\x23\x01" in (tmp_path / "a.png").read_bytes()
    pictomill.save(photograph, tmp_path / "small.jpg", quality=20)
    assert os.path.getsize(tmp_path / "small.jpg") < len(jpeg)


@pytest.mark.parametrize("quality,name,message", [(101, "a.jpg", "quality"),
                                                  (-1, "a.jpg", "quality"),
                                                  (90, "a.xyz", "no picture format")])
def test_save_refuses_bad_settings(photograph, tmp_path, quality, name, message):
    with pytest.raises(ValueError, match=message):
        pictomill.save(photograph, tmp_path / name, quality=quality)
    assert not (tmp_path / name).exists()


def test_a_failed_save_names_the_file_and_leaves_nothing_behind(photograph, tmp_path):
    (tmp_path / "taken.png").mkdir()  # a folder where the file should go
    with pytest.raises(pictomill.Error, match="taken.png"):
        pictomill.save(photograph, tmp_path / "taken.png")
    assert os.listdir(tmp_path) == ["taken.png"] and (tmp_path / "taken.png").is_dir()


def test_load_refuses_missing_and_damaged_files_naming_them(photograph, tmp_path):
    with pytest.raises(pictomill.Error, match="nothing.png: there is no such file"):
        pictomill.load(tmp_path / "nothing.png")
    pictomill.save(photograph, tmp_path / "whole.jpg")
    cut = (tmp_path / "whole.jpg").read_bytes()
    (tmp_path / "cut.jpg").write_bytes(cut[: len(cut) // 2])
    with pytest.raises(pictomill.Error, match="cut.jpg: the file is damaged"):
        pictomill.load(tmp_path / "cut.jpg")
    with pytest.raises(TypeError):
        pictomill.load(42)


def test_render_file_writes_the_renderers_very_bytes(renderer, photograph_file, tmp_path):
    for name, settings, arguments in [("a.jpg", {}, []),
                                      ("b.png", {"p2": 30}, ["--p2", "30"])]:
        done = renderer("--effect", "penink1", *arguments, photograph_file, tmp_path / f"r{name}")
        assert done.returncode == 0, done.stderr
        written = pictomill.render_file(photograph_file, tmp_path / name, "penink1", **settings)
        assert written == str(tmp_path / name)
        assert (tmp_path / name).read_bytes() == (tmp_path / f"r{name}").read_bytes()
    # No extension: a JPEG, as in the renderer.
    assert pictomill.render_file(photograph_file, tmp_path / "c") == str(tmp_path / "c.jpg")


# Every written format, for a phone's photograph (EXIF with camera, date and GPS, turned right;
# as JPEG, HEIC and AVIF) and an edited one (Adobe RGB profile, XMP): the renderer's very file,
# upright, with the photograph's description.
@pytest.mark.parametrize("extension", ["jpg", "png", "webp", "tif"])
@pytest.mark.parametrize("photo", ["phone.jpg", "phone.heic", "phone.avif", "adobe.png"])
def test_render_file_writes_the_renderers_bytes_for_photos_with_metadata(
        renderer, camera_photos, tmp_path, photo, extension):
    if photo not in camera_photos:
        pytest.skip(f"libheif here has no encoder for {photo}")
    source = camera_photos[photo]
    before = source.read_bytes()
    expected = tmp_path / f"renderer.{extension}"
    done = renderer("--effect", "pencil2", source, expected)
    assert done.returncode == 0, done.stderr
    output = tmp_path / f"python.{extension}"
    assert pictomill.render_file(source, output, "pencil2") == str(output)
    assert output.read_bytes() == expected.read_bytes()
    assert source.read_bytes() == before
    if photo.startswith("phone."):  # 120 x 90 taken turned right: drawn upright, turned once
        assert pictomill.load(output).shape[:2] == (120, 90)


# A phone's photograph with its place: render_file leaves out what the renderer's options leave
# out, byte for byte; the camera stays unless everything goes.
@pytest.mark.parametrize("metadata,option", [("no-location", "--strip-location"),
                                             ("none", "--strip-metadata"),
                                             ("keep", None)])
def test_render_file_leaves_out_the_place_or_everything_as_the_renderer_does(
        renderer, camera_photos, tmp_path, metadata, option):
    source = camera_photos["phone.jpg"]
    expected = tmp_path / "renderer.jpg"
    done = renderer("--effect", "penink1", *([option] if option else []), source, expected)
    assert done.returncode == 0, done.stderr
    output = tmp_path / "python.jpg"
    pictomill.render_file(source, output, "penink1", metadata=metadata)
    written = output.read_bytes()
    assert written == expected.read_bytes()
    assert (b"Pictophone 9" in written) == (metadata != "none")
    default = tmp_path / "default.jpg"
    pictomill.render_file(source, default, "penink1")
    assert (written == default.read_bytes()) == (metadata == "keep")


def test_render_file_refuses_an_unknown_metadata_choice(photograph_file, tmp_path):
    with pytest.raises(ValueError, match="metadata must be 'keep', 'no-location' or 'none'"):
        pictomill.render_file(photograph_file, tmp_path / "out.jpg", metadata="strip")
    assert not (tmp_path / "out.jpg").exists()


@pytest.mark.parametrize("extension", ["jpg", "png", "webp", "tif"])
def test_save_writes_every_written_format(photograph, tmp_path, extension):
    assert extension in pictomill.WRITTEN_FORMATS
    path = tmp_path / f"a.{extension}"
    pictomill.save(photograph, path)
    back = pictomill.load(path)
    assert back.shape == photograph.shape
    if extension != "jpg" and extension != "webp":  # lossless
        assert numpy.array_equal(back, photograph)
    assert pictomill.output_path("x/b.png", "out", extension) == os.path.join("out",
                                                                              f"b.{extension}")


# OUTPUT that is the INPUT, however named, is refused as the renderer refuses it: the same
# message, and the photograph untouched.
SAME_FILE_CASES = {
    "itself": lambda folder: folder / "in.jpg",
    "dot-slash": lambda folder: "./in.jpg",
    "symlink": lambda folder: folder / "link.jpg",
    "no-extension": lambda folder: folder / "in",
}


@pytest.mark.parametrize("case", SAME_FILE_CASES)
def test_render_file_refuses_to_write_over_the_input(renderer, photograph, tmp_path, monkeypatch,
                                                     case):
    monkeypatch.chdir(tmp_path)
    pictomill.save(photograph, tmp_path / "in.jpg")
    (tmp_path / "link.jpg").symlink_to("in.jpg")
    photo = (tmp_path / "in.jpg").read_bytes()
    output = SAME_FILE_CASES[case](tmp_path)
    done = renderer(tmp_path / "in.jpg", output)
    assert done.returncode == 2, done.stderr
    message = done.stderr.strip().removeprefix("pictomill-render: ")
    assert "the INPUT picture itself" in message
    with pytest.raises(pictomill.Error) as raised:
        pictomill.render_file(tmp_path / "in.jpg", output)
    assert str(raised.value) == message
    assert (tmp_path / "in.jpg").read_bytes() == photo
    assert sorted(os.listdir(tmp_path)) == ["in.jpg", "link.jpg"]


def test_render_file_leaves_an_existing_output_unless_overwriting(photograph_file, tmp_path):
    output = tmp_path / "a.png"
    output.write_bytes(b"earlier")
    assert pictomill.render_file(photograph_file, output, overwrite=False) is None
    assert output.read_bytes() == b"earlier"
    assert pictomill.render_file(photograph_file, output) == str(output)
    assert output.read_bytes() != b"earlier"


def test_render_file_warns_once_of_xmp_left_out(camera_photos, tmp_path):
    source = camera_photos["costly.png"]
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        assert pictomill.render_file(source, tmp_path / "out.png") == str(tmp_path / "out.png")
    assert [str(w.message) for w in caught] == [
        f"{source}: its XMP metadata is too costly to read and was left out; the drawing goes "
        "without it"]
    assert caught[0].filename == __file__  # the caller's line, not the module's
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        pictomill.render_file(camera_photos["adobe.png"], tmp_path / "adobe.png")


def test_render_file_failures_name_the_file(photograph_file, tmp_path):
    with pytest.raises(pictomill.Error, match="missing.jpg: there is no such file"):
        pictomill.render_file(tmp_path / "missing.jpg", tmp_path / "out.jpg")
    with pytest.raises(pictomill.Error, match="does not exist"):
        pictomill.render_file(photograph_file, tmp_path / "no" / "out.jpg")
    with pytest.raises(ValueError, match="no picture format"):
        pictomill.render_file(photograph_file, tmp_path / "out.xyz")
    assert sorted(os.listdir(tmp_path)) == []


def test_import_and_render_need_no_display(tmp_path):
    # A fresh interpreter with no display and no platform chosen: the module chooses offscreen.
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    code = ("import pictomill, numpy; a = numpy.zeros((300, 400, 3), numpy.uint8); "
            "print(pictomill.render(a, 'pencil1').shape)")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          env=environment, cwd=tmp_path, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == "(300, 400, 3)"


def test_the_type_hints_name_the_formats_the_module_writes():
    # _pictomill.pyi is written by hand beside the module: its format names must follow the table.
    from conftest import SOURCE_DIR
    hints = open(os.path.join(SOURCE_DIR, "python", "pictomill", "_pictomill.pyi")).read()
    literal = re.search(r"^_Format = Literal\[(.*)\]$", hints, re.MULTILINE)
    assert literal, "no _Format in the type hints"
    named = {name.strip().strip('"') for name in literal.group(1).split(",")}
    assert named == set(pictomill.WRITTEN_FORMATS) | {"jpeg", "tiff"}
    assert set(pictomill.WRITTEN_FORMATS) == {"jpg", "png", "webp", "tif"}
    assert {"jpg", "png", "bmp", "tif", "webp", "heic", "heif", "hif", "avif"} <= set(
        pictomill.READ_EXTENSIONS)


class _BytesPath:
    """An os.PathLike whose path is bytes."""

    def __init__(self, path):
        self.path = os.fsencode(path)

    def __fspath__(self):
        return self.path


FILE_NAME_KINDS = {"str": str, "bytes": os.fsencode, "pathlib": lambda p: p,
                   "PathLike of bytes": _BytesPath}


@pytest.mark.parametrize("kind", FILE_NAME_KINDS.values(), ids=FILE_NAME_KINDS.keys())
def test_file_names_may_be_str_bytes_or_path_like(photograph, photograph_file, tmp_path, kind):
    picture = tmp_path / "café ☕.png"
    pictomill.save(photograph, kind(picture))
    assert numpy.array_equal(pictomill.load(kind(picture)), photograph)
    drawing = tmp_path / "dessin à l'encre.jpg"
    assert pictomill.render_file(kind(photograph_file), kind(drawing), "penink1") == str(drawing)
    assert sorted(os.listdir(tmp_path)) == sorted([picture.name, drawing.name])


@pytest.mark.parametrize("kind", [os.fsencode, os.fsdecode, _BytesPath],
                         ids=["bytes", "str with escapes", "PathLike of bytes"])
def test_a_name_that_is_not_utf8_names_its_own_file(photograph, tmp_path, kind):
    # Bytes of another encoding (Latin-1 here) name a file as well as UTF-8 ones do.
    picture = os.fsencode(tmp_path) + b"/caf\xe9.png"
    drawing = os.fsencode(tmp_path) + b"/dessin \xe0 l'encre.jpg"
    pictomill.save(photograph, kind(picture))
    assert numpy.array_equal(pictomill.load(kind(picture)), photograph)
    assert pictomill.render_file(kind(picture), kind(drawing), "penink1") == os.fsdecode(drawing)
    names = sorted(os.listdir(os.fsencode(tmp_path)))
    assert names == [b"caf\xe9.png", b"dessin \xe0 l'encre.jpg"]
    folder = os.fsencode(tmp_path)
    assert pictomill.output_path(kind(picture), kind(folder)) == os.fsdecode(
        folder + b"/caf\xe9.jpg")
    with pytest.raises(pictomill.Error, match=r"caf\\xe9-missing\.png: there is no such file"):
        pictomill.load(kind(os.fsencode(tmp_path) + b"/caf\xe9-missing.png"))
