"""The page beyond a desktop window, in Chromium: phones, a narrow window, 400 % zoom, the
accessibility audit (axe-core), the dialog under clicks, and what a screen reader hears."""

import pathlib
import shutil
import tempfile
import time
import unittest

from selenium.webdriver.common.keys import Keys

from page_harness import (ARGS, FIELDS, RESULTS, WORKED_EXAMPLE, WORKED_EXAMPLE_RESULTS,
                          WORST_CASE, Browser, PageCase, Server, field_row, open_page,
                          reference_outcomes)

# Upright and on its side, with 2 and 3 device pixels a CSS pixel.
PHONES = [(390, 844, 3), (360, 640, 2), (844, 390, 3)]
TARGET = 24  # CSS pixels, WCAG 2.5.8

# Every control's box, the page's extent and the smallest text, for the checks below.
MEASURE = '''
const box = (e) => { const r = e.getBoundingClientRect();
  return { id: e.id, left: r.left + scrollX, top: r.top + scrollY, width: r.width,
           height: r.height }; };
const root = document.documentElement;
const texts = [...document.querySelectorAll(
  '#Form1 .label, #Form1 input, #Form1 button, #Form1 .panel span')];
return {
  controls: [...document.querySelectorAll('#Form1 .group > *, #ShareBar > *')].map(box),
  targets: [...document.querySelectorAll('#Form1 input, #Form1 button, dialog[open] button')]
    .map(box),
  dialog: document.getElementById('ErrorDialog').open
    ? box(document.getElementById('ErrorDialog')) : null,
  scrollWidth: root.scrollWidth, clientWidth: root.clientWidth,
  scrollHeight: root.scrollHeight, clientHeight: root.clientHeight,
  smallestText: Math.min(...texts.map((e) => parseFloat(getComputedStyle(e).fontSize))),
  form: box(document.getElementById('Form1')),
  stacked: document.getElementById('Image1').getBoundingClientRect().top >=
    document.getElementById('Button1').getBoundingClientRect().bottom,
  rendering: getComputedStyle(document.getElementById('Image1')).imageRendering,
};
'''

AUDIT = '''
const done = arguments[arguments.length - 1];
axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa',
                              'best-practice'] })
  .then((r) => done(r.passes.length > 20 ? r.violations.map((v) =>
          v.id + ': ' + v.nodes.map((n) => n.target).join(' ')) : ['too few rules ran']),
        (e) => done(['axe failed: ' + e]));
'''


def overlaps_circle(box, x, y, radius):
    """Whether the circle at x, y reaches into box."""
    nearest_x = min(max(x, box['left']), box['left'] + box['width'])
    nearest_y = min(max(y, box['top']), box['top'] + box['height'])
    return (nearest_x - x) ** 2 + (nearest_y - y) ** 2 < radius ** 2


class LayoutCase(PageCase):

    def measure(self):
        return self.driver.execute_script(MEASURE)

    def assertTargetsBigOrApart(self, targets, what):
        """WCAG 2.5.8: 24 x 24 at least, or a 24-px circle on its centre meets no other
        target and no other such circle."""
        small = [t for t in targets if t['width'] < TARGET or t['height'] < TARGET]
        for t in small:
            x, y = t['left'] + t['width'] / 2, t['top'] + t['height'] / 2
            for other in targets:
                if other is t:
                    continue
                self.assertFalse(overlaps_circle(other, x, y, TARGET / 2),
                                 f'{what}: {t["id"]} too close to {other["id"]}')
                if other in small:
                    ox, oy = other['left'] + other['width'] / 2, other['top'] + other['height'] / 2
                    self.assertGreaterEqual((ox - x) ** 2 + (oy - y) ** 2, TARGET ** 2,
                                            f'{what}: {t["id"]} and {other["id"]}')

    def assertFits(self, m, width, what):
        self.assertLessEqual(m['scrollWidth'], m['clientWidth'], what + ': no sideways scrolling')
        for c in m['controls']:
            self.assertGreaterEqual(c['left'], 0, f'{what}: {c["id"]}')
            self.assertLessEqual(c['left'] + c['width'], width + 0.5, f'{what}: {c["id"]}')
        self.assertGreaterEqual(m['smallestText'], 12, what)

    def tap(self, id):
        """A finger's tap on the middle of the control."""
        self.driver.execute_script(
            'document.getElementById(arguments[0]).scrollIntoView({block: "center"})', id)
        x, y = self.driver.execute_script(
            'const r = document.getElementById(arguments[0]).getBoundingClientRect();'
            'return [r.left + r.width / 2, r.top + r.height / 2];', id)
        for kind, points in (('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])):
            self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                        {'type': kind, 'touchPoints': points})

    def audit(self, what):
        self.driver.execute_script(self.axe_source)
        self.assertEqual(self.driver.execute_async_script(AUDIT), [], what)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.axe_source = (pathlib.Path(ARGS.node_modules) / 'axe-core' /
                          'axe.min.js').read_text()

    def tearDown(self):
        self.browser.size(1024, 700)


class PhoneTest(LayoutCase):
    """Phones upright and on their side: one column where narrower than the window, text
    and targets at their size, the worked example typed and tapped, the dialog inside."""

    def test_phones(self):
        expected = reference_outcomes([WORKED_EXAMPLE])[0]
        for width, height, scale in PHONES:
            what = f'{width} x {height} at {scale}x'
            with self.subTest(phone=what):
                self.browser.size(width, height, scale, mobile=True)
                self.open()
                m = self.measure()
                self.assertEqual(self.driver.execute_script('return innerWidth'), width)
                self.assertFits(m, width, what)
                self.assertEqual(m['stacked'], width < 803, what + ': one column')
                if width >= 803:  # the window whole and at its size; the page scrolls
                    self.assertEqual([m['form']['width'], m['form']['height']], [803, 429])
                self.assertEqual(m['rendering'], 'pixelated', what + ': each pixel shown')
                self.assertTargetsBigOrApart(m['targets'], what)
                self.assertEqual(self.driver.execute_script(
                    "return [...document.querySelectorAll('#Form1 input')].map((e) => e.inputMode)"),
                    ['text'] * len(FIELDS), 'a keyboard with letters, signs and "$"')
                walk = []
                for _ in range(10):
                    self.keys(Keys.TAB)
                    walk.append(self.active_id())
                self.assertEqual(walk, FIELDS[1:] + ['Button1', 'Share'],
                                 what + ': the same Tab order, then the controls below')
                self.type_fields(WORKED_EXAMPLE)
                self.tap('Button1')
                self.wait_until(lambda: self.attribute('Form1', 'aria-busy') == 'false',
                                'the run ended')
                self.assertOutcome(expected, what)
                if ARGS.phone_screenshot and (width, height) == PHONES[0][:2]:
                    self.driver.execute_script('scrollTo(0, 0)')
                    self.driver.save_screenshot(ARGS.phone_screenshot)
                if width < 803:
                    self.audit(what + ': the phone layout')

                self.element('EditA').clear()
                self.element('EditA').send_keys('1e')
                self.tap('Button1')
                self.wait_until(self.dialog_open, 'the error dialog opened')
                m = self.measure()
                d = m['dialog']
                self.assertGreaterEqual(d['left'] - self.driver.execute_script('return scrollX'), 0)
                self.assertLessEqual(d['left'] + d['width'], width, what + ': the dialog inside')
                self.assertLessEqual(d['height'], height, what)
                centre = d['left'] + d['width'] / 2
                self.assertAlmostEqual(centre, width / 2, delta=1, msg=what + ': centred')
                self.assertTargetsBigOrApart(m['targets'], what + ', the dialog')
                self.tap('ErrorOk')
                self.wait_until(lambda: not self.dialog_open(), 'the dialog closed')


class NarrowTest(LayoutCase):
    """400 % zoom on a 1280 x 800 screen, and a 600 x 400 window."""

    def test_zoom_400_percent_reflows(self):
        self.browser.size(320, 200, 4)
        self.open()
        m = self.measure()
        self.assertFits(m, 320, '400 %')
        self.assertTrue(m['stacked'], 'one column')
        self.assertEqual(m['rendering'], 'pixelated', '312 px at 4x: every pixel shown')
        self.set_fields(WORKED_EXAMPLE)
        self.press_start()
        self.assertOutcome(reference_outcomes([WORKED_EXAMPLE])[0], '400 %')

    def test_a_600_by_400_window_has_no_needless_scroll_bars(self):
        self.browser.size(600, 400)
        self.open()
        # The starting notice below the window goes once the page has started.
        self.wait_until(lambda: self.driver.execute_script(
            "return document.getElementById('Starting').hidden"), 'the page started')
        m = self.measure()
        self.assertEqual(m['scrollWidth'], m['clientWidth'], 'no sideways scroll bar')
        self.assertGreater(m['scrollHeight'], m['clientHeight'], 'the column is taller')
        # The window's controls, then the sections of values and figures and the licence's line
        # below them.
        bottom = max([c['top'] + c['height'] for c in m['controls']] + self.driver.execute_script(
            "return ['ValuesSection', 'Explore', 'About'].map((id) =>"
            " document.getElementById(id).getBoundingClientRect().bottom + scrollY)"))
        self.assertLessEqual(m['scrollHeight'] - bottom, 16, 'nothing scrolls past the window')
        self.assertEqual(m['rendering'], 'pixelated', 'the plot at its own size')
        self.browser.size(400, 700)
        # The page answers the resize in its listeners, after the call has returned.
        self.wait_until(lambda: self.measure()['rendering'] == 'auto',
                        '500 pixels on 392 were smoothed', timeout=10)


class AuditTest(LayoutCase):
    """axe-core: fresh, after a run, with the dialog open (the phone layout in PhoneTest)."""

    def test_no_violations(self):
        self.audit('fresh')
        self.set_fields(WORKED_EXAMPLE)
        self.press_start()
        self.audit('after a run')
        self.set_fields(['abc'] + WORKED_EXAMPLE[1:])
        self.press_start()
        self.wait_until(self.dialog_open, 'the error dialog opened')
        self.audit('the dialog open')

    def test_headings_language_and_names(self):
        self.assertEqual(self.driver.execute_script('return document.documentElement.lang'),
                         'ru')
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('h1')].map((h) => h.textContent)"),
            ['Таловир'])
        self.assertEqual(self.attribute('ErrorDialog', 'lang'), 'en', 'the report is in English')
        for id in ('Ended', 'StartAgainNotice', 'LinkNotice', 'Starting', 'RunStatus'):
            self.assertIsNone(self.attribute(id, 'lang'), id + " is in the page's Russian")
        self.assertIn(self.element('Image1').aria_role, ('img', 'image'))
        self.assertEqual(self.element('Image1').accessible_name,
                         'График: пусто, расчёта ещё не было')
        self.set_fields(WORKED_EXAMPLE)
        self.press_start()
        headings = ['Неграниченный рост', 'Ограниченный рост', 'Ограниченный рост с отловом',
                    'Жертва-хищники', 'Жертва-хищники']
        captions = ['Xn=', 'Xn=', 'Xn=', 'Xn=', 'Yn=']
        names = [f'{h}, {c} {v}' for h, c, v in zip(headings, captions, WORKED_EXAMPLE_RESULTS)]
        self.assertEqual([self.element(id).accessible_name for id in RESULTS], names)
        self.assertEqual([self.attribute(id, 'aria-live') for id in RESULTS], ['polite'] * 5)
        self.assertEqual(self.element('Image1').accessible_name,
                         'График: пять кривых моделей. ' + '; '.join(names))


class DialogClickTest(LayoutCase):
    """Clicks on the dialog's text, its title and the dimmed page leave its keys working;
    its close button answers Cancel."""

    def open_report(self):
        self.set_fields(['abc'] + WORKED_EXAMPLE[1:])
        self.press_start()
        self.wait_until(self.dialog_open, 'the error dialog opened')

    def click_at(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
                'type': kind, 'x': x, 'y': y, 'button': 'left', 'clickCount': 1})

    def click_on(self, target):
        if target == 'beside':
            self.click_at(5, 690)
        else:
            x, y = self.driver.execute_script(
                'const r = document.getElementById(arguments[0]).getBoundingClientRect();'
                'return [r.left + 4, r.top + r.height / 2];', target)
            self.click_at(x, y)

    def test_keys_after_clicks(self):
        answers = [('ErrorText', lambda: self.keys(Keys.ENTER)),
                   ('ErrorTitle', lambda: self.chord(Keys.ALT, 'o')),
                   ('beside', lambda: self.keys(Keys.ENTER))]
        for target, answer in answers:
            with self.subTest(click=target):
                self.open_report()
                self.click_on(target)
                self.assertTrue(self.dialog_open(), 'a click answers nothing')
                answer()
                self.wait_until(lambda: not self.dialog_open(), 'the dialog closed')
                self.assertFalse(self.ended())
                self.assertEqual(self.active_id(), 'Button1', 'focus back where it was')
        self.open_report()
        self.click_on('beside')
        self.keys(Keys.ESCAPE)
        self.wait_until(self.ended, 'the page says that talovir has ended', 10)

    def test_the_close_button_answers_cancel(self):
        self.open_report()
        self.element('ErrorClose').click()
        self.wait_until(self.ended, 'the page says that talovir has ended', 10)
        ended = self.driver.execute_script(
            "return document.getElementById('Ended').getBoundingClientRect().bottom")
        form = self.driver.execute_script(
            "return document.getElementById('Form1').getBoundingClientRect().top")
        self.assertLessEqual(ended, form, 'the notice covers no control')


WATCH_THE_WORDS = '''
const progress = document.getElementById('RunProgress');
window.words = [];
new MutationObserver(() => window.words.push([progress.getAttribute('aria-valuetext'),
  document.getElementById('RunProgressText').textContent,
  !document.getElementById('RunStatus').hidden]))
  .observe(progress, { attributes: true, attributeFilter: ['aria-valuetext'] });
'''


class ProgressWordsTest(LayoutCase):
    """The bar says the share done and the time left, and a phone turned during the run
    changes nothing of it."""

    def test_words_and_a_turn(self):
        fields = field_row(WORST_CASE, N='30000000')  # seconds: long enough for a rate
        self.set_fields(fields)
        self.driver.execute_script(WATCH_THE_WORDS)
        self.element('Button1').click()
        self.wait_until(lambda: self.driver.execute_script(
            'return window.words.some((w) => w[0].includes("осталось"))'), 'the time left shows')
        self.browser.size(390, 844, 3, mobile=True)
        time.sleep(0.3)
        self.browser.size(844, 390, 3, mobile=True)
        self.wait_until(lambda: self.attribute('Form1', 'aria-busy') == 'false', 'the run ended',
                        300)
        words = self.driver.execute_script('return window.words')
        self.assertTrue(words)
        for valuetext, shown, visible in words:
            self.assertRegex(valuetext, r'^\d{1,2} %(, осталось около (\d+ мин )?\d+ с)?$')
            self.assertEqual(shown, valuetext, 'the same words on the screen')
            self.assertTrue(visible)
        self.assertOutcome(reference_outcomes([fields])[0], 'turned during the run')


class StartFailureTest(unittest.TestCase):
    """A page whose application shell does not load says so in the page: never a dead one."""

    def test_a_shell_that_does_not_load(self):
        served = tempfile.mkdtemp(prefix='talovir-no-shell-')
        try:
            site = pathlib.Path(served) / ARGS.path
            shutil.copytree(pathlib.Path(ARGS.serve) / ARGS.path, site)
            (site / 'talovir-shell.js').unlink()
            server, browser = Server(served), Browser()
            try:
                page = open_page(browser, server)
                page.wait_until(lambda: page.attribute('Starting', 'role') == 'alert',
                                'the page says it could not start', 20)
                self.assertFalse(page.element('Starting').get_property('hidden'))
                self.assertTrue(page.element('Starting').text.startswith(
                    'Таловир не запускается в этом браузере: '), page.element('Starting').text)
                self.assertEqual(page.driver.execute_script(
                    "return document.querySelector('#Starting [lang=en]').textContent"),
                    page.element('Starting').text.split(': ', 1)[1], "the browser's own words")
            finally:
                browser.quit()
                server.stop()
        finally:
            shutil.rmtree(served, ignore_errors=True)
