#!/usr/bin/python3
"""The orbit diagram in headless Chromium (scripts/bench-web).

  explore_bench.py --serve SITE [--runs R] [--cores C] [--orbit M,T,K] [--over-b]
Serves SITE on 127.0.0.1, opens the page with the window's worked example but a = 4,
b = 1, opens the orbit diagram (limited growth over a from 2.5 to 4, as it opens; with
--over-b over b from 1 to 2, chaotic for every b, as talovir_orbit_timing takes it) and
times R computations of it (default 600 values, T = 500, K = 200), from the click on
«Построить» to the caption written, as the page measures it. With --cores the page sees C
cores (navigator.hardwareConcurrency), and takes two workers where it sees two; the cores
Chromium may use are the caller's to set (taskset).
"""

import argparse
import statistics

from web_bench import FIELDS, page
CASE = ['4', '1', '0.1', '0.8', '0.2', '0.3', '0.1', '1', '4']

TIME_ONE = '''
const done = arguments[0];
const caption = document.getElementById('OrbitViewCaption');
caption.textContent = '';
const watch = new MutationObserver(() => {
  if (caption.textContent === '') return;
  watch.disconnect();
  done([performance.now() - start, window.workersMade]);
});
watch.observe(caption, { childList: true, characterData: true, subtree: true });
const start = performance.now();
document.getElementById('OrbitBuild').click();
'''


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--serve', required=True)
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--cores', type=int)
    parser.add_argument('--orbit', default='600,500,200')
    parser.add_argument('--over-b', action='store_true')
    args = parser.parse_args()
    m, t, k = args.orbit.split(',')

    with page(args.serve, args.cores) as driver:
        driver.execute_script(
            'for (const [id, text] of arguments[0]) document.getElementById(id).value = text;',
            list(zip(FIELDS, CASE)) + [('OrbitM', m), ('OrbitT', t), ('OrbitK', k)] +
            ([('OrbitParameter', '1'), ('OrbitFrom', '1'), ('OrbitTo', '2')] if args.over_b else []))
        driver.execute_script("document.getElementById('OrbitView').open = true")
        times = []
        workers = 0
        for run in range(args.runs + 1):
            ms, workers = driver.execute_async_script(TIME_ONE)
            if run > 0:  # the first loads the workers' cores
                times.append(ms)
                print(f'run {run}: {ms:.0f} ms')
        cores = driver.execute_script('return navigator.hardwareConcurrency')
        over = 'b from 1 to 2' if args.over_b else 'a from 2.5 to 4'
        print(f'orbit diagram over {over} ({m} values, T = {t}, K = {k}), page seeing {cores} cores, '
              f'{workers} workers made: median {statistics.median(times):.0f} ms')


if __name__ == '__main__':
    main()
