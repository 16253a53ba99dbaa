"""Speed of the Python module against the C++ calls it makes and against the
command: flumex.run on examples/earthdam.dat (classic, and with the dynamic
routing) beside BM_StudyOfEarthDam of python_bench, and flumex.ensemble with
100000 members beside `flumex ensemble --members 100000`.

    PYTHONPATH=build/release/python /usr/bin/python3 python/benchmarks/module_speed.py \\
        build/release/app/flumex build/release/python/python_bench
"""

import json
import os
import subprocess
import sys
import tempfile
import time

import flumex

SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
EARTHDAM = os.path.join(SOURCE, "examples", "earthdam.dat")


def best_of(call, repeats, rounds=7):
    """The least over rounds of the mean time of one call, in seconds: on a
    shared machine the least is the time the call itself takes."""
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        for _ in range(repeats):
            call()
        times.append((time.perf_counter() - start) / repeats)
    return min(times)


def cpp_times(bench):
    """The least real time of each benchmark over its repetitions, in seconds."""
    out = subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=7"],
                         capture_output=True, check=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        scale = {"us": 1e-6, "ms": 1e-3, "ns": 1e-9}[b["time_unit"]]
        t = b["real_time"] * scale
        times[b["run_name"]] = min(t, times.get(b["run_name"], t))
    return times


def main(program, bench):
    cpp = cpp_times(bench)
    ds = flumex.read_data_set(EARTHDAM)
    for name, dynamic in (("BM_StudyOfEarthDam/0", False), ("BM_StudyOfEarthDam/1", True)):
        t = best_of(lambda: flumex.run(ds, dynamic=dynamic), 500 if not dynamic else 20, rounds=15)
        c = cpp[name]
        print(f"flumex.run(dynamic={dynamic}): {t * 1e6:9.1f} us; C++ call {c * 1e6:9.1f} us; "
              f"{100 * (t / c - 1):+.1f} %")
    # The module and the command in turn, so that both meet the same load.
    module_times, command_times = [], []
    with tempfile.TemporaryDirectory() as scratch:
        report = os.path.join(scratch, "table.txt")
        for _ in range(5):
            module_times.append(best_of(lambda: flumex.ensemble(ds, members=100000), 1, 1))
            command_times.append(best_of(lambda: subprocess.run(
                [program, "ensemble", EARTHDAM, "--members", "100000", "--report", report],
                check=True), 1, 1))
    t, command = min(module_times), min(command_times)
    c = cpp["BM_EnsembleOfEarthDam/100000/real_time"]
    print(f"flumex.ensemble(members=100000): {t * 1e3:8.1f} ms; command {command * 1e3:8.1f} ms "
          f"({100 * (t / command - 1):+.1f} %); C++ call {c * 1e3:8.1f} ms")

if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
