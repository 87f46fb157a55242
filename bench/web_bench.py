#!/usr/bin/python3
"""The page's run in headless Chromium beside the native one (scripts/bench-web).

  web_bench.py --serve SITE --native-ms MS [--runs R] [--steps N] [--case worst|dense]
               [--cores C]
Serves SITE on 127.0.0.1, runs the case at N steps R times in one page and prints
the time of each run, from the click on the start button to the window taking input
again, as the page measures it; then its median per step and its ratio to the native
run's MS milliseconds (the x87 unit's run of the same case on one core). With --cores the
page sees C cores (navigator.hardwareConcurrency): one worker runs the run on one, a
worker for each job group traces it on more; the line says how many workers the page
made (on more than one core, the run worker that starts and finishes the run too). The
cores Chromium may use are the caller's to set (taskset). The cases are
talovir_step_timing's: the worst (nothing repeats, the predators subnormal, no harvest)
and a dense one (every value normal, a harvest of 0.05, the predators alive).
"""

import argparse
import contextlib
import os
import re
import shutil
import statistics
import subprocess
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CASES = {
    'worst': ['0.99999999', '1', '0', '0.5', '0.1', '0.2', '0.3', '0.5'],
    'dense': ['0.99999999', '-1e-15', '0.05', '0.9999993', '1e-20', '1e-13', '7e6', '0.5'],
}
FIELDS = ['EditA', 'EditB', 'EditC', 'EditD', 'EditF', 'EditG', 'EditX', 'EditY', 'EditN']

# The cores the page sees, and the workers it makes.
PAGE_CORES = '''
window.workersMade = 0;
const PageWorker = window.Worker;
window.Worker = class extends PageWorker {
  constructor(...args) {
    super(...args);
    window.workersMade += 1;
  }
};
const cores = CORES;
if (cores !== null) {
  Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => cores });
}
'''

TIME_ONE_RUN = '''
const done = arguments[0];
const form = document.getElementById('Form1');
const watch = new MutationObserver(() => {
  if (form.getAttribute('aria-busy') !== 'false') return;
  watch.disconnect();
  done([performance.now() - start, document.getElementById('Label18').textContent]);
});
watch.observe(form, { attributes: true, attributeFilter: ['aria-busy'] });
const start = performance.now();
document.getElementById('Button1').click();
'''


@contextlib.contextmanager
def page(serve, cores):
    """The page served from SITE on 127.0.0.1 in a fresh headless Chromium, seeing `cores`
    cores (None: the machine's), its workers counted; everything ended on leaving."""
    server = subprocess.Popen(['/usr/bin/python3', '-u', '-m', 'http.server', '--bind',
                               '127.0.0.1', '0'], cwd=serve, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    port = re.search(r'port (\d+)', server.stdout.readline()).group(1)
    profile = tempfile.mkdtemp(prefix='talovir-chromium-')
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    for flag in ['--headless', '--disable-gpu', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--no-first-run',
                 '--disable-quic', '--user-data-dir=' + profile]:
        options.add_argument(flag)
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    driver = None
    try:
        driver = webdriver.Chrome(service=Service(shutil.which('chromedriver') or
                                                  '/usr/bin/chromedriver'), options=options)
        driver.set_script_timeout(600)
        driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {
            'source': PAGE_CORES.replace('CORES', 'null' if cores is None else str(cores))})
        driver.get(f'http://127.0.0.1:{port}/')
        yield driver
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
        server.terminate()
        server.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--serve', required=True)
    parser.add_argument('--native-ms', type=float, required=True)
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--steps', type=int, default=10_000_000)
    parser.add_argument('--case', choices=sorted(CASES), default='worst')
    parser.add_argument('--cores', type=int)
    args = parser.parse_args()

    with page(args.serve, args.cores) as driver:
        driver.execute_script(
            'for (const [id, text] of arguments[0]) document.getElementById(id).value = text;',
            list(zip(FIELDS, CASES[args.case] + [str(args.steps)])))
        times = []
        for run in range(args.runs):
            ms, caption = driver.execute_async_script(TIME_ONE_RUN)
            times.append(ms)
            print(f'run {run + 1}: {ms:.0f} ms (Yn= {caption})')
        median = statistics.median(times)
        cores, workers = driver.execute_script(
            'return [navigator.hardwareConcurrency, window.workersMade]')
        print(f'page ({cores} cores seen, {workers} workers), {args.case} case, '
              f'N = {args.steps}: median {median:.0f} ms, {median * 1e6 / args.steps:.1f} ns a step')
        print(f'native: {args.native_ms:.0f} ms, {args.native_ms * 1e6 / args.steps:.1f} ns a step')
        print(f'ratio page / native: {median / args.native_ms:.2f}')


if __name__ == '__main__':
    main()
