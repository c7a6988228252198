# SPDX-License-Identifier: Apache-2.0
# The checkout installs with pip into a virtual environment, offline, as the README says:
#     python3 -m venv --system-site-packages v && v/bin/pip install --no-build-isolation .
# The extension comes from the build folder PICTOMILL_CMAKE_BUILD_DIR names (the tests' own),
# brought up to date by CMake rather than built a second time.
import os
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR


def run(command, **options):
    done = subprocess.run([str(part) for part in command], capture_output=True, text=True,
                          timeout=540, **options)
    assert done.returncode == 0, f"{command}:\n{done.stdout}\n{done.stderr}"
    return done


def test_pip_installs_the_module_into_a_virtual_environment(tmp_path):
    build = os.environ.get("PICTOMILL_CMAKE_BUILD_DIR")
    if not build or not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        pytest.skip("PICTOMILL_CMAKE_BUILD_DIR does not name a CMake build folder")
    if subprocess.run([sys.executable, "-c", "import ensurepip"]).returncode != 0:
        pytest.skip("no venv with pip for this interpreter (python3-venv)")
    # Nothing of the build tree's, nor an index: what imports must be what pip installed.
    environment = {k: v for k, v in os.environ.items()
                   if k not in ("PYTHONPATH", "PYTHONHOME", "VIRTUAL_ENV")}
    environment.update(PIP_NO_INDEX="1", PIP_NO_CACHE_DIR="1", PIP_DISABLE_PIP_VERSION_CHECK="1")
    run([sys.executable, "-m", "venv", "--system-site-packages", "v"], cwd=tmp_path,
        env=environment)
    venv = tmp_path / "v" / "bin"
    run([venv / "pip", "install", "--no-build-isolation", "."], cwd=SOURCE_DIR, env=environment)
    code = ("import numpy, pictomill, pictomill.dask; print(pictomill.__file__); "
            "print(pictomill.render(numpy.zeros((20, 30, 3), numpy.uint8)).shape); "
            "print(pictomill.load_params)")
    lines = run([venv / "python", "-c", code], cwd=tmp_path, env=environment).stdout.splitlines()
    assert lines[0].startswith(str(tmp_path / "v" / "lib")), lines
    assert lines[1] == "(20, 30, 3)"
    listed = run([venv / "pip", "show", "--files", "pictomill"], cwd=tmp_path,
                 env=environment).stdout
    for name in ("__init__.py", "_parameters.py", "dask.py", "_pictomill.pyi", "py.typed"):
        assert f"pictomill/{name}" in listed
    assert "pictomill/_pictomill.cpython-" in listed
