#!/usr/bin/python3
"""The page in Debian's headless Chromium, served on 127.0.0.1 from the packed files; with it
run layout_test.py (phones, zoom, axe-core) and engines_test.py (Firefox and WebKit).

scripts/web-test runs it:
  page_test.py --serve DIR --path PATH --reference PROGRAM --sources WEB_DIR
               --node-modules DIR [--screenshot PNG] [--phone-screenshot PNG]
DIR is served on a free port and the page opened at PATH under it; PROGRAM is
talovir_web_reference, which prints the layout table and the native reference run's
outcomes; WEB_DIR holds the page's sources, read by the markup check; --node-modules holds
the npm packages of tests/web/package.json. With --screenshot the window is saved there
after the worked example (docs/web-worked-example.png), with --phone-screenshot the page on
a 390 x 844 phone (docs/web-phone.png).
"""

import argparse
import base64
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

ARGS = None

FIELDS = ['EditA', 'EditB', 'EditC', 'EditD', 'EditF', 'EditG', 'EditX', 'EditY', 'EditN']
RESULTS = ['Label7', 'Label10', 'Label23', 'Label17', 'Label18']
WORKED_EXAMPLE = ['2', '0.5', '0.1', '0.8', '0.2', '0.3', '1', '1', '4']
WORKED_EXAMPLE_RESULTS = ['16', '2', '1.89', '1.23', '1.92']
# Curve 1 overflows in its first update: 1e300 * 1e10.
OVERFLOW = ['1e300', '0', '0', '0', '0', '0', '1e10', '1', '3']
WORST_CASE = ['0.99999999', '1', '0', '0.5', '0.1', '0.2', '0.3', '0.5']
PLOT_WIDTH, PLOT_HEIGHT = 500, 300
GRAY = (128, 128, 128)
DIALOG_TAIL = '\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.'
ENDED_TEXT = 'talovir has ended. Reload the page to start it again.'
# What the browser's language gives, by the languages' own conventions.
SEPARATORS = {'en': ('.', ','), 'de': (',', '.'), 'ru': (',', '\u00a0')}

# Runs in a row that meet the plot's edges, a fault and texts that do not convert.
CHOSEN_RUNS = [
    WORKED_EXAMPLE,
    OVERFLOW,
    WORKED_EXAMPLE,  # its frame in the pen that the overflow left: curve 1's gray
    ['0.5', '0.1', '0', '0.5', '0.1', '0.2', '1', '1', '60'],
    ['-1', '0', '0.1', '1', '0.01', '0.02', '0.3', '0.5', '25'],
    ['3.9', '3.9', '0.05', '0.9', '0.3', '0.4', '0.3', '0.9', '1000'],
    ['2', '0.5', '0.1', '0.8', '0.2', '0.3', '1', '1', '4.5'],  # N does not convert
    ['0.5', '0', '0', '1.5', '0', '0', '1', '1', '200'],  # predators leave the plot
    ['1.5', '0.25', '0.01', '0.7', '0.1', '0.6', '$10', '0.5', '0x20'],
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



class WindowTest(PageCase):
    """The window: made from the layout table, focus and Tab order, the start button."""

    def test_every_control_stands_where_the_table_puts_it(self):
        table = layout_table()
        window, controls = table[0], table[1:]
        self.assertEqual(self.driver.title, window['text'])
        rect = lambda id: self.driver.execute_script(
            'const r = document.getElementById(arguments[0]).getBoundingClientRect();'
            'return [r.left, r.top, r.width, r.height];', id)
        self.assertEqual(rect('Form1'), [0, 0, window['width'], window['height']])
        tags = {'label': 'SPAN', 'edit': 'INPUT', 'button': 'BUTTON', 'image': 'CANVAS',
                'panel': 'DIV'}
        for row in controls:
            name = row['name']
            with self.subTest(control=name):
                element = self.element(name)
                self.assertEqual(element.tag_name.upper(), tags[row['kind']])
                left, top, width, height = rect(name)
                self.assertEqual((left, top), (row['left'], row['top']))
                if row['kind'] == 'label':
                    self.assertEqual(height, row['height'])  # its width follows its text
                    self.assertGreater(width, 0)
                else:
                    self.assertEqual((width, height), (row['width'], row['height']))
                text = self.driver.execute_script(
                    'return document.getElementById(arguments[0]).textContent', name)
                if row['kind'] == 'edit':
                    self.assertEqual(element.get_property('value'), '')
                    self.assertEqual(element.accessible_name, row['accessible'])
                elif name in RESULTS:
                    self.assertEqual(element.get_attribute('aria-live'), 'polite',
                                     'a screen reader reads the result')
                else:
                    self.assertEqual(text, row['text'])
                # No tab index of its own: the document's order is the tab order.
                self.assertIsNone(element.get_attribute('tabindex'))
                self.assertEqual(element.get_property('tabIndex'), 0 if row['tab'] >= 0 else -1)
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('#Form1 input, #Form1 button')]"
            ".filter((e) => e.tabIndex >= 0).map((e) => e.id)"), self.tab_order())
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('[tabindex]:not([tabindex=\"-1\"])').length"), 0,
            'no positive tab index anywhere')
        scroll = self.driver.execute_script(
            'const e = document.documentElement;'
            'return [e.scrollWidth - e.clientWidth, e.scrollHeight - e.clientHeight];')
        self.assertEqual(scroll, [0, 0], 'no scroll bar where nothing overflows')
        canvas = self.element('Image1')
        self.assertEqual((canvas.get_property('width'), canvas.get_property('height')),
                         (PLOT_WIDTH, PLOT_HEIGHT))
        self.assertIsNone(self.picture(), 'no picture before the first run')

    def tab_order(self):
        stops = sorted((row for row in layout_table() if row['tab'] >= 0),
                       key=lambda row: row['tab'])
        return [row['name'] for row in stops]

    def test_the_first_field_has_the_focus(self):
        self.wait_until(lambda: self.active_id() == 'EditA', 'EditA has the focus', 5)

    def test_tab_goes_round_the_table_order_both_ways(self):
        order = self.tab_order()
        self.assertEqual(self.active_id(), order[0])
        for expected in order[1:] + order[:1]:
            self.keys(Keys.TAB)
            self.assertEqual(self.active_id(), expected)
        for expected in list(reversed(order)):
            self.chord(Keys.SHIFT, Keys.TAB)
            self.assertEqual(self.active_id(), expected)

    def test_enter_in_a_field_starts_nothing(self):
        self.type_fields(WORKED_EXAMPLE)
        for id in FIELDS:
            self.element(id).send_keys(Keys.ENTER)
        time.sleep(0.3)
        self.assertIsNone(self.attribute('Form1', 'aria-busy'), 'no run started')
        self.assertEqual(self.captions(), RESULTS)
        self.assertIsNone(self.picture())
        self.assertFalse(self.dialog_open())

    def test_enter_or_space_on_the_button_starts_a_run(self):
        self.type_fields(WORKED_EXAMPLE)
        for key in (Keys.ENTER, Keys.SPACE):
            self.open()
            self.type_fields(WORKED_EXAMPLE)
            self.element('Button1').send_keys(key)
            self.wait_until(lambda: self.attribute('Form1', 'aria-busy') == 'false',
                            'the run ended')
            self.assertEqual(self.captions(), WORKED_EXAMPLE_RESULTS, key)
            self.assertEqual(self.active_id(), 'Button1')

    def test_the_worked_example(self):
        self.type_fields(WORKED_EXAMPLE)
        self.press_start()
        self.assertEqual(self.captions(), WORKED_EXAMPLE_RESULTS)
        self.assertOutcome(reference_outcomes([WORKED_EXAMPLE])[0], 'the worked example')
        self.assertFalse(self.dialog_open())
        self.assertEqual(self.active_id(), 'Button1')
        if ARGS.screenshot:
            ActionChains(self.driver).move_to_element(self.element('Panel1')).perform()
            self.element('Form1').screenshot(ARGS.screenshot)

    def test_runs_in_a_row_match_the_reference_pixel_for_pixel(self):
        runs = CHOSEN_RUNS
        expected = reference_outcomes(runs)
        self.assertEqual(expected[1]['fault'], 'Floating point overflow')

        def after(i):
            if i == 2:
                picture = self.picture()
                self.assertEqual(tuple(picture[0:3]), GRAY, 'the frame takes the last pen')

        self.run_in_a_row(runs, expected, after)

    def test_random_runs_in_a_row_match_the_reference(self):
        runs = random_runs(15, 30)
        self.run_in_a_row(runs, reference_outcomes(runs))


class ErrorReportTest(PageCase):
    """The error report: the dialog, OK, Cancel, and the end of the program."""

    def open_report(self, texts):
        self.set_fields(texts)
        self.press_start()
        self.wait_until(self.dialog_open, 'the error dialog opened')

    def assertEnded(self):
        self.wait_until(self.ended, 'the page says that talovir has ended', 10)
        self.assertEqual(self.element('Ended').text, ENDED_TEXT)
        self.assertFalse(self.dialog_open())
        self.assertTrue(self.element('Screen').get_property('inert'))
        captions = self.captions()
        ActionChains(self.driver).move_to_element(self.element('Button1')).click().perform()
        self.keys('7')
        time.sleep(0.3)
        self.assertEqual(self.captions(), captions, 'nothing responds')
        self.assertFalse(self.dialog_open(), 'nothing responds')
        self.open()
        self.assertFalse(self.ended(), 'a reload starts anew')
        self.assertEqual(self.captions(), RESULTS)
        self.assertIsNone(self.picture())

    def test_a_field_that_does_not_convert(self):
        self.open_report(['abc'] + WORKED_EXAMPLE[1:])
        dialog = self.element('ErrorDialog')
        self.assertEqual(dialog.get_attribute('role'), 'alertdialog')
        self.assertEqual(dialog.get_attribute('aria-modal'), 'true')
        self.assertEqual(self.element('ErrorTitle').text, 'talovir')
        self.assertEqual(self.element('ErrorText').get_property('textContent'),
                         '"abc" is an invalid float.' + DIALOG_TAIL)
        buttons = dialog.find_elements(By.CSS_SELECTOR, '.buttons button')
        self.assertEqual([b.text for b in buttons], ['OK', 'Cancel'])
        self.assertEqual(self.element('ErrorClose').accessible_name, 'Close')
        self.assertEqual(self.active_id(), 'ErrorOk', 'OK is the default')
        self.assertTrue(self.element('Screen').get_property('inert'), 'the window waits')
        self.assertEqual(self.captions(), RESULTS)
        self.assertIsNone(self.picture(), 'the run stopped before the plot')

        self.answer_dialog(Keys.ENTER)
        self.assertFalse(self.ended())
        self.assertFalse(self.element('Screen').get_property('inert'))
        self.assertEqual(self.active_id(), 'Button1', 'back where the window was')
        self.set_fields(WORKED_EXAMPLE)
        self.press_start()
        self.assertEqual(self.captions(), WORKED_EXAMPLE_RESULTS)
        self.assertFalse(self.dialog_open())

    def test_alt_o_answers_ok(self):
        self.open_report(WORKED_EXAMPLE[:8] + ['x'])
        self.assertEqual(self.element('ErrorText').get_property('textContent'),
                         '"x" is an invalid integer.' + DIALOG_TAIL)
        self.chord(Keys.ALT, 'o')
        self.wait_until(lambda: not self.dialog_open(), 'the dialog closed')
        self.assertFalse(self.ended())

    def test_tab_stays_in_the_dialog(self):
        self.open_report(['?'] + WORKED_EXAMPLE[1:])
        for expected in ['ErrorCancel', 'ErrorOk', 'ErrorCancel']:
            self.keys(Keys.TAB)
            self.assertEqual(self.active_id(), expected)
        self.answer_dialog(Keys.ENTER)  # Enter on the focused Cancel
        self.assertEnded()

    def test_cancel_ends_the_program(self):
        self.open_report(['', '', '', '', '', '', '', '', ''])
        self.element('ErrorCancel').click()
        self.assertEnded()

    def test_escape_ends_the_program(self):
        self.open_report(OVERFLOW)
        self.answer_dialog(Keys.ESCAPE)
        self.assertEnded()

    def test_an_error_during_a_report_ends_the_program(self):
        self.open_report(['1,5'] + WORKED_EXAMPLE[1:])
        self.driver.execute_script(
            "window.dispatchEvent(new ErrorEvent('error', { message: 'a second error' }));")
        self.assertEnded()

    def test_markup_in_a_field_is_shown_as_text_and_nothing_runs(self):
        markup = '<img src=x onerror=alert(1)>'
        self.open_report([markup] + WORKED_EXAMPLE[1:])
        self.assertEqual(self.element('ErrorText').get_property('textContent'),
                         '"' + markup + '" is an invalid float.' + DIALOG_TAIL)
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('#ErrorDialog *').length"), 10,
            'the dialog holds only its own elements')
        self.assertEqual(self.driver.execute_script("return document.images.length"), 0)
        with self.assertRaises(NoAlertPresentException):
            self.driver.switch_to.alert.text
        self.assertEqual(self.captions(), RESULTS)
        self.assertIsNone(self.picture())
        self.answer_dialog(Keys.ENTER)


class PageFilesTest(PageCase):
    """Only the page's own files, and no markup written from text."""

    def test_the_page_loads_only_its_own_files(self):
        self.set_fields(WORKED_EXAMPLE)
        self.press_start()
        origin = self.driver.execute_script('return location.origin')
        resources = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((r) => r.name)")
        self.assertTrue(resources)
        for url in resources:
            self.assertTrue(url.startswith(origin + '/'), url)
        policy = self.driver.execute_script(
            "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]')"
            ".content")
        self.assertIn("default-src 'self'", policy)
        self.assertIn("script-src 'self' 'wasm-unsafe-eval'", policy)
        self.assertIn("worker-src 'self'", policy)
        errors = [entry for entry in self.driver.get_log('browser')
                  if entry['level'] == 'SEVERE']
        self.assertEqual(errors, [], 'the console shows errors')

    def test_no_source_of_the_page_writes_markup(self):
        forbidden = re.compile(r'innerHTML|outerHTML|insertAdjacentHTML|document\.write')
        sources = [p for p in pathlib.Path(ARGS.sources).rglob('*') if p.is_file()]
        self.assertTrue(sources)
        for path in sources:
            self.assertIsNone(forbidden.search(path.read_text(errors='replace')), str(path))


class PackageTermsTest(unittest.TestCase):
    """The page's folder carries talovir's licence and the notices of the runtime that
    emscripten compiles into its modules."""

    def test_the_folder_holds_the_licence_and_the_notices(self):
        folder = pathlib.Path(ARGS.serve) / ARGS.path
        licence = pathlib.Path(ARGS.sources).parent / 'LICENSE'
        self.assertEqual((folder / 'LICENSE').read_bytes(), licence.read_bytes())
        notices = (folder / 'THIRD-PARTY-NOTICES').read_text()
        for term in ('system/lib/libc/musl/*', 'system/lib/libcxx/*', 'system/lib/libcxxabi/*',
                     'system/lib/compiler-rt/*', 'system/lib/dlmalloc.c',
                     'The Emscripten Authors',
                     'TERMS AND CONDITIONS FOR USE, REPRODUCTION, AND DISTRIBUTION'):
            self.assertIn(term, notices)


class LocaleTest(unittest.TestCase):
    """The separators come from the browser's language."""

    def check_language(self, language):
        decimal, _ = SEPARATORS[language]
        other = ',' if decimal == '.' else '.'
        local = lambda runs: [[t.replace('.', decimal) for t in run] for run in runs]
        runs = local([WORKED_EXAMPLE, ['2', '0.5', '0.1', '0.8', '0.2', '0.3', '1.25', '1', '6']])
        runs += [['2', '0' + other + '5', '0', '0', '0', '0', '1', '1', '3'],
                 ['1' + SEPARATORS[language][1] + '000', '0', '0', '0', '0', '0', '1', '1', '2']]
        expected = reference_outcomes(runs, language)
        self.assertEqual(expected[0]['captions'],
                         [t.replace('.', decimal) for t in WORKED_EXAMPLE_RESULTS])
        server, browser = Server(ARGS.serve), Browser(language)
        try:
            page = PageCase()
            page.driver, page.browser, page.server = browser.driver, browser, server
            page.open()
            for i, (fields, outcome) in enumerate(zip(runs, expected)):
                what = f'{language}, run {i + 1} ({" ".join(fields)})'
                page.run_fields(fields, outcome['fault'] != '')
                self.assertEqual(page.captions(), outcome['captions'], what)
                page.assertPicture(outcome['pixels'], what)
                if outcome['fault']:
                    self.assertEqual(page.element('ErrorText').get_property('textContent'),
                                     outcome['fault'] + '.' + DIALOG_TAIL, what)
                    page.answer_dialog(Keys.ENTER)
        finally:
            browser.quit()
            server.stop()

    def test_russian(self):
        self.check_language('ru')

    def test_german(self):
        self.check_language('de')

    def test_english(self):
        self.check_language('en')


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


class LongRunTest(PageCase):
    """A run of fifty million steps in the workers, seconds even on their fastest: progress,
    no input meanwhile, exact."""

    def test_a_long_run(self):
        fields = WORST_CASE + ['50000000']
        self.set_fields(fields)
        self.driver.execute_script(WATCH_THE_RUN)
        self.element('Button1').click()
        self.wait_until(lambda: self.driver.execute_script('return window.seen.shares.length'),
                        'the progress shows')
        self.assertEqual(self.attribute('Form1', 'aria-busy'), 'true')
        for id in FIELDS + ['Button1']:
            self.assertTrue(self.element(id).get_property('inert'), id + ' takes no input')
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(document.getElementById('EditA')).cursor"), 'wait')
        ActionChains(self.driver).move_to_element(self.element('Button1')).click().perform()
        ActionChains(self.driver).move_to_element(self.element('EditN')).click().perform()
        self.keys('9')
        self.assertEqual(self.attribute('Form1', 'aria-busy'), 'true',
                         'the run went on while the clicks and keys came')
        self.assertEqual(self.element('EditN').get_property('value'), '50000000')

        expected = reference_outcomes([fields])[0]
        self.wait_until(lambda: self.attribute('Form1', 'aria-busy') == 'false', 'the run ended',
                        300)
        time.sleep(0.3)
        seen = self.driver.execute_script('return window.seen')
        self.assertEqual(seen['busy'], ['true', 'false'], 'one run, no second one')
        shares = seen['shares']
        self.assertTrue(shares, 'the progress showed')
        self.assertTrue(all(0 < s < 1 for s in shares), shares)
        self.assertEqual(shares, sorted(shares), 'the progress only grows')
        self.assertTrue(self.element('RunProgress').get_property('hidden'))
        self.assertEqual(self.element('EditN').get_property('value'), '50000000')
        self.assertOutcome(expected, 'the long run')
        self.assertFalse(self.dialog_open())


# Model 2 leaves the plot within ten steps (X <- (1 + X) X, EInvalidOp). Model 1 shrinks
# by 10^-8 a step, never repeating, for all N steps. The prey-predator group faults at its
# first two steps (predators of 10^300): its worker finishes first.
LATE_MODEL_TWO = ['0.99999999', '-1', '0', '0.5', '0.1', '0.2', '1', '1e300', '3000000']
# The same fault of model 2; the prey-predator job (its prey shrinking by 10^-8 a step, never
# repeating) would take minutes for its 10^9 steps. Up to the fault, the run is the same
# at N = 100.
LONG_AFTER_MODEL_TWO = ['1', '-1', '0', '1', '1.99999999', '0', '1', '1', '1000000000']


class WorkersTest(unittest.TestCase):
    """The run's job groups in workers of their own where the page sees more than one core,
    one worker on one core: the same pictures, labels and faults."""

    def open_page(self, cores):
        server, browser = Server(ARGS.serve), Browser(cores=cores)
        self.addCleanup(server.stop)
        self.addCleanup(browser.quit)
        page = PageCase()
        page.driver, page.browser, page.server = browser.driver, browser, server
        page.open()
        return page

    def workers(self, page):
        return page.driver.execute_script('return window.workers')

    def test_one_core_and_four_show_the_same_runs(self):
        runs = CHOSEN_RUNS + random_runs(16, 12)
        expected = reference_outcomes(runs)
        # One worker, or the run worker and one for each job group, and a fresh one for
        # each stopped.
        for cores, workers in ((1, 1), (4, 3)):
            with self.subTest(cores=cores):
                page = self.open_page(cores)
                page.run_in_a_row(runs, expected)
                seen = self.workers(page)
                self.assertEqual(seen['made'] - seen['stopped'], workers)
                if cores == 1:
                    self.assertEqual(seen['stopped'], 0)

    def test_a_fault_in_model_two_hides_models_three_and_four_that_finished_first(self):
        # The worked example first, so that every worker's core is loaded.
        warm, expected = reference_outcomes([WORKED_EXAMPLE, LATE_MODEL_TWO])
        self.assertEqual(expected['fault'], 'Invalid floating point operation')
        self.assertEqual(expected['captions'][1:], WORKED_EXAMPLE_RESULTS[1:], 'model 2 faulted')
        page = self.open_page(2)
        page.run_fields(WORKED_EXAMPLE, expect_fault=False)
        page.assertOutcome(warm, 'the worked example')
        page.run_fields(LATE_MODEL_TWO, expect_fault=True)
        self.assertEqual(self.workers(page)['traces'][-2:], [1, 0], 'prey-predator first')
        page.assertOutcome(expected, 'model 2 faulting last')
        self.assertEqual(page.element('ErrorText').get_property('textContent'),
                         expected['fault'] + '.' + DIALOG_TAIL)

    def test_a_fault_in_model_two_stops_the_prey_predator_worker_at_once(self):
        expected = reference_outcomes([LONG_AFTER_MODEL_TWO[:8] + ['100'], WORKED_EXAMPLE])
        self.assertEqual(expected[0]['captions'][1:], RESULTS[1:], 'model 2 faulted')
        page = self.open_page(2)
        # The dialog opens within the wait's minute, long before the prey-predator job's
        # 10^9 steps could end, and the workers' count shows its worker stopped.
        page.run_fields(LONG_AFTER_MODEL_TWO, expect_fault=True)
        page.assertOutcome(expected[0], 'model 2 faulting at once')
        seen = self.workers(page)
        self.assertEqual((seen['made'], seen['stopped'], seen['traces']), (4, 1, [0]),
                         'its worker stopped and a fresh one made')
        page.answer_dialog(Keys.ENTER)
        page.run_fields(WORKED_EXAMPLE, expect_fault=False)
        page.assertOutcome(expected[1], 'the next run, with the fresh worker')


class BrokenCoreTest(unittest.TestCase):
    """A page whose core cannot load reports that, and each run's failure, and goes on."""

    def test_a_core_that_does_not_load(self):
        served = tempfile.mkdtemp(prefix='talovir-broken-')
        try:
            shutil.copytree(pathlib.Path(ARGS.serve) / ARGS.path, pathlib.Path(served) / ARGS.path)
            (pathlib.Path(served) / ARGS.path / 'talovir-run.wasm').unlink()
            server, browser = Server(served), Browser()
            try:
                page = PageCase()
                page.driver, page.browser, page.server = browser.driver, browser, server
                page.open()
                # Once as the page starts, then for each run.
                page.wait_until(page.dialog_open, 'the error dialog opened')
                for run in range(3):
                    if run > 0:
                        page.run_fields(WORKED_EXAMPLE, expect_fault=True)
                    self.assertEqual(page.element('ErrorText').get_property('textContent'),
                                     'The core of talovir could not be loaded.' + DIALOG_TAIL)
                    page.answer_dialog(Keys.ENTER)
                    self.assertFalse(page.ended())
                    self.assertEqual(page.captions(), RESULTS)
            finally:
                browser.quit()
                server.stop()
        finally:
            shutil.rmtree(served, ignore_errors=True)


class OfflineTest(unittest.TestCase):
    """After one visit the page opens and runs with the server gone."""

    def test_load_stop_the_server_reload_and_run(self):
        server, browser = Server(ARGS.serve), Browser()
        try:
            page = PageCase()
            page.driver, page.browser, page.server = browser.driver, browser, server
            page.open()
            self.assertTrue(browser.driver.execute_async_script('''
                const done = arguments[0];
                setTimeout(() => done(false), 20000);
                navigator.serviceWorker.ready.then(() => {
                  if (navigator.serviceWorker.controller) done(true);
                  else navigator.serviceWorker.addEventListener('controllerchange', () => done(true));
                });'''), 'a service worker keeps the page')
            self.assertEqual(browser.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {}),
                             {'installabilityErrors': []}, 'installable')
            self.assertEqual(browser.driver.execute_cdp_cmd('Page.getAppManifest', {})['errors'],
                             [])
            server.stop()
            self.assertEqual(browser.driver.execute_async_script('''
                const done = arguments[0];
                fetch('not-kept-' + Date.now()).then(() => done('reached'), () => done('gone'));
            '''), 'gone', 'the server is gone')
            # Only the service worker's cache is left: not the browser's HTTP cache.
            browser.driver.execute_cdp_cmd('Network.clearBrowserCache', {})
            browser.driver.refresh()
            page.wait_until(lambda: browser.driver.execute_script(
                'return document.readyState') == 'complete', 'the page loaded')
            self.assertTrue(browser.driver.execute_script(
                'return navigator.serviceWorker.controller !== null'))
            self.assertEqual(browser.driver.title, 'Таловир')
            page.set_fields(WORKED_EXAMPLE)
            page.press_start()
            self.assertEqual(page.captions(), WORKED_EXAMPLE_RESULTS)
            page.assertPicture(reference_outcomes([WORKED_EXAMPLE])[0]['pixels'], 'offline')
        finally:
            browser.quit()
            server.stop()


def main():
    global ARGS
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
    ARGS, rest = parser.parse_known_args()
    # The other suites share this module's helpers and ARGS: under its own name, not a copy.
    sys.modules['page_test'] = sys.modules[__name__]
    import engines_test
    import layout_test
    for module in (layout_test, engines_test):
        globals().update({name: value for name, value in vars(module).items()
                          if isinstance(value, type) and issubclass(value, unittest.TestCase)})
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == '__main__':
    main()
