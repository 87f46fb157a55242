"""The plot's values step by step below the window, in Chromium, Firefox and WebKit: the
table against the native reference run's plotted values bit for bit, faults, Copy, the CSV,
the section's Tab stops and audit, and the heap over many runs."""

import csv
import decimal
import io
import pathlib
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import engines_test
import layout_test
import page_harness
from page_harness import (CHOSEN_RUNS, FIELDS, RESULTS, SEPARATORS, WORKED_EXAMPLE, Browser,
                       PageCase, Server, field_row, random_runs)
from share_test import KEYS

# The lesson figures' summaries, the Tab stops below the values while the figures are closed.
FIGURES = ['PhaseViewSummary', 'CobwebViewSummary', 'OrbitViewSummary', 'PrecisionViewSummary']
SHOWN_STEPS = 21  # the points from x = 0 to the plot's right edge, 25 pixels apart
HEADINGS = ['Неграниченный рост', 'Ограниченный рост', 'Ограниченный рост с отловом',
            'Жертва-хищники', 'Жертва-хищники']
VALUES = ['X', 'X', 'X', 'X', 'Y']
COLORS = ['серая линия', 'красная линия', 'синяя линия', 'зелёная линия', 'жёлтая линия']
WORKED_50 = field_row(WORKED_EXAMPLE, N='50')  # curve 1 reaches 2^49: its label has an exponent
# Curve 2 leaves the 64-bit range of the plot at its fourth point (X <- (2 + 10^4 X) X from
# -1): curve 1 stands whole, curves 3 to 5 are never reached.
POINT_FAULT = field_row(A='2', B='-10000', C='0', D='0', F='0', G='0', X='-1', Y='1', N='30')
# Curve 4's prey overflow in an update: X <- (A - X B) X with X = 1e200.
UPDATE_FAULT = field_row(A='2', B='0', C='0', D='0', F='1e300', G='0', X='1e10', Y='1e10', N='8')
# Curve 1's result: 10^17 after 17 steps, every point plotted.
RESULT_FAULT = field_row(A='10', B='0', C='0', D='0', F='0', G='0', X='1', Y='1', N='17')

READ_TABLE = '''
const cells = (row) => [...row.children].map((cell) => cell.textContent);
return {
  open: document.getElementById('Values').open,
  head: [...document.querySelectorAll('#ValuesTable thead th')].map((th) => th.textContent),
  rows: [...document.querySelectorAll('#ValuesBody tr')].map(cells),
  fault: document.getElementById('ValuesFault').hidden ? null
    : document.getElementById('ValuesFault').textContent,
};
'''


def reference_values(runs, language):
    """For each run: the captions, the fault ("<class>: <message>") and each curve's drawn
    point count (None where the run ended before it) with its first values as doubles."""
    decimal_mark, thousand = SEPARATORS[language]
    text = ''.join('\t'.join(fields) + '\n' for fields in runs)
    out = subprocess.run([page_harness.ARGS.reference, 'values', str(ord(decimal_mark)),
                          str(ord(thousand))], input=text.encode(), check=True,
                         capture_output=True).stdout.decode().split('\n')
    outcomes = []
    for i in range(len(runs)):
        lines = out[7 * i:7 * i + 7]
        curves = []
        for line in lines[2:]:
            count, *bits = line.split('\t')[1:]
            curves.append(None if int(count) < 0 else {
                'plotted': int(count),
                'values': [struct.unpack('<d', bytes.fromhex(b)[::-1])[0] for b in bits]})
        outcomes.append({'captions': lines[0].split('\t')[1:],
                         'fault': lines[1].split('\t', 1)[1], 'curves': curves})
    return outcomes


def bits(value):
    return struct.pack('<d', value)


def significant_digits(text):
    return len(decimal.Decimal(text).normalize().as_tuple().digits)


def n_of(fields):
    """N as the run reads it: the tests' runs write it in decimal, "$" hex or "0x" hex."""
    text = fields[FIELDS.index('EditN')]
    if text.startswith('$'):
        return int(text[1:], 16)
    if text.startswith('0x'):
        return int(text[2:], 16)
    return int(text)


def expected_fault_line(outcome, n):
    """The line under the table for a fault in a curve: the model, where and the fault."""
    if not outcome['fault'] or all(c is None for c in outcome['curves']):
        return None
    k = max(i for i, c in enumerate(outcome['curves']) if c is not None)
    plotted = outcome['curves'][k]['plotted']
    # An overflow arises in an update, the point of a step faults before it is drawn, and
    # a result beyond the 64-bit range after all N points.
    if outcome['fault'].startswith('EOverflow'):
        where = f'пересчёт на шаге {plotted}'
    elif plotted < n:
        where = f'точка шага {plotted + 1}'
    else:
        where = f'результат после N = {n} шагов'
    return (f'Расчёт остановлен: модель «{HEADINGS[k]}», {VALUES[k]} ({COLORS[k]}), {where}: '
            + outcome['fault'])


class ValuesChecks:
    """What every engine checks, over the page's execute_script (self.driver)."""

    language = 'en'

    def read_table(self):
        return self.driver.execute_script(READ_TABLE)

    def assertValueText(self, text, value, decimal_mark, what):
        """The shortest text that reads back as the value, in the page's separator."""
        other = ',' if decimal_mark == '.' else '.'
        self.assertNotIn(other, text, what)
        read = float(text.replace(decimal_mark, '.'))
        self.assertEqual(bits(read), bits(value), f'{what}: {text} reads back as {value!r}')
        self.assertEqual(significant_digits(text.replace(decimal_mark, '.')),
                         significant_digits(repr(value)), f'{what}: {text} against {value!r}')

    def assertTable(self, table, outcome, fields, what):
        """The table as the reference run says the plot shows it."""
        decimal_mark = SEPARATORS[self.separators][0]
        n = n_of(fields)
        steps = min(max(n, 0), SHOWN_STEPS)
        self.assertEqual(len(table['rows']), steps + 1, what + ': a row a shown step and results')
        curves = outcome['curves']
        for i, row in enumerate(table['rows'][:-1]):
            self.assertEqual(row[0], str(i + 1), what)
            for c, text in enumerate(row[1:]):
                curve = curves[c]
                if curve is None or i >= len(curve['values']):
                    self.assertEqual(text, '', f'{what}: step {i + 1}, curve {c + 1} never reached')
                else:
                    self.assertValueText(text, curve['values'][i], decimal_mark,
                                         f'{what}: step {i + 1}, curve {c + 1}')
        results = table['rows'][-1]
        self.assertEqual(results[0], 'Результат', what)
        last = max([i for i, c in enumerate(curves) if c is not None], default=-1)
        for c, text in enumerate(results[1:]):
            whole = c < last or (c == last and not outcome['fault'])
            self.assertEqual(text, outcome['captions'][c] if whole else '', f'{what}: result {c + 1}')
        self.assertEqual(table['fault'], expected_fault_line(outcome, n), what)

    def check_runs(self, runs, local):
        """Each run in a row, its table against the reference; a fault answered with OK. A
        run that ends before it draws leaves the table as the plot: as it was."""
        runs = [[t.replace('.', local) for t in run] for run in runs]
        expected = reference_values(runs, self.separators)
        shown = None
        for i, (fields, outcome) in enumerate(zip(runs, expected)):
            what = f'{self.language}, run {i + 1} ({" | ".join(fields)})'
            self.run_and_answer(fields, outcome['fault'] != '')
            self.assertEqual(self.captions(), outcome['captions'], what)
            table = self.read_table()
            if all(c is None for c in outcome['curves']):
                if shown is not None:
                    self.assertEqual(table, shown, what + ': the table stays as the plot does')
                continue
            self.assertTable(table, outcome, fields, what)
            shown = table


class ValuesTest(ValuesChecks, PageCase):
    """In Chromium, in English; the section open."""

    separators = 'en'

    def setUp(self):
        super().setUp()
        self.driver.execute_script("document.getElementById('Values').open = true")

    def run_and_answer(self, fields, fault):
        self.run_fields(fields, fault)
        if fault:
            self.answer_dialog(Keys.ENTER)

    def test_the_section_is_closed_at_first_and_the_plot_names_it(self):
        self.open()
        self.assertFalse(self.read_table()['open'])
        self.assertEqual(self.attribute('Image1', 'aria-details'), 'Values')
        self.assertEqual(self.element('ValuesSummary').text, 'Значения по шагам')
        head = self.read_table()['head']
        self.assertEqual(head[0], 'Шаг')
        for c, text in enumerate(head[1:]):
            self.assertIn(f'{HEADINGS[c]}, {VALUES[c]}', text)
            self.assertIn(COLORS[c], text)
        self.assertIn('X ← a·X', head[1])
        self.assertIn('X ← (a − b·X)·X − c', head[3])

    def test_chosen_faulting_and_random_runs_match_the_reference(self):
        self.check_runs([WORKED_50, POINT_FAULT, WORKED_EXAMPLE, UPDATE_FAULT, RESULT_FAULT]
                        + CHOSEN_RUNS + random_runs(28, 16), '.')

    def test_a_large_result_is_whole_in_the_table(self):
        self.run_and_answer(WORKED_50, False)
        label = self.captions()[0]
        self.assertEqual(label, '1.12589990684262E15')
        self.assertEqual(self.read_table()['rows'][-1][1], label)
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(document.getElementById('Label7')).userSelect"), 'text')
        ActionChains(self.driver).double_click(self.element('Label10')).perform()
        self.assertEqual(self.driver.execute_script('return getSelection().toString()'), '2',
                         'a result is selected by a double click')

    def test_tab_reaches_the_section_after_the_window(self):
        self.open()
        window = FIELDS + ['Button1']
        walk = []
        for _ in range(len(window) + len(FIGURES) + 4):
            self.keys(Keys.TAB)
            walk.append(self.active_id())
        self.assertEqual(walk, window[1:] + ['Share', 'ValuesSummary'] + FIGURES
                         + ['License', 'Notices', 'EditA'],
                         'closed: its summary after Share, then the figures\' and the licence')
        for _ in range(len(FIGURES) + 3):
            self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.active_id(), 'ValuesSummary', 'Shift+Tab goes back to it')
        self.keys(Keys.ENTER)
        self.assertTrue(self.read_table()['open'], 'Enter opens it')
        walk = []
        for _ in range(len(FIGURES) + 8):
            self.keys(Keys.TAB)
            walk.append(self.active_id())
        self.assertEqual(walk, ['ValuesCopy', 'ValuesDownload', 'ValuesWorkbook', 'ValuesScroll']
                         + FIGURES + ['License', 'Notices', 'EditA', 'EditB'],
                         'open: its buttons, the table that the keyboard scrolls, the figures')
        for expected in ['EditA', 'Notices', 'License'] + FIGURES[::-1] + ['ValuesScroll',
                                                                           'ValuesWorkbook']:
            self.chord(Keys.SHIFT, Keys.TAB)
            self.assertEqual(self.active_id(), expected)

    def test_copy_puts_the_shown_table_on_the_clipboard(self):
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.driver.execute_script('return location.origin'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        self.run_and_answer(POINT_FAULT, True)
        table = self.read_table()
        self.element('ValuesCopy').click()
        self.wait_until(lambda: self.element('ValuesDone').text == 'Таблица скопирована',
                        'the copy is done')
        text = self.driver.execute_async_script(
            'navigator.clipboard.readText().then(arguments[0], (e) => arguments[0](String(e)))')
        lines = text.split('\n')
        self.assertEqual(lines[-1], '')
        rows = [line.split('\t') for line in lines[:-1]]
        self.assertEqual(rows[1:], table['rows'], 'the rows as shown, empty cells too')
        for c, cell in enumerate(rows[0][1:]):
            self.assertTrue(cell.startswith(f'{HEADINGS[c]}, {VALUES[c]}, {COLORS[c]}, '), cell)

    def test_the_csv_reads_back_as_the_reference_bits(self):
        downloads = tempfile.mkdtemp(prefix='talovir-downloads-')
        self.addCleanup(shutil.rmtree, downloads, True)
        self.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': downloads})
        for fields in (WORKED_50, UPDATE_FAULT):
            outcome = reference_values([fields], 'en')[0]
            self.run_and_answer(fields, outcome['fault'] != '')
            self.element('ValuesDownload').click()
            saved = lambda: sorted(pathlib.Path(downloads).glob('talovir-values-*.csv'))
            self.wait_until(saved, 'the CSV is saved', 20)
            path = saved()[0]
            raw = path.read_bytes()
            path.unlink()
            self.assertTrue(raw.endswith(b'\r\n'), 'CRLF line ends')
            rows = list(csv.reader(io.StringIO(raw.decode('utf-8'), newline='')))
            self.assertEqual(rows[0], ['Шаг'] + [f'{h}, {v}' for h, v in zip(HEADINGS, VALUES)])
            steps = min(n_of(fields), SHOWN_STEPS)
            # A row a shown step, the results, the nine fields and the link.
            self.assertEqual(len(rows), 1 + steps + 1 + 9 + 1, 'a row a shown step')
            self.assertEqual([row[:2] for row in rows[2 + steps:-1]],
                             [list(pair) for pair in zip(KEYS, fields)], 'the fields as typed')
            self.assertEqual(rows[-1][0], 'Ссылка')
            for i, row in enumerate(rows[1:1 + steps]):
                self.assertEqual(row[0], str(i + 1))
                for c, text in enumerate(row[1:]):
                    curve = outcome['curves'][c]
                    if curve is None or i >= len(curve['values']):
                        self.assertEqual(text, '', f'step {i + 1}, curve {c + 1}')
                    else:
                        self.assertValueText(text, curve['values'][i], '.',
                                             f'CSV step {i + 1}, curve {c + 1}')

    def test_audit_with_the_section_open_and_after_a_fault(self):
        audit = layout_test.LayoutCase.audit
        self.axe_source = (pathlib.Path(page_harness.ARGS.node_modules) / 'axe-core' /
                           'axe.min.js').read_text()
        self.run_and_answer(WORKED_50, False)
        audit(self, 'the section open')
        self.run_and_answer(POINT_FAULT, True)
        audit(self, 'after a fault')


class LocalValuesTest(ValuesChecks, unittest.TestCase):
    """Russian and German: their decimal comma in the table, the CSV's point unchanged."""

    def check_language(self, language):
        self.language = self.separators = language
        server, browser = Server(page_harness.ARGS.serve), Browser(language)
        self.addCleanup(server.stop)
        self.addCleanup(browser.quit)
        page = PageCase()
        page.driver, page.browser, page.server = browser.driver, browser, server
        page.open()
        self.driver = browser.driver
        self.captions = page.captions
        self.run_and_answer = lambda fields, fault: (
            page.run_fields(fields, fault), fault and page.answer_dialog(Keys.ENTER))
        self.check_runs([WORKED_50, UPDATE_FAULT, RESULT_FAULT] + random_runs(29, 4),
                        SEPARATORS[language][0])

    def test_russian(self):
        self.check_language('ru')

    def test_german(self):
        self.check_language('de')


class EngineValues(ValuesChecks):
    """Firefox and WebKit: the table, a fault and the CSV's text."""

    def setUp(self):
        super().setUp()
        self.driver.execute_script("document.getElementById('Values').open = true")

    def run_and_answer(self, fields, fault):
        self.run_fields(fields)
        if fault:
            self.wait_until(self.dialog_open, 'the error dialog opened')
            self.browser.key('Enter')
            self.wait_until(lambda: not self.dialog_open(), 'the dialog closed')

    def test_the_table_and_the_csv(self):
        self.check_runs([WORKED_50, POINT_FAULT, RESULT_FAULT] + random_runs(30, 4), '.')
        # The CSV that Download CSV hands the browser, read back from its blob.
        self.driver.execute_script('''
          window.savedCsv = null;
          const make = URL.createObjectURL;
          URL.createObjectURL = (blob) => { blob.text().then((t) => { window.savedCsv = t; });
                                            return make(blob); };''')
        outcome = reference_values([UPDATE_FAULT], self.separators)[0]
        self.run_and_answer(UPDATE_FAULT, True)
        self.browser.click('ValuesDownload')
        self.wait_until(lambda: self.driver.execute_script('return window.savedCsv') is not None,
                        'the CSV is made')
        rows = list(csv.reader(io.StringIO(self.driver.execute_script('return window.savedCsv'),
                                           newline='')))
        self.assertEqual(len(rows), 1 + n_of(UPDATE_FAULT) + 1 + 9 + 1)
        for i, row in enumerate(rows[1:1 + n_of(UPDATE_FAULT)]):
            for c, text in enumerate(row[1:]):
                curve = outcome['curves'][c]
                if curve is None or i >= len(curve['values']):
                    self.assertEqual(text, '')
                else:
                    self.assertEqual(bits(float(text)), bits(curve['values'][i]))


class FirefoxValuesTest(EngineValues, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.FirefoxDriver
    # Only the table's cases here: the engine's own are in engines_test.
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None


class WebKitValuesTest(EngineValues, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.WebKitDriver
    language = 'C'
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None


RUN_IN_THE_PAGE = '''
const [count, start] = arguments;
const done = arguments[arguments.length - 1];
const example = arguments[2], fault = arguments[3];
const ids = arguments[4];
const form = document.getElementById('Form1');
const dialog = document.getElementById('ErrorDialog');
const tick = () => new Promise((resolve) => setTimeout(resolve, 0));
(async () => {
  for (let i = start; i < start + count; ++i) {
    const fields = i % 7 === 6 ? fault : example;
    ids.forEach((id, k) => { document.getElementById(id).value = fields[k]; });
    document.getElementById('Button1').click();
    while (form.getAttribute('aria-busy') !== 'false') await tick();
    if (fields === fault) {
      while (dialog.hidden) await tick();
      document.getElementById('ErrorOk').click();
      while (!dialog.hidden) await tick();
    }
    form.removeAttribute('aria-busy');
  }
  window.workers.traces.length = 0;  // this suite's own record of the runs
  done(true);
})();
'''


class MemoryTest(PageCase):
    """900 runs of the worked example at N = 50, one in seven a fault answered with OK, the
    values section open: the heap after 900 where it was after 300, within one table and
    what the engine's own caches still add while they settle (about 30 bytes a run over
    these 600, the same without the table, falling as runs go on), far below the 650
    bytes a run that a run kept would add."""

    def heap(self):
        self.driver.execute_cdp_cmd('HeapProfiler.enable', {})
        for _ in range(3):
            self.driver.execute_cdp_cmd('HeapProfiler.collectGarbage', {})
        return self.driver.execute_cdp_cmd('Runtime.getHeapUsage', {})['usedSize']

    def runs(self, count, start):
        self.assertTrue(self.driver.execute_async_script(
            RUN_IN_THE_PAGE, count, start, WORKED_50,
            field_row(page_harness.OVERFLOW, N='50'), FIELDS))

    def test_runs_keep_nothing(self):
        self.driver.set_script_timeout(300)
        self.driver.execute_script("document.getElementById('Values').open = true")
        self.runs(300, 0)
        after_300 = self.heap()
        # One run's table: the heap that its body takes, measured as what emptying it frees;
        # the next run fills it again.
        self.driver.execute_script("document.getElementById('ValuesBody').replaceChildren()")
        one_table = after_300 - self.heap()
        self.runs(600, 300)
        after_900 = self.heap()
        settling = 600 * 64
        self.assertLessEqual(after_900 - after_300, max(one_table, 0) + settling,
                             f'the heap: {after_300} after 300 runs, {after_900} after 900, '
                             f'one table {one_table}')
