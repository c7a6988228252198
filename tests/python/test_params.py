# SPDX-License-Identifier: Apache-2.0
# Parameter files (.pmx) from Python: written as the window writes them, read as the renderer
# reads them, and params= rendering what pictomill-render --params renders.
import dataclasses

import numpy
import pytest

import pictomill

# A file as a person might write it by hand: a title in another case, fractions, spaces.
HAND_WRITTEN = """# my watercolour
pictomill-parameters = 1
effect = painting 2
parameter1 = 12.75
parameter2=152
parameter3 = 25.5
parameter4 = 64
parameter5 = 230.4
brushes = watercolor
start-from-blank-canvas = no
"""


def test_save_and_load_round_trip_in_the_windows_format(tmp_path):
    path = tmp_path / "a.pmx"
    pictomill.save_params(path, "Painting 2", p1=12.75, p3=40, p5=230.4, brushes="watercolor",
                          paint_over=True)
    lines = path.read_text().splitlines()
    assert lines[:3] == ["# Pictomill parameter file", "pictomill-parameters = 1",
                         "effect = Painting 2"]
    for line in ("parameter1 = 12.75", "parameter3 = 40", "parameter5 = 230",
                 "brushes = watercolor", "start-from-blank-canvas = no"):
        assert line in lines
    loaded = pictomill.load_params(path)
    defaults = next(e for e in pictomill.effects() if e["id"] == "painting2")["defaults"]
    # The fifth slider snaps to whole numbers, as the window's does.
    assert loaded == pictomill.Parameters("painting2", 12.75, defaults[1], 40, defaults[3], 230,
                                          "watercolor", True)
    with pytest.raises(dataclasses.FrozenInstanceError):
        loaded.p1 = 3
    # Saving what was loaded gives the same file, as does saving its fields by name.
    pictomill.save_params(tmp_path / "b.pmx", loaded)
    pictomill.save_params(tmp_path / "c.pmx", **dataclasses.asdict(loaded))
    assert (tmp_path / "b.pmx").read_bytes() == path.read_bytes()
    assert (tmp_path / "c.pmx").read_bytes() == path.read_bytes()
    # Settings beside loaded parameters replace theirs.
    pictomill.save_params(tmp_path / "d.pmx", loaded, p2=3)
    assert pictomill.load_params(tmp_path / "d.pmx") == dataclasses.replace(loaded, p2=3)


# How params reach the renderer and Python: a file written by hand or by save_params, given
# whole or with a setting beside it that replaces the file's, as an option after --params does.
PARAMS_CASES = {
    "hand-written": ({}, []),
    "hand-written-p2": ({"p2": 30}, ["--p2", "30"]),
    "hand-written-paint-over": ({"paint_over": False}, []),
}


@pytest.mark.parametrize("case", PARAMS_CASES)
def test_params_render_what_the_renderer_renders_with_them(renderer, photograph_file, tmp_path,
                                                            case):
    settings, arguments = PARAMS_CASES[case]
    pmx = tmp_path / "hand.pmx"
    pmx.write_text(HAND_WRITTEN)
    expected = tmp_path / "renderer.png"
    done = renderer("--params", pmx, *arguments, photograph_file, expected)
    assert done.returncode == 0, done.stderr
    if "paint_over" in settings:  # no option turns the canvas back on: compare with Python only
        expected = tmp_path / "blank.png"
        pictomill.render_file(photograph_file, expected, "painting2", brushes="watercolor",
                              p1=12.75, p2=settings.get("p2", 152), p3=25.5, p4=64, p5=230)
    for params in (pmx, str(pmx), pictomill.load_params(pmx)):
        output = tmp_path / "python.png"
        assert pictomill.render_file(photograph_file, output, params=params, **settings)
        assert output.read_bytes() == expected.read_bytes()
        drawing = pictomill.render(pictomill.load(photograph_file), params=params, **settings)
        assert numpy.array_equal(drawing, pictomill.load(expected))


def test_a_saved_file_renders_in_the_renderer_as_its_settings_do_in_python(renderer,
                                                                           photograph_file,
                                                                           tmp_path):
    settings = dict(p1=99.5, p4=10, brushes="oil-pastel", paint_over=True)
    pictomill.save_params(tmp_path / "a.pmx", "painting2", **settings)
    done = renderer("--params", tmp_path / "a.pmx", photograph_file, tmp_path / "renderer.png")
    assert done.returncode == 0, done.stderr
    pictomill.render_file(photograph_file, tmp_path / "python.png", "painting2", **settings)
    assert (tmp_path / "python.png").read_bytes() == (tmp_path / "renderer.png").read_bytes()


def test_bad_files_and_bad_params_are_refused(tmp_path, photograph):
    bad = tmp_path / "bad.pmx"
    bad.write_text("effect = Painting 2\n")
    with pytest.raises(pictomill.Error, match="bad.pmx: this is not a Pictomill parameter file"):
        pictomill.load_params(bad)
    with pytest.raises(pictomill.Error, match="bad.pmx: this is not"):
        pictomill.render(photograph, params=bad)
    with pytest.raises(pictomill.Error, match="missing.pmx"):
        pictomill.load_params(tmp_path / "missing.pmx")
    good = tmp_path / "good.pmx"
    good.write_text(HAND_WRITTEN)
    with pytest.raises(ValueError, match="params are for Painting 2, not 'pencil1'"):
        pictomill.render(photograph, "pencil1", params=good)
    with pytest.raises(ValueError, match="params must be a parameter file's name"):
        pictomill.render(photograph, params=42)
    with pytest.raises(ValueError, match="surface drawing has no settings"):
        pictomill.save_params(tmp_path / "s.pmx", "surface")
    with pytest.raises(ValueError, match="p1 must lie"):
        pictomill.save_params(tmp_path / "s.pmx", "pencil1", p1=300)
    assert sorted(p.name for p in tmp_path.iterdir()) == ["bad.pmx", "good.pmx"]


def test_custom_brushes_kept_by_name_need_their_pictures(tmp_path, photograph):
    path = tmp_path / "custom.pmx"
    pictomill.save_params(path, "painting2", brushes="custom")
    assert pictomill.load_params(path).brushes == "custom"
    with pytest.raises(ValueError, match="params ask for custom brushes"):
        pictomill.render(photograph, params=path)
    brush = numpy.zeros((16, 16, 4), numpy.uint8)
    brush[4:12, 4:12, 3] = 255
    pictomill.save(brush, tmp_path / "brush.png")
    assert pictomill.render(photograph, params=path,
                            custom_brushes=[tmp_path / "brush.png"]).shape == photograph.shape
