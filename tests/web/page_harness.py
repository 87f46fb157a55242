"""What the page's browser suites share: the server on 127.0.0.1, Chromium under selenium,
the native reference run (talovir_web_reference), the runs they use and the helpers that
read the page (PageCase). main() runs every *_test.py suite beside this file.

Its options (run_page_tests.py, as scripts/web-test calls it):
  --serve DIR --path PATH --reference PROGRAM --sources WEB_DIR --node-modules DIR
  [--screenshot PNG] [--phone-screenshot PNG] [--workers N]
  [unittest's arguments: names, -k PATTERN]
DIR is served on a free port and the page opened at PATH under it; PROGRAM is
talovir_web_reference, which prints the layout table and the native reference run's
outcomes; WEB_DIR holds the page's sources, read by the markup check; --node-modules holds
the npm packages of tests/web/package.json. With --screenshot the window is saved there
after the worked example (docs/web-worked-example.png), with --phone-screenshot the page on
a 390 x 844 phone (docs/web-phone.png). Without unittest's arguments the test classes run
in N processes at once (--workers; by default one for each core, at most 4), each class in a
process of its own; with them, in this one.
"""

import argparse
import base64
import importlib
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import types
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# The options, filled in place by main(): a suite may import the name itself.
ARGS = argparse.Namespace()

FIELDS = ['EditA', 'EditB', 'EditC', 'EditD', 'EditF', 'EditG', 'EditX', 'EditY', 'EditN']
RESULTS = ['Label7', 'Label10', 'Label23', 'Label17', 'Label18']


def field_row(base=None, **texts):
    """A row of field texts in FIELDS' order, each named by its field's id without "Edit"
    (A, B, C, D, F, G, X, Y, N), so that a new field shifts no row: every field named, or
    those that differ from the row `base`."""
    names = [id.removeprefix('Edit') for id in FIELDS]
    unknown = set(texts) - set(names)
    if unknown:
        raise KeyError(f'no field {sorted(unknown)}: the fields are {names}')
    if base is None and len(texts) != len(names):
        raise KeyError(f'the row names no text for {[n for n in names if n not in texts]}')
    return [texts[n] if n in texts else base[i] for i, n in enumerate(names)]


WORKED_EXAMPLE = field_row(A='2', B='0.5', C='0.1', D='0.8', F='0.2', G='0.3', X='1', Y='1', N='4')
WORKED_EXAMPLE_RESULTS = ['16', '2', '1.89', '1.23', '1.92']
# Curve 1 overflows in its first update: 1e300 * 1e10.
OVERFLOW = field_row(A='1e300', B='0', C='0', D='0', F='0', G='0', X='1e10', Y='1', N='3')
# N as each test needs.
WORST_CASE = field_row(A='0.99999999', B='1', C='0', D='0.5', F='0.1', G='0.2', X='0.3', Y='0.5',
                       N='')
PLOT_WIDTH, PLOT_HEIGHT = 500, 300
DIALOG_TAIL = '\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.'
ENDED_TEXT = 'Программа завершила работу. Чтобы запустить её снова, перезагрузите страницу.'
# What the browser's language gives, by the languages' own conventions.
SEPARATORS = {'en': ('.', ','), 'de': (',', '.'), 'ru': (',', '\u00a0')}

# Runs in a row that meet the plot's edges, a fault and texts that do not convert.
CHOSEN_RUNS = [
    WORKED_EXAMPLE,
    OVERFLOW,
    WORKED_EXAMPLE,  # its frame in the pen that the overflow left: curve 1's gray
    field_row(A='0.5', B='0.1', C='0', D='0.5', F='0.1', G='0.2', X='1', Y='1', N='60'),
    field_row(A='-1', B='0', C='0.1', D='1', F='0.01', G='0.02', X='0.3', Y='0.5', N='25'),
    field_row(A='3.9', B='3.9', C='0.05', D='0.9', F='0.3', G='0.4', X='0.3', Y='0.9', N='1000'),
    field_row(WORKED_EXAMPLE, N='4.5'),  # N does not convert
    field_row(A='0.5', B='0', C='0', D='1.5', F='0', G='0', X='1', Y='1', N='200'),  # predators leave the plot
    field_row(A='1.5', B='0.25', C='0.01', D='0.7', F='0.1', G='0.6', X='$10', Y='0.5', N='0x20'),
]


def random_runs(seed, count):
    """count runs drawn from seed."""
    draw = random.Random(seed)

    # Mostly values whose curves stay on the plot for a while, some that leave it or
    # overflow, and a few texts that do not convert.
    ranges = [(0, 3.9), (0, 1.5), (0, 0.2), (0, 1.2), (0, 0.5), (0, 0.5), (0, 1.5), (0, 1.5)]

    def value(low, high):
        kind = draw.random()
        if kind < 0.75:
            return f'{draw.uniform(low, high):.{draw.randint(0, 9)}f}'
        if kind < 0.87:
            return f'{draw.uniform(low, high) * 1000:.2f}e-3'
        if kind < 0.96:
            return draw.choice(['0', '1', '-1', '-0.5', '3.99', '40', '1e150', '-2.5e200'])
        return draw.choice(['', 'x', '1..2', '0,5'])

    def steps():
        return draw.choice([str(draw.randint(0, 40)), str(draw.randint(41, 3000)),
                            f'${draw.randint(1, 255):X}', '-3'])

    return [[value(*r) for r in ranges] + [steps()] for _ in range(count)]


CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--no-first-run',
                  '--disable-quic']


# --- the native side ----------------------------------------------------------------------

def layout_table():
    """The layout table as talovir_web_reference prints it: the window, then each control."""
    out = subprocess.run([ARGS.reference, 'layout'], check=True, capture_output=True,
                         text=True).stdout
    rows = []
    for line in out.split('\n'):
        if not line:
            continue
        name, kind, left, top, width, height, tab, accessible, text = line.split('\t')
        rows.append({'name': name, 'kind': kind, 'left': int(left), 'top': int(top),
                     'width': int(width), 'height': int(height), 'tab': int(tab),
                     'accessible': accessible, 'text': text})
    return rows


def reference_outcomes(runs, language='en'):
    """The reference run's outcome of each run, one after another on one window."""
    decimal, thousand = SEPARATORS[language]
    text = ''.join('\t'.join(fields) + '\n' for fields in runs)
    out = subprocess.run([ARGS.reference, 'runs', str(ord(decimal)), str(ord(thousand))],
                         input=text.encode(), check=True, capture_output=True).stdout
    lines = out.decode().split('\n')
    outcomes = []
    for i in range(len(runs)):
        captions, fault, pixels = lines[3 * i:3 * i + 3]
        pixels = pixels.split('\t', 1)[1]
        outcomes.append({'captions': captions.split('\t')[1:], 'fault': fault.split('\t', 1)[1],
                         'pixels': None if pixels == '-' else bytes.fromhex(pixels)})
    return outcomes


# --- the server and the browser -----------------------------------------------------------

class Server:
    """python3 -m http.server on 127.0.0.1, on a port the system picks."""

    def __init__(self, root):
        self.process = subprocess.Popen(
            ['/usr/bin/python3', '-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
            cwd=root, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        match = re.search(r'port (\d+)', line)
        if not match:
            self.stop()
            raise RuntimeError('the server did not start: ' + line)
        self.url = f'http://127.0.0.1:{match.group(1)}/{ARGS.path}'

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.process.stdout.close()


# Counts the page's workers, made and stopped, and the job groups' traces as they arrive;
# with a number, the page sees that many cores.
WATCH_THE_WORKERS = '''
window.workers = { made: 0, stopped: 0, traces: [] };
const PageWorker = window.Worker;
window.Worker = class extends PageWorker {
  constructor(...args) {
    super(...args);
    window.workers.made += 1;
    this.addEventListener('message', ({ data }) => {
      if (data.type === 'traces') window.workers.traces.push(data.group);
    });
  }
  terminate() {
    window.workers.stopped += 1;
    super.terminate();
  }
};
const cores = CORES;
if (cores !== null) {
  Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => cores });
}
'''


class Browser:
    """Headless Chromium with its own profile, in the given language, viewport sized; with
    cores, the page sees that many (navigator.hardwareConcurrency)."""

    def __init__(self, language='en', width=1024, height=700, scale=1, mobile=False, cores=None):
        self.profile = tempfile.mkdtemp(prefix='talovir-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = ARGS.chromium
        for flag in CHROMIUM_FLAGS + ['--user-data-dir=' + self.profile]:
            options.add_argument(flag)
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            options.add_argument('--no-sandbox')  # Chromium refuses to start as root without
        options.add_experimental_option('prefs', {'intl.accept_languages': language})
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        self.driver = webdriver.Chrome(service=Service(ARGS.chromedriver), options=options)
        self.driver.set_script_timeout(120)
        self.size(width, height, scale, mobile)
        self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {
            'source': WATCH_THE_WORKERS.replace('CORES', 'null' if cores is None else str(cores))})

    def size(self, width, height, scale=1, mobile=False):
        """A viewport of width x height CSS pixels, scale device pixels to one; mobile is a
        phone's: touch, and the page's viewport tag in force."""
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': scale, 'mobile': mobile})
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': mobile})

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


# --- what the tests do on the page --------------------------------------------------------

READ_PICTURE = '''
const canvas = document.getElementById('Image1');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let opaque = true, empty = true, rgb = [];
for (let i = 0; i < data.length; i += 4) {
  if (data[i + 3] !== 255) opaque = false;
  if (data[i + 3] !== 0) empty = false;
}
const bytes = new Uint8Array(data.length / 4 * 3);
for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
  bytes[j] = data[i]; bytes[j + 1] = data[i + 1]; bytes[j + 2] = data[i + 2];
}
let text = '';
for (let i = 0; i < bytes.length; i += 0x8000) {
  text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
}
return [empty, opaque, btoa(text)];
'''

SET_FIELDS = '''
const texts = arguments[0];
for (const [id, text] of Object.entries(texts)) {
  const field = document.getElementById(id);
  field.value = text;
  field.dispatchEvent(new Event('input', { bubbles: true }));
}
'''


WATCH_THE_RUN = '''
const form = document.getElementById('Form1');
const progress = document.getElementById('RunProgress');
window.seen = { shares: [], busy: [] };
new MutationObserver(() => {
  if (!progress.hidden) window.seen.shares.push(Number(progress.value));
}).observe(progress, { attributes: true });
new MutationObserver(() => window.seen.busy.push(form.getAttribute('aria-busy')))
  .observe(form, { attributes: true, attributeFilter: ['aria-busy'] });
'''



class PageCase(unittest.TestCase):
    browser = None
    server = None
    language = 'en'

    @classmethod
    def setUpClass(cls):
        cls.server = Server(ARGS.serve)
        cls.browser = Browser(cls.language)
        cls.driver = cls.browser.driver

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    def setUp(self):
        self.open()

    def open(self):
        self.driver.get(self.server.url)
        self.wait_until(lambda: self.driver.execute_script(
            'return document.readyState') == 'complete', 'the page loaded')

    def wait_until(self, condition, what, timeout=60):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.02)
        self.fail('timed out waiting until ' + what)

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def attribute(self, id, name):
        return self.driver.execute_script(
            'return document.getElementById(arguments[0]).getAttribute(arguments[1])', id, name)

    def active_id(self):
        return self.driver.execute_script('return document.activeElement.id')

    def captions(self):
        return self.driver.execute_script(
            'return arguments[0].map((id) => document.getElementById(id).textContent)', RESULTS)

    def set_fields(self, texts):
        self.driver.execute_script(SET_FIELDS, dict(zip(FIELDS, texts)))

    def type_fields(self, texts):
        for id, text in zip(FIELDS, texts):
            self.element(id).send_keys(text)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def dialog_open(self):
        return self.attribute('ErrorDialog', 'hidden') is None

    def ended(self):
        return self.attribute('Ended', 'hidden') is None

    def press_start(self):
        """Clicks the start button and waits until the run is over (and its report open)."""
        self.element('Button1').click()
        self.wait_until(lambda: self.attribute('Form1', 'aria-busy') == 'false', 'the run ended')

    def run_fields(self, texts, expect_fault):
        self.set_fields(texts)
        self.press_start()
        if expect_fault:
            self.wait_until(self.dialog_open, 'the error dialog opened')

    def picture(self):
        """None while the plot is empty, otherwise its RGB bytes (every pixel opaque)."""
        empty, opaque, rgb = self.driver.execute_script(READ_PICTURE)
        if empty:
            return None
        self.assertTrue(opaque, 'a picture pixel is not opaque')
        return base64.b64decode(rgb)

    def assertPicture(self, expected, what):
        actual = self.picture()
        if expected is None or actual is None:
            self.assertEqual(actual is None, expected is None, what + ': picture or none')
            return
        if actual != expected:
            differing = [i // 3 for i in range(len(expected)) if actual[i] != expected[i]]
            first = differing[0]
            x, y = first % PLOT_WIDTH, first // PLOT_WIDTH
            self.fail(f'{what}: {len(set(differing))} pixels differ from the reference, the first '
                      f'at {x},{y}: {tuple(actual[3 * first:3 * first + 3])} against '
                      f'{tuple(expected[3 * first:3 * first + 3])}')

    def assertOutcome(self, outcome, what):
        self.assertEqual(self.captions(), outcome['captions'], what + ': captions')
        self.assertPicture(outcome['pixels'], what)

    def answer_dialog(self, key):
        self.keys(key)
        self.wait_until(lambda: not self.dialog_open(), 'the dialog closed')

    def run_in_a_row(self, runs, expected, after=lambda i: None):
        """Each run as the reference left it; a fault's report answered with OK."""
        for i, (fields, outcome) in enumerate(zip(runs, expected)):
            what = f'run {i + 1} ({" | ".join(fields)})'
            self.run_fields(fields, outcome['fault'] != '')
            self.assertOutcome(outcome, what)
            if outcome['fault']:
                self.assertEqual(self.element('ErrorText').get_property('textContent'),
                                 outcome['fault'] + '.' + DIALOG_TAIL, what)
                self.answer_dialog(Keys.ENTER)
            else:
                self.assertFalse(self.dialog_open(), what)
            after(i)



def open_page(browser, server):
    """PageCase's helpers on a browser and server of a test's own, the page opened."""
    page = PageCase()
    page.driver, page.browser, page.server = browser.driver, browser, server
    page.open()
    return page


# --- running the suites -------------------------------------------------------------------

def suites():
    """The test classes of every *_test.py beside this file, by name: as one module would
    hold them, for unittest's names and -k."""
    folder = pathlib.Path(__file__).resolve().parent
    if str(folder) not in sys.path:
        sys.path.insert(0, str(folder))
    found = types.ModuleType('suites')
    for path in sorted(folder.glob('*_test.py')):
        module = importlib.import_module(path.stem)
        for name, value in vars(module).items():
            if (isinstance(value, type) and issubclass(value, unittest.TestCase)
                    and value.__module__ == module.__name__):
                if hasattr(found, name):
                    raise RuntimeError(f'{name} of {path.name} is also '
                                       f'{getattr(found, name).__module__}.{name}')
                setattr(found, name, value)
    return found


def test_classes(module):
    """The names of the module's test classes that hold tests, those with the most first."""
    loader = unittest.TestLoader()
    sizes = {name: len(loader.getTestCaseNames(value)) for name, value in vars(module).items()
             if isinstance(value, type) and issubclass(value, unittest.TestCase)}
    return sorted((name for name in sizes if sizes[name]), key=lambda name: -sizes[name])


def run_in_processes(argv, workers, timeout=900):
    """Every test class in a process of its own, `workers` of them at a time: each has its
    own server and browser already, and most of a suite's time is spent waiting on them.
    Each class's output is printed whole when it ends; a class that outlasts `timeout`
    seconds is ended and fails. Returns the exit status: 0 when every class passed."""
    pending = test_classes(suites())
    command = [sys.executable, str(pathlib.Path(sys.argv[0]).resolve()), *argv, '--workers', '1']
    running, failed, ran = {}, [], 0
    start = time.monotonic()
    try:
        while pending or running:
            while pending and len(running) < workers:
                name = pending.pop(0)
                output = tempfile.TemporaryFile(mode='w+')
                running[name] = (subprocess.Popen(command + [name], stdout=output,
                                                  stderr=subprocess.STDOUT, text=True),
                                 output, time.monotonic())
            for name, (process, output, began) in list(running.items()):
                if process.poll() is None and time.monotonic() - began < timeout:
                    continue
                if process.poll() is None:
                    process.kill()
                    process.wait()
                    print(f'{name}: ended after {timeout} s', flush=True)
                output.seek(0)
                text = output.read()
                output.close()
                print(f'--- {name}\n{text}', end='', flush=True)
                ran += sum(int(n) for n in re.findall(r'^Ran (\d+) tests? in ', text, re.M))
                if process.returncode != 0:
                    failed.append(name)
                del running[name]
            time.sleep(0.05)
    finally:
        for process, output, _ in running.values():
            process.kill()
            process.wait()
            output.close()
    print(f'\nRan {ran} tests in {time.monotonic() - start:.1f} s, {workers} classes at a time')
    print(f'FAILED: {" ".join(failed)}' if failed else 'OK')
    return 1 if failed else 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--serve', required=True, help='the folder to serve')
    parser.add_argument('--path', default='', help="the page's path under it, ending in /")
    parser.add_argument('--reference', required=True, help='talovir_web_reference')
    parser.add_argument('--sources', required=True, help="the page's sources (web/)")
    parser.add_argument('--screenshot', help="where to save the window after the worked example")
    parser.add_argument('--phone-screenshot',
                        help='where to save a 390 x 844 phone after the worked example')
    parser.add_argument('--chromium', default=shutil.which('chromium') or '/usr/bin/chromium')
    parser.add_argument('--chromedriver',
                        default=shutil.which('chromedriver') or '/usr/bin/chromedriver')
    parser.add_argument('--node-modules', help="npm's packages of tests/web/package.json")
    parser.add_argument('--firefox', default='/usr/lib/firefox-esr/firefox-esr')
    parser.add_argument('--webkit', default='/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser')
    parser.add_argument('--workers', type=int, default=0,
                        help='test classes run at once, each in a process of its own, when no '
                        "test is named (0: one for each core this process may use, at most 4)")
    argv = sys.argv[1:] if argv is None else argv
    _, rest = parser.parse_known_args(argv, namespace=ARGS)
    workers = ARGS.workers or min(4, len(os.sched_getaffinity(0)))
    if workers > 1 and not rest:
        sys.exit(run_in_processes(argv, workers))
    unittest.main(module=suites(), argv=[sys.argv[0]] + rest, verbosity=2)
