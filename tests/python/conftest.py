# SPDX-License-Identifier: Apache-2.0
# Shared fixtures of the Python module's tests: the renderer to compare with, and a small
# photograph (a crop of the built-in sample) saved as a lossless file.
import os
import subprocess

import numpy
import pytest

import pictomill

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLE = os.path.join(SOURCE_DIR, "resources", "sample.jpg")


@pytest.fixture(scope="session")
def renderer():
    path = os.environ.get("PICTOMILL_RENDER")
    if not path or not os.access(path, os.X_OK):
        pytest.skip("PICTOMILL_RENDER does not name the renderer")

    def run(*arguments):
        return subprocess.run([path, "--quiet", *map(str, arguments)], capture_output=True,
                              text=True, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    return run


@pytest.fixture(scope="session")
def photograph():
    """A 96 x 72 crop of the sample photograph (the face and the background), RGBA."""
    return numpy.ascontiguousarray(pictomill.load(SAMPLE)[150:222, 360:456])


@pytest.fixture(scope="session")
def photograph_file(photograph, tmp_path_factory):
    path = tmp_path_factory.mktemp("photograph") / "photo.png"
    pictomill.save(photograph, path)
    return path


@pytest.fixture(scope="session")
def camera_photos(tmp_path_factory):
    """Photographs as cameras and editors write them (tests/python/photo_fixtures.cpp): a
    phone's JPEG turned right (EXIF orientation 6) with camera, date and GPS, the same as HEIC
    (and AVIF when libheif here encodes it) turned right by its own boxes and its EXIF alike,
    a PNG in Adobe RGB with XMP, and a PNG whose XMP is too costly to read. A dict of name to
    path."""
    path = os.environ.get("PICTOMILL_PHOTO_FIXTURES")
    if not path or not os.access(path, os.X_OK):
        pytest.skip("PICTOMILL_PHOTO_FIXTURES does not name the fixture writer")
    folder = tmp_path_factory.mktemp("camera")
    done = subprocess.run([path, str(folder)], capture_output=True, text=True,
                          env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    assert done.returncode == 0, done.stderr
    return {photo.name: photo for photo in folder.iterdir()}
