"""The page in Debian's headless Chromium, served on 127.0.0.1 from the packed files: the
window against the layout table, the runs against the native reference pixel for pixel, the
error report, the page's own files, the languages' separators, a long run, the workers, a
core that does not load and the page offline (its harness: page_harness.py)."""

import pathlib
import re
import shutil
import tempfile
import time
import unittest

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page_harness import (ARGS, CHOSEN_RUNS, DIALOG_TAIL, ENDED_TEXT, FIELDS, OVERFLOW,
                          PLOT_HEIGHT, PLOT_WIDTH, RESULTS, SEPARATORS, WATCH_THE_RUN, WORKED_EXAMPLE,
                          WORKED_EXAMPLE_RESULTS, WORST_CASE, Browser, PageCase, Server,
                          field_row, layout_table, open_page, random_runs, reference_outcomes)

GRAY = (128, 128, 128)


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
                    # Its own name first, then what it holds (words_test.py has the words).
                    self.assertTrue(element.accessible_name.startswith(row['accessible'] + ', '),
                                    element.accessible_name)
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
        # None but the values table's scrolling box, in document order, that a keyboard
        # scrolls.
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('[tabindex]:not([tabindex=\"-1\"])')]"
            ".map((e) => [e.id, e.getAttribute('tabindex')])"), [['ValuesScroll', '0']],
            'no positive tab index anywhere')
        # Nothing sideways; downwards only as far as the sections below the window reach (the
        # values, the figures, the licence's line).
        scroll = self.driver.execute_script(
            'const e = document.documentElement;'
            "const below = document.getElementById('About').getBoundingClientRect().bottom + scrollY;"
            'return [e.scrollWidth - e.clientWidth, e.scrollHeight - Math.max(e.clientHeight, below)];')
        self.assertEqual(scroll[0], 0, 'no sideways scroll bar')
        self.assertLessEqual(scroll[1], 16, 'nothing scrolls past the page\'s last line')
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
        # After the window's stops, Share, the summary of the values below it (closed) and
        # those of the figures below them, and the licence's links.
        figures = ['PhaseViewSummary', 'CobwebViewSummary', 'OrbitViewSummary',
                   'PrecisionViewSummary']
        below = ['Share', 'ValuesSummary'] + figures + ['License', 'Notices']
        for expected in order[1:] + below + order[:1]:
            self.keys(Keys.TAB)
            self.assertEqual(self.active_id(), expected)
        for expected in below[::-1] + list(reversed(order)):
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
        self.open_report(field_row(WORKED_EXAMPLE, N='x'))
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
        self.open_report([''] * len(FIELDS))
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
        self.assertEqual((folder / 'LICENSE.txt').read_bytes(), licence.read_bytes())
        notices = (folder / 'THIRD-PARTY-NOTICES.txt').read_text()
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
        runs = local([WORKED_EXAMPLE, field_row(WORKED_EXAMPLE, X='1.25', N='6')])
        runs += [['2', '0' + other + '5', '0', '0', '0', '0', '1', '1', '3'],
                 ['1' + SEPARATORS[language][1] + '000', '0', '0', '0', '0', '0', '1', '1', '2']]
        expected = reference_outcomes(runs, language)
        self.assertEqual(expected[0]['captions'],
                         [t.replace('.', decimal) for t in WORKED_EXAMPLE_RESULTS])
        server, browser = Server(ARGS.serve), Browser(language)
        try:
            page = open_page(browser, server)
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


class LongRunTest(PageCase):
    """A run of fifty million steps in the workers, seconds even on their fastest: progress,
    no input meanwhile, exact."""

    def test_a_long_run(self):
        fields = field_row(WORST_CASE, N='50000000')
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
LATE_MODEL_TWO = field_row(A='0.99999999', B='-1', C='0', D='0.5', F='0.1', G='0.2', X='1', Y='1e300',
                           N='3000000')
# The same fault of model 2; the prey-predator job (its prey shrinking by 10^-8 a step, never
# repeating) would take minutes for its 10^9 steps. Up to the fault, the run is the same
# at N = 100.
LONG_AFTER_MODEL_TWO = field_row(A='1', B='-1', C='0', D='1', F='1.99999999', G='0', X='1', Y='1',
                                 N='1000000000')


class WorkersTest(unittest.TestCase):
    """The run's job groups in workers of their own where the page sees more than one core,
    one worker on one core: the same pictures, labels and faults."""

    def open_page(self, cores):
        server, browser = Server(ARGS.serve), Browser(cores=cores)
        self.addCleanup(server.stop)
        self.addCleanup(browser.quit)
        return open_page(browser, server)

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
        expected = reference_outcomes([field_row(LONG_AFTER_MODEL_TWO, N='100'), WORKED_EXAMPLE])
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
                page = open_page(browser, server)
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
            page = open_page(browser, server)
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
