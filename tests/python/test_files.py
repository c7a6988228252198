# SPDX-License-Identifier: Apache-2.0
# Files: load and save as the renderer reads and writes, render_file against the renderer.
import os
import subprocess
import sys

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


def test_render_file_leaves_an_existing_output_unless_overwriting(photograph_file, tmp_path):
    output = tmp_path / "a.png"
    output.write_bytes(b"earlier")
    assert pictomill.render_file(photograph_file, output, overwrite=False) is None
    assert output.read_bytes() == b"earlier"
    assert pictomill.render_file(photograph_file, output) == str(output)
    assert output.read_bytes() != b"earlier"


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
    assert done.stdout.strip() == "(300, 400, 4)"
