# SPDX-License-Identifier: Apache-2.0
# pictomill.dask over a local cluster of two worker processes: the renderer's very files, a
# broken picture reported without stopping the others.
import os

import numpy
import pytest

import pictomill
import pictomill.dask

distributed = pytest.importorskip("distributed")
dask_bag = pytest.importorskip("dask.bag")


@pytest.fixture(scope="module")
def client():
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=":0") as cluster:
        with distributed.Client(cluster) as connected:
            yield connected


@pytest.fixture(scope="module")
def pictures(photograph, tmp_path_factory):
    """Six small photographs, and a JPEG cut short among them."""
    folder = tmp_path_factory.mktemp("inputs")
    paths = []
    for k in range(6):
        path = folder / f"photo{k}.{'png' if k % 2 else 'jpg'}"
        pictomill.save(numpy.roll(photograph, 7 * k, axis=1)[: 40 + 4 * k], path)
        paths.append(str(path))
    whole = open(paths[0], "rb").read()
    broken = folder / "broken.jpg"
    broken.write_bytes(whole[: len(whole) // 2])
    return paths, str(broken)


def test_render_files_writes_the_renderers_files_and_reports_a_broken_one(
        client, pictures, renderer, camera_photos, tmp_path):
    paths, broken = pictures
    inputs = paths[:3] + [broken] + paths[3:]
    reports = pictomill.dask.render_files(inputs, tmp_path / "out", "painting2",
                                          brushes="watercolor", client=client)
    assert [report.input for report in reports] == inputs
    for report in reports:
        if report.input == broken:
            assert report.error.startswith(broken) and "damaged" in report.error
            assert not os.path.exists(report.output)
            continue
        assert report.error is None and not report.skipped and report.seconds > 0
        single = tmp_path / ("single-" + os.path.basename(report.output))
        done = renderer("--effect", "painting2", "--brushes", "watercolor", report.input, single)
        assert done.returncode == 0, done.stderr
        assert open(report.output, "rb").read() == single.read_bytes(), report.input

    # A phone's place left out of its result, as the renderer's --strip-location leaves it out.
    phone = str(camera_photos["phone.jpg"])
    stripped = pictomill.dask.render_files([phone], tmp_path / "placeless", "penink1",
                                           client=client, metadata="no-location")
    assert stripped[0].error is None, stripped[0].error
    single = tmp_path / "single-placeless.jpg"
    done = renderer("--effect", "penink1", "--strip-location", phone, single)
    assert done.returncode == 0, done.stderr
    assert open(stripped[0].output, "rb").read() == single.read_bytes()
    kept = tmp_path / "single-kept.jpg"
    assert renderer("--effect", "penink1", phone, kept).returncode == 0
    assert kept.read_bytes() != single.read_bytes()
    with pytest.raises(ValueError, match="metadata"):
        pictomill.dask.render_files(paths[:1], tmp_path / "never", metadata="nowhere",
                                    client=client)

    # Once written, results are left alone unless overwriting is asked for.
    again = pictomill.dask.render_files(paths[:2], tmp_path / "out", "painting2", client=client)
    assert all(report.skipped and report.error is None for report in again)


def test_results_that_would_replace_a_picture_of_the_call_are_refused(client, pictures,
                                                                      tmp_path):
    paths, _ = pictures
    folder = os.path.dirname(paths[0])
    # photo0.jpg's result in its own folder is photo0.jpg itself; photo2.jpg's too.
    reports = pictomill.dask.render_files(paths[:3], folder, "pencil1", client=client,
                                          overwrite=True, format="jpg")
    assert "replace the picture itself" in reports[0].error
    assert reports[1].error is None  # photo1.png becomes photo1.jpg beside it
    os.remove(reports[1].output)
    assert "replace the picture itself" in reports[2].error


def test_render_bag_renders_each_path_of_the_bag(client, pictures, tmp_path):
    paths, broken = pictures
    bag = dask_bag.from_sequence(paths[:2] + [broken], npartitions=2)
    reports = pictomill.dask.render_bag(bag, tmp_path, "pencil2", format="png").compute()
    assert [report.error is None for report in reports] == [True, True, False]
    assert numpy.array_equal(pictomill.load(reports[0].output),
                             pictomill.render(pictomill.load(paths[0]), "pencil2"))


def test_bad_settings_fail_before_any_task(client, pictures, tmp_path):
    paths, _ = pictures
    with pytest.raises(ValueError, match="unknown effect"):
        pictomill.dask.render_files(paths, tmp_path, "charcoal", client=client)
    with pytest.raises(ValueError, match="format"):
        pictomill.dask.render_files(paths, tmp_path, format="gif", client=client)
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("extension", ["jpg", "png", "webp", "tif"])
def test_photos_with_metadata_give_the_renderers_files_in_every_format(client, camera_photos,
                                                                        renderer, tmp_path,
                                                                        extension):
    inputs = [str(camera_photos["phone.jpg"]), str(camera_photos["adobe.png"])]
    reports = pictomill.dask.render_files(inputs, tmp_path / "out", "penink1", format=extension,
                                          client=client)
    for report in reports:
        assert report.error is None and not report.skipped, report
        assert report.output.endswith("." + extension)
        single = tmp_path / ("single." + extension)
        done = renderer("--effect", "penink1", report.input, single)
        assert done.returncode == 0, done.stderr
        assert open(report.output, "rb").read() == single.read_bytes(), report.input


def test_two_photographs_of_one_name_are_an_error_not_a_skip(client, photograph, tmp_path):
    folder = tmp_path / "in"
    folder.mkdir()
    pictomill.save(photograph, folder / "a.jpg")
    pictomill.save(photograph[::-1], folder / "a.png")
    inputs = [str(folder / "a.jpg"), str(folder / "a.png")]
    for overwrite in (False, True):
        reports = pictomill.dask.render_files(inputs, tmp_path / "out", "pencil1",
                                              overwrite=overwrite, client=client)
        assert reports[0].error is None
        assert not reports[1].skipped
        assert reports[1].error and "same name" in reports[1].error, reports[1]
    # A bag has no first: each photograph of the name is refused, neither skipped.
    bag = dask_bag.from_sequence(inputs + [str(folder / "a.jpg")], npartitions=2)
    reports = pictomill.dask.render_bag(bag, tmp_path / "bag", "pencil1").compute()
    assert all(report.error and "same name" in report.error and not report.skipped
               for report in reports), reports
    assert not (tmp_path / "bag").exists()


def test_params_reach_every_task_as_the_renderer_reads_them(client, pictures, renderer,
                                                            tmp_path):
    paths, _ = pictures
    pmx = tmp_path / "a.pmx"
    pictomill.save_params(pmx, "painting2", p3=40, brushes="crosshatching")
    reports = pictomill.dask.render_files(paths[:2], tmp_path / "out", params=pmx, client=client)
    for report in reports:
        assert report.error is None, report
        done = renderer("--params", pmx, report.input, tmp_path / "single.jpg")
        assert done.returncode == 0, done.stderr
        assert open(report.output, "rb").read() == (tmp_path / "single.jpg").read_bytes()
    # The file is read once, before any task: a missing one fails the call.
    with pytest.raises(pictomill.Error, match="missing.pmx"):
        pictomill.dask.render_files(paths, tmp_path / "none", params=tmp_path / "missing.pmx",
                                    client=client)
    assert not (tmp_path / "none").exists()
