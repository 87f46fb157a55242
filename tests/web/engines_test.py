"""The page in Firefox ESR and in WebKit: the same runs as in Chromium, held against the
native reference pixel for pixel, the dialog and a long run, over a small driver per engine.

Firefox is Debian's firefox-esr driven by npm's puppeteer-core over WebDriver BiDi
(firefox_driver.mjs); WebKit is Debian's WebKitGTK MiniBrowser through WebKitWebDriver and
selenium, under Xvfb and the C locale, whose language "C" no Intl accepts.
"""

import json
import os
import pathlib
import subprocess
import unittest
import warnings

from selenium import webdriver

from page_harness import (ARGS, CHOSEN_RUNS, DIALOG_TAIL, FIELDS, SEPARATORS,
                          SET_FIELDS, WATCH_THE_RUN, WORKED_EXAMPLE, WORST_CASE, PageCase,
                          Server, field_row, random_runs, reference_outcomes)


class FirefoxDriver:
    """firefox_driver.mjs, one JSON command a line."""

    def __init__(self, language):
        self.process = subprocess.Popen(
            ['node', str(pathlib.Path(__file__).with_name('firefox_driver.mjs')),
             ARGS.node_modules, ARGS.firefox, language],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.version = self.command('version')

    def command(self, op, **arguments):
        self.process.stdin.write(json.dumps({'op': op, **arguments}) + '\n')
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError('Firefox\'s driver stopped')
        answer = json.loads(line)
        if 'error' in answer:
            raise RuntimeError(f'{op}: {answer["error"]}')
        return answer['value']

    def open(self, url):
        self.command('open', url=url)

    def execute_script(self, body, *args):
        return self.command('script', body=body, args=list(args))

    def click(self, id):
        self.command('click', id=id)

    def type(self, id, text):
        self.command('type', id=id, text=text)

    def key(self, key):
        self.command('key', key=key)

    def chord(self, modifier, key):
        self.command('chord', modifier=modifier, key=key)

    def quit(self):
        self.process.stdin.close()
        try:
            self.process.wait(30)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.process.stdout.close()


class Xvfb:
    """An X server on a display it picks itself."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.display = ':' + pipe.readline().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class WebKitDriver:
    """WebKitGTK's MiniBrowser through selenium, under the C locale."""

    KEYS = {'Enter': '\ue007', 'Escape': '\ue00c', 'Alt': '\ue00a', 'Tab': '\ue004',
            'Space': ' ', 'Home': '\ue011', 'ArrowLeft': '\ue012', 'ArrowRight': '\ue014',
            'ArrowDown': '\ue015', '+': '+', '-': '-'}

    def __init__(self, language):
        assert language == 'C', 'WebKitGTK takes its language from the locale'
        self.xvfb = Xvfb()
        options = webdriver.WebKitGTKOptions()
        options.binary_location = ARGS.webkit
        options.add_argument('--automation')
        # This selenium's WebKitGTK driver takes no environment: the browser inherits ours.
        saved = {name: os.environ.get(name) for name in ('DISPLAY', 'LANG', 'LC_ALL')}
        os.environ.update(DISPLAY=self.xvfb.display, LANG='C.UTF-8', LC_ALL='C.UTF-8')
        try:
            with warnings.catch_warnings():  # this selenium's own use of its old names
                warnings.simplefilter('ignore', DeprecationWarning)
                self.driver = webdriver.WebKitGTK(options=options)
        finally:
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        self.driver.set_script_timeout(120)
        self.driver.set_window_size(1024, 768)
        self.version = self.driver.capabilities.get('browserVersion')

    def open(self, url):
        self.driver.get(url)

    def execute_script(self, body, *args):
        return self.driver.execute_script(body, *args)

    def click(self, id):
        self.driver.find_element('id', id).click()

    def type(self, id, text):
        self.driver.find_element('id', id).send_keys(text)

    def key(self, key):
        webdriver.ActionChains(self.driver).send_keys(self.KEYS[key]).perform()

    def chord(self, modifier, key):
        webdriver.ActionChains(self.driver).key_down(self.KEYS[modifier]).send_keys(key) \
            .key_up(self.KEYS[modifier]).perform()

    def quit(self):
        self.driver.quit()
        self.xvfb.stop()


class EngineCases:
    """The cases every engine runs; a subclass names the engine, its language and the
    separators that language gives."""

    Driver = None
    language = 'en'
    separators = 'en'

    @classmethod
    def setUpClass(cls):
        cls.server = Server(ARGS.serve)
        cls.browser = cls.driver = cls.Driver(cls.language)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    def setUp(self):
        self.browser.open(self.server.url)
        self.wait_until(lambda: self.driver.execute_script(
            "return document.readyState === 'complete' && "
            "document.getElementById('Starting').hidden"), 'the page started')

    # What the Chromium suite reads of the page, over this engine's execute_script().
    wait_until = PageCase.wait_until
    attribute = PageCase.attribute
    dialog_open = PageCase.dialog_open
    ended = PageCase.ended
    captions = PageCase.captions
    picture = PageCase.picture
    assertPicture = PageCase.assertPicture

    def run_fields(self, texts, timeout=60):
        self.driver.execute_script(SET_FIELDS, dict(zip(FIELDS, texts)))
        self.browser.click('Button1')
        self.wait_until(lambda: self.attribute('Form1', 'aria-busy') == 'false', 'the run ended',
                        timeout)

    def dialog_text(self):
        return self.driver.execute_script(
            "return document.getElementById('ErrorText').textContent")

    def local(self, runs):
        decimal = SEPARATORS[self.separators][0]
        return [[text.replace('.', decimal) for text in run] for run in runs]

    def test_chosen_and_random_runs_match_the_reference(self):
        runs = self.local(CHOSEN_RUNS + random_runs(20, 12))
        expected = reference_outcomes(runs, self.separators)
        for i, (fields, outcome) in enumerate(zip(runs, expected)):
            what = f'{self.browser.version}, run {i + 1} ({" | ".join(fields)})'
            self.run_fields(fields)
            if outcome['fault']:
                self.wait_until(self.dialog_open, 'the error dialog opened')
                self.assertEqual(self.dialog_text(), outcome['fault'] + '.' + DIALOG_TAIL, what)
                self.browser.key('Enter')
                self.wait_until(lambda: not self.dialog_open(), 'the dialog closed')
            self.assertEqual(self.captions(), outcome['captions'], what)
            self.assertPicture(outcome['pixels'], what)
            self.assertFalse(self.dialog_open(), what)

    def test_the_dialog_after_clicks_on_it_and_its_close_button(self):
        # Enter after a click on the text, Alt+O after one on the title: both OK.
        for click, answer in (('ErrorText', lambda: self.browser.key('Enter')),
                              ('ErrorTitle', lambda: self.browser.chord('Alt', 'o'))):
            self.run_fields(['abc'] + WORKED_EXAMPLE[1:])
            self.wait_until(self.dialog_open, 'the error dialog opened')
            self.assertEqual(self.dialog_text(), '"abc" is an invalid float.' + DIALOG_TAIL)
            self.browser.click(click)
            answer()
            self.wait_until(lambda: not self.dialog_open(), 'the dialog closed')
            self.assertFalse(self.ended())
            self.assertEqual(self.driver.execute_script('return document.activeElement.id'),
                             'Button1', 'focus back where it was')
        self.run_fields(WORKED_EXAMPLE)
        self.assertEqual(self.captions(), reference_outcomes(
            self.local([WORKED_EXAMPLE]), self.separators)[0]['captions'])
        self.run_fields([''] * len(FIELDS))
        self.wait_until(self.dialog_open, 'the error dialog opened')
        self.browser.click('ErrorClose')
        self.wait_until(self.ended, 'the page says that talovir has ended', 10)

    def test_a_long_run(self):
        fields = self.local([field_row(WORST_CASE, N='3000000')])
        expected = reference_outcomes(fields, self.separators)[0]
        self.driver.execute_script(WATCH_THE_RUN)
        self.run_fields(fields[0], 300)
        seen = self.driver.execute_script('return window.seen')
        self.assertEqual(seen['busy'], ['true', 'false'])
        self.assertEqual(self.captions(), expected['captions'])
        self.assertPicture(expected['pixels'], 'the long run')


class FirefoxEnglishTest(EngineCases, unittest.TestCase):
    Driver = FirefoxDriver


class FirefoxGermanTest(EngineCases, unittest.TestCase):
    Driver = FirefoxDriver
    language = separators = 'de'

    # The dialog and the long run are the English class's; here the runs with "," alone.
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None


class WebKitTest(EngineCases, unittest.TestCase):
    Driver = WebKitDriver
    language = 'C'  # refused by Intl: the browser's default, English, gives the separators

    def test_its_language_is_one_that_intl_refuses(self):
        self.assertEqual(self.driver.execute_script(
            "try { new Intl.NumberFormat(navigator.language); return 'accepted'; }"
            "catch (e) { return navigator.language + ' ' + e.name; }"), 'C RangeError')
