"""Studies on many threads at once: the computation releases the interpreter
lock and shares nothing, so each study gives its single-thread result."""

from concurrent.futures import ThreadPoolExecutor

import flumex
from conftest import source_path

VALLEYS = ["examples/earthdam.dat", "examples/gravity.dat", "examples/archdam.dat",
           "run/testdata/small_valley.dat", "run/testdata/valley_25_sections.dat",
           "run/testdata/valley_50x8.dat", "run/testdata/instant_failure.dat",
           "dataset/testdata/moraine.dat"]


def test_eight_threads_with_different_valleys_each_give_its_single_thread_result():
    data_sets = [flumex.read_data_set(source_path(v)) for v in VALLEYS]
    # Different breaches as well as different valleys.
    for k, ds in enumerate(data_sets):
        if ds.BW > 0:
            ds.BW = ds.BW * (1 + 0.1 * k)
    alone = [(flumex.run(ds).to_json(), flumex.run(ds, dynamic=True).to_json())
             for ds in data_sets]

    def study(k):
        return (flumex.run(data_sets[k]).to_json(),
                flumex.run(data_sets[k], dynamic=True).to_json())

    with ThreadPoolExecutor(max_workers=8) as pool:
        for _ in range(3):
            together = list(pool.map(study, range(len(VALLEYS))))
            assert together == alone


def test_a_data_set_read_on_many_threads_is_read_alike():
    with ThreadPoolExecutor(max_workers=8) as pool:
        cards = list(pool.map(lambda v: flumex.read_data_set(source_path(v)).cards(),
                              VALLEYS * 4))
    assert cards == [flumex.read_data_set(source_path(v)).cards() for v in VALLEYS * 4]
