"""The table of values and the plot on a small screen, in Chromium with phone emulation, and
the table's scrolling box in Firefox and WebKit: the step column and the header row stay
in view while the table scrolls, a keyboard reaches and scrolls the box, and after a run
on a phone the plot comes into view where it lay wholly outside it."""

import time
import unittest

from selenium.webdriver.common.keys import Keys

import engines_test
from layout_test import LayoutCase
from page_harness import WORKED_EXAMPLE, field_row

WORKED_50 = field_row(WORKED_EXAMPLE, N='50')

# Where the step column's cells, the header's cells and the box stand, in the viewport.
READ_TABLE_BOX = '''
const scroll = document.getElementById('ValuesScroll');
const rect = (e) => { const r = e.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
return {
  box: rect(scroll),
  inner: { left: scroll.getBoundingClientRect().left + scroll.clientLeft,
           top: scroll.getBoundingClientRect().top + scroll.clientTop },
  scrollLeft: scroll.scrollLeft, scrollTop: scroll.scrollTop,
  wide: scroll.scrollWidth > scroll.clientWidth,
  tall: scroll.scrollHeight > scroll.clientHeight,
  caption: rect(document.getElementById('ValuesCaption')),
  steps: [...document.querySelectorAll('#ValuesBody th')].map(rect),
  head: [...document.querySelectorAll('#ValuesTable thead th')].map(rect),
  corner: document.elementFromPoint(
    scroll.getBoundingClientRect().left + scroll.clientLeft + 4,
    document.querySelector('#ValuesTable thead th').getBoundingClientRect().top + 4)
    ?.closest('th')?.textContent ?? null,
};
'''

# The viewport, the plot and the start button, in the viewport.
READ_VIEW = '''
const rect = (id) => { const r = document.getElementById(id).getBoundingClientRect();
  return { top: r.top, bottom: r.bottom }; };
return { height: innerHeight, plot: rect('Image1'), button: rect('Button1'), y: scrollY };
'''

TOUCH = '''
const r = document.getElementById(arguments[0]).getBoundingClientRect();
return [r.left + r.width / 2, r.top + r.height / 2];
'''


class TableBoxChecks:
    """The sticky cells, over execute_script (self.driver), in any engine."""

    def table_box(self):
        return self.driver.execute_script(READ_TABLE_BOX)

    def assertStepsAndHeaderStay(self, what):
        """Scrolled sideways and down inside its box: the step column stands at the box's
        left edge, the header row at its top, the corner over both."""
        # A box smaller than the table both ways, whatever the engine's window.
        self.driver.execute_script(
            "const s = document.getElementById('ValuesScroll');"
            "s.style.maxWidth = '300px'; s.style.maxHeight = '200px';"
            "s.scrollIntoView({ block: 'start' });")
        start = self.table_box()
        self.assertTrue(start['wide'] and start['tall'], what + ': the table overflows its box')
        self.driver.execute_script(
            "const s = document.getElementById('ValuesScroll'); s.scrollLeft = 150;"
            "s.scrollTop = 120;")
        moved = self.table_box()
        self.assertGreater(moved['scrollLeft'], 100, what)
        self.assertGreater(moved['scrollTop'], 100, what)
        visible = [s for s in moved['steps']
                   if s['top'] >= moved['box']['top'] and s['bottom'] <= moved['box']['bottom']]
        self.assertTrue(visible, what)
        for step in visible:
            self.assertAlmostEqual(step['left'], moved['inner']['left'], delta=1,
                                   msg=what + ': the step column stays at the left')
        for cell in moved['head']:
            self.assertAlmostEqual(cell['top'], moved['inner']['top'], delta=1,
                                   msg=what + ': the header stays at the top')
        self.assertAlmostEqual(moved['head'][0]['left'], moved['inner']['left'], delta=1,
                               msg=what + ': «Шаг» stays in its corner')
        self.assertAlmostEqual(moved['head'][1]['left'], start['head'][1]['left'] -
                               moved['scrollLeft'], delta=1, msg=what + ': the values scroll')
        self.assertEqual(moved['corner'], 'Шаг', what + ': nothing drawn over the corner')

    def assertReachable(self, what):
        self.assertEqual(self.driver.execute_script(
            "const s = document.getElementById('ValuesScroll');"
            "return [s.tabIndex, s.getAttribute('role'), s.getAttribute('aria-label')]"),
            [0, 'region', 'Таблица значений по шагам'], what + ': focusable and named')


class ValuesPhoneTest(TableBoxChecks, LayoutCase):
    """Chromium: a 320 x 568 phone."""

    def phone(self):
        self.browser.size(320, 568, 2, mobile=True)
        self.open()

    def run_worked_50(self):
        self.set_fields(WORKED_50)
        self.press_start()
        self.driver.execute_script("document.getElementById('Values').open = true")

    def test_a_keyboard_reaches_and_scrolls_the_table(self):
        self.phone()
        self.run_worked_50()
        self.assertReachable('320 x 568')
        self.assertTrue(self.table_box()['wide'], 'five columns do not fit 320 pixels')
        self.driver.execute_script("document.getElementById('ValuesWorkbook').focus()")
        self.keys(Keys.TAB)
        self.assertEqual(self.active_id(), 'ValuesScroll', 'Tab reaches the table')
        for _ in range(5):
            self.keys(Keys.ARROW_RIGHT)
        self.wait_until(lambda: self.table_box()['scrollLeft'] > 0, 'the arrows scrolled it', 5)
        box = self.table_box()
        for step in box['steps']:
            self.assertAlmostEqual(step['left'], box['inner']['left'], delta=1,
                                   msg='the step column in view')
        self.keys(Keys.TAB)
        self.assertEqual(self.active_id(), 'PhaseViewSummary', 'and on to the figures below')

    def test_the_steps_and_the_header_stay_in_view(self):
        self.phone()
        self.run_worked_50()
        self.assertStepsAndHeaderStay('320 x 568')

    def test_the_caption_is_read_whole_on_a_phone(self):
        self.phone()
        self.run_worked_50()
        self.driver.execute_script("document.getElementById('ValuesScroll').scrollIntoView()")
        for left in (0, 120, 10000):
            self.driver.execute_script(
                'document.getElementById("ValuesScroll").scrollLeft = arguments[0]', left)
            box = self.table_box()
            what = f'scrolled {box["scrollLeft"]} pixels'
            self.assertAlmostEqual(box['caption']['left'], box['inner']['left'], delta=1,
                                   msg=what + ': the caption at the left edge')
            self.assertLessEqual(box['caption']['right'], box['box']['right'] + 0.5,
                                 what + ': its lines within the box')

    def tap(self, id):
        """A tap where the control stands now, the page not scrolled for it."""
        x, y = self.driver.execute_script(TOUCH, id)
        for kind, points in (('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])):
            self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                        {'type': kind, 'touchPoints': points})

    def test_the_plot_comes_into_view_after_a_run(self):
        self.phone()
        self.set_fields(WORKED_EXAMPLE)
        for fault in (False, True):
            with self.subTest(fault=fault):
                if fault:
                    self.set_fields(['abc'] + WORKED_EXAMPLE[1:])
                # The button at the bottom of the view: the plot below it, out of view.
                self.driver.execute_script(
                    "document.getElementById('Button1').scrollIntoView({ block: 'end' })")
                view = self.driver.execute_script(READ_VIEW)
                self.assertGreaterEqual(view['plot']['top'], view['height'], 'out of view')
                self.tap('Button1')
                self.wait_until(lambda: self.attribute('Form1', 'aria-busy') == 'false',
                                'the run ended')
                view = self.driver.execute_script(READ_VIEW)
                self.assertGreaterEqual(view['plot']['top'], -0.5, 'the plot in view')
                self.assertLessEqual(view['plot']['bottom'], view['height'] + 0.5,
                                     'the plot in view')
                if fault:
                    self.wait_until(self.dialog_open, 'the error dialog opened')
                    self.answer_dialog(Keys.ENTER)
                self.assertEqual(self.active_id(), 'Button1', 'the focus where it was')

    def test_a_plot_partly_in_view_stays_where_it_is(self):
        for width, height, scale, mobile in ((320, 568, 2, True), (1024, 700, 1, False)):
            with self.subTest(width=width):
                self.browser.size(width, height, scale, mobile)
                self.open()
                self.set_fields(WORKED_EXAMPLE)
                # The plot's top row just inside the view's bottom edge.
                self.driver.execute_script(
                    "const r = document.getElementById('Image1').getBoundingClientRect();"
                    "scrollTo(0, Math.max(0, scrollY + r.top - innerHeight + 2))")
                before = self.driver.execute_script(READ_VIEW)
                self.assertLess(before['plot']['top'], before['height'])
                self.element('Button1').click()
                self.wait_until(lambda: self.attribute('Form1', 'aria-busy') == 'false',
                                'the run ended')
                time.sleep(0.2)
                self.assertEqual(self.driver.execute_script(READ_VIEW)['y'], before['y'],
                                 'nothing scrolled')


class EngineTableBox(TableBoxChecks):

    def test_the_sticky_cells_and_the_box(self):
        self.run_fields(WORKED_50)
        self.driver.execute_script("document.getElementById('Values').open = true")
        self.assertReachable(self.browser.version)
        self.assertStepsAndHeaderStay(self.browser.version)


class FirefoxTableBoxTest(EngineTableBox, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.FirefoxDriver
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None


class WebKitTableBoxTest(EngineTableBox, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.WebKitDriver
    language = 'C'
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None
