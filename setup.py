# SPDX-License-Identifier: Apache-2.0
"""The pictomill package for pip: the Python files of python/pictomill and the extension, which
CMake builds for the interpreter running this (a virtual environment's too).

By default CMake configures a build folder of its own under build-wheel/ and builds the
extension's target alone; the shared compiler cache makes a second build quick. A build folder
that already holds the extension for this interpreter is reused when PICTOMILL_CMAKE_BUILD_DIR
names it (CMake brings it up to date first), which is how the tests install without building
everything again. CMAKE_BUILD_PARALLEL_LEVEL caps the build's jobs, as for any CMake build.
"""

import os
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE_DIR = os.path.dirname(os.path.abspath(__file__))
TARGET = "_pictomill"


def project_version():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt"), encoding="utf-8") as lists:
        found = re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)", lists.read())
    if not found:
        raise RuntimeError("CMakeLists.txt gives no project VERSION")
    return found.group(1)


class CMakeBuild(build_ext):
    """Builds the extension with CMake instead of compiling its sources itself."""

    def build_extension(self, ext):
        folder = os.environ.get("PICTOMILL_CMAKE_BUILD_DIR") or os.path.join(self.build_temp,
                                                                              "cmake")
        if not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
            self.configure(folder)
        self.spawn(["cmake", "--build", folder, "--target", TARGET])
        built = os.path.join(folder, "python", "pictomill",
                             TARGET + sysconfig.get_config_var("EXT_SUFFIX"))
        if not os.path.exists(built):
            raise RuntimeError(f"{folder} holds no {os.path.basename(built)}: its module is for "
                               f"another Python than {sys.executable}, or it is not built "
                               "(unset PICTOMILL_CMAKE_BUILD_DIR to build one of its own)")
        destination = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        shutil.copyfile(built, destination)

    def configure(self, folder):
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        self.spawn(["cmake", "-S", SOURCE_DIR, "-B", folder, *generator,
                    "-DCMAKE_BUILD_TYPE=Release", f"-DPython_EXECUTABLE={sys.executable}",
                    "-DPICTOMILL_BUILD_TESTS=OFF", "-DPICTOMILL_BUILD_BENCH=OFF"])


setup(
    version=project_version(),
    packages=["pictomill"],
    package_dir={"pictomill": "python/pictomill"},
    package_data={"pictomill": ["_pictomill.pyi", "py.typed"]},
    ext_modules=[Extension("pictomill._pictomill", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Beside the CMake build folders, which the checkout's .gitignore already leaves out.
    options={"build": {"build_base": "build-wheel"}, "egg_info": {"egg_base": "build-wheel"}},
    zip_safe=False,
)
