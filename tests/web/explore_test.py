"""The section «Исследовать»: each figure's CSV against the native reference
(talovir_web_lesson_reference, the series transcribed step by step) for chosen and random
cases, faults included; the marked points' pixels, the audit with each figure open, the
keyboard path, the orbit diagram's zoom by a dragged rectangle and by keys, and refused
input beside its field; in Chromium, and the CSV files, the keyboard path and the zoom by keys
and buttons in Firefox and WebKit too."""

import base64
import csv
import io
import pathlib
import struct
import subprocess
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import engines_test
from page_harness import ARGS, FIELDS, SET_FIELDS, WORKED_EXAMPLE, PageCase, random_runs

VIEWS = ['PhaseView', 'CobwebView', 'OrbitView', 'PrecisionView']

CHOSEN = [
    WORKED_EXAMPLE,
    ['3.9', '1', '0.05', '0.9', '0.3', '0.4', '0.3', '0.2', '300'],  # chaos, binary32 parts
    ['10', '0', '0', '1', '0', '0', '1', '1', '30'],  # a point beyond the plot at step 19
    ['1e300', '-1e300', '0', '1', '1e300', '1', '1e10', '1e10', '50'],  # overflow, update 1
    ['1', '0', '0', '10', '0', '0', '0.5', '1', '40'],  # the predators alone leave the plot
    ['2.5', '1', '-0', '0.5', '0.1', '0.1', '0.3', '0.2', '60'],  # a harvest of -0
    ['2', '0.5', '0.1', '0.8', '0.2', '0.3', '1', '1', 'x'],  # N does not convert
]

# Orbit diagrams: model, parameter, from, to, M, T, K.
ORBITS = [
    ['2', 'a', '2.5', '4', '600', '500', '200'],
    ['3', 'c', '0', '0.5', '40', '300', '50'],
    ['1', 'a', '0.5', '12', '30', '10', '20'],  # faults for the larger a
    ['2', 'b', '0.5', '2', '$11', '100', '30'],  # M in hexadecimal, as the core reads counts
]


def lesson_reference(requests):
    """The reference's CSV of each request (a list of tab-separated fields)."""
    program = pathlib.Path(ARGS.reference).with_name('talovir_web_lesson_reference')
    text = ''.join('\t'.join(r) + '\n' for r in requests)
    out = subprocess.run([str(program)], input=text.encode(), check=True,
                         capture_output=True).stdout.decode()
    answers = out.split('end\n')[:-1]
    assert len(answers) == len(requests)
    return answers


def form(negative, digits, power):
    """A number in the CSV's form: "." as the mark, "E" from 10^15 on and below 10^-6."""
    sign = '-' if negative else ''
    if power >= 15 or power < -6:
        return sign + digits[0] + ('.' + digits[1:] if len(digits) > 1 else '') + f'E{power}'
    if power < 0:
        return sign + '0.' + '0' * (-power - 1) + digits
    whole = power + 1
    if len(digits) <= whole:
        return sign + digits + '0' * (whole - len(digits))
    return sign + digits[:whole] + '.' + digits[whole:]


def single(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def expected_text(placeholder):
    """The fewest digits of the nearest decimal that reads back as the placeholder's bits."""
    bits = int(placeholder[1:], 16)
    is_float = placeholder[0] == '$'
    v = (struct.unpack('<f', struct.pack('<I', bits))[0] if is_float
         else struct.unpack('<d', struct.pack('<Q', bits))[0])
    if v == 0:
        return '-0' if str(v).startswith('-') else '0'
    for digits in range(1, 18):
        text = f'{v:.{digits - 1}e}'
        back = single(float(text)) if is_float else float(text)
        if back == v:
            mantissa, power = text.split('e')
            significant = mantissa.replace('-', '').replace('.', '').rstrip('0') or '0'
            return form(v < 0, significant, int(power))
    raise AssertionError(placeholder)


def compare(page, reference):
    """The first difference between the page's CSV and the reference's, or None."""
    got = list(csv.reader(io.StringIO(page, newline='')))
    want = list(csv.reader(io.StringIO(reference, newline='')))
    if not page.endswith('\r\n') or '\n' in page.replace('\r\n', ''):
        return 'the lines do not end with CRLF'
    for i in range(max(len(got), len(want))):
        if i >= len(got):
            return f'line {i + 1} missing: {want[i]}'
        if i >= len(want):
            return f'line {i + 1} too many: {got[i]}'
        expected = [expected_text(f) if f[:1] in ('#', '$') else f for f in want[i]]
        if got[i] != expected:
            return f'line {i + 1}: {got[i]}, not {expected}'
    return None


HOOK_CSV = '''
window.savedCsv = null;
if (!window.csvHooked) {
  const make = URL.createObjectURL;
  URL.createObjectURL = (blob) => { blob.text().then((t) => { window.savedCsv = t; });
                                    return make(blob); };
  window.csvHooked = true;
}
'''
SAVE_CSV = HOOK_CSV + "document.getElementById(arguments[0] + 'Csv').click();"

# The figures in the page's order and each one's controls in Tab's order, after its summary.
ORBIT_STOPS = ['OrbitModel', 'OrbitParameter', 'OrbitFrom', 'OrbitTo', 'OrbitM', 'OrbitT',
               'OrbitK', 'OrbitBuild', 'OrbitZoomIn', 'OrbitZoomOut', 'OrbitLeft', 'OrbitRight',
               'OrbitWhole', 'OrbitViewCsv']
FIGURE_STOPS = [('PhaseView', ['PhaseViewCsv']), ('CobwebView', ['CobwebModel', 'CobwebViewCsv']),
                ('OrbitView', ORBIT_STOPS), ('PrecisionView', ['PrecisionModel', 'PrecisionViewCsv'])]
SMALL_ORBITS = {'OrbitFrom': '2.5', 'OrbitTo': '3.9', 'OrbitM': '50', 'OrbitT': '100', 'OrbitK': '20'}

# Opens the figure (or computes it again) and forgets what it showed.
COMPUTE = '''
const view = document.getElementById(arguments[0]);
document.getElementById(arguments[0] + 'Caption').textContent = '';
document.getElementById(arguments[0] + 'Status').textContent = '';
if (view.open) {
  const build = document.getElementById('OrbitBuild');
  if (arguments[0] === 'OrbitView') build.click();
  else view.querySelector('select')?.dispatchEvent(new Event('change'));
  if (arguments[0] === 'PhaseView') { view.open = false; view.open = true; }
} else {
  view.open = true;
}
'''


class ExploreChecks:
    """What every engine checks: the CSV of each figure against the reference, the keys
    and the orbit diagram's zoom."""

    activated_by_keys = True

    def activate(self, id, key):
        """The focused summary or button activated by its key (or clicked, where the
        engine's driver gives keys no activation)."""
        if self.activated_by_keys:
            self.press(key)
        else:
            self.click_id(id)

    def figure_text(self, view):
        return self.driver.execute_script(
            'return [document.getElementById(arguments[0] + "Caption").textContent,'
            ' document.getElementById(arguments[0] + "Status").textContent]', view)

    def shown(self, view):
        """Whether the figure's computation is over and it shows what came of it: a caption,
        or a message in its status. While it computes, the status tells its progress."""
        return (self.driver.execute_script(
            'return document.getElementById(arguments[0]).getAttribute("aria-busy")', view)
            != 'true' and any(self.figure_text(view)))

    def compute(self, view):
        self.driver.execute_script(COMPUTE, view)
        self.wait_until(lambda: self.shown(view), f'{view} is drawn', 60)

    def saved_csv(self, view):
        self.driver.execute_script(SAVE_CSV, view)
        self.wait_until(lambda: self.driver.execute_script('return window.savedCsv') is not None,
                        'the CSV is made')
        return self.driver.execute_script('return window.savedCsv')

    def set_window(self, fields):
        self.driver.execute_script(SET_FIELDS, dict(zip(FIELDS, fields)))

    def set_select(self, id, value):
        self.driver.execute_script(
            'document.getElementById(arguments[0]).value = arguments[1]', id, value)

    def check_figure(self, view, fields, request, what):
        reference = lesson_reference([request])[0]
        self.compute(view)
        caption, status = self.figure_text(view)
        if reference.startswith('fault\t'):
            self.assertIn(reference.split('\t', 1)[1].strip().split(': ', 1)[1], status, what)
            return
        self.assertEqual(compare(self.saved_csv(view), reference), None, what)

    def check_cases(self, cases):
        for i, fields in enumerate(cases):
            self.set_window(fields)
            for model in ['1', '2', '3']:
                self.set_select('CobwebModel', model)
                self.check_figure('CobwebView', fields, ['cobweb', model] + fields,
                                  f'case {i + 1} {fields}, cobweb of model {model}')
                self.set_select('PrecisionModel', model)
                self.check_figure('PrecisionView', fields, ['precision', model] + fields,
                                  f'case {i + 1} {fields}, precision of model {model}')
            self.check_figure('PhaseView', fields, ['phase'] + fields, f'case {i + 1} {fields}')

    def check_orbits(self, cases):
        for fields in cases:
            self.set_window(fields)
            for model, parameter, low, high, m, t, k in ORBITS:
                self.set_select('OrbitModel', model)
                self.set_select('OrbitParameter', 'abc'.index(parameter))
                self.driver.execute_script(SET_FIELDS, {'OrbitFrom': low, 'OrbitTo': high,
                                                        'OrbitM': m, 'OrbitT': t, 'OrbitK': k})
                self.check_figure('OrbitView', fields,
                                  ['orbit', model, parameter, low, high, m, t, k] + fields,
                                  f'{fields}: orbit {model} over {parameter} {low}..{high}')

    def active_id(self):
        return self.driver.execute_script('return document.activeElement.id')

    def orbit_range(self):
        return self.driver.execute_script(
            'return [OrbitFrom.value, OrbitTo.value, OrbitViewCaption.textContent]')

    def orbit_scale(self):
        return self.driver.execute_script(
            'return [+OrbitViewCanvas.dataset.x0, +OrbitViewCanvas.dataset.x1]')

    def redrawn(self, act, view='OrbitView'):
        """Does act and waits until the figure is drawn anew."""
        self.driver.execute_script(
            "document.getElementById(arguments[0] + 'Caption').textContent = ''", view)
        act()
        self.wait_until(lambda: self.figure_text(view)[0] != '', f'{view} is drawn anew', 60)

    def operate(self, view, id):
        """The control focused operated by its key; the figure drawn anew where it does."""
        if id.endswith('Csv'):
            self.driver.execute_script(HOOK_CSV)
            self.activate(id, 'Space')
            self.wait_until(lambda: self.driver.execute_script('return window.savedCsv') is not None,
                            f'{id}: the CSV is made by Space')
        elif id in ('CobwebModel', 'PrecisionModel', 'OrbitModel', 'OrbitParameter'):
            before = self.driver.execute_script(f'return {id}.value')
            self.redrawn(lambda: self.press('ArrowDown'), view)
            self.assertNotEqual(self.driver.execute_script(f'return {id}.value'), before, id)
        elif id == 'OrbitBuild' or id.startswith('OrbitZoom') or id in ('OrbitLeft', 'OrbitRight'):
            before = self.orbit_range()[:2]
            self.redrawn(lambda: self.activate(id, 'Space'))
            if id != 'OrbitBuild':
                self.assertNotEqual(self.orbit_range()[:2], before, id)
        elif id in SMALL_ORBITS:
            # In a field an arrow moves the caret, not the diagram (a zoom sets the fields
            # at once).
            before = self.orbit_range()[:2]
            self.press('ArrowRight')
            self.assertEqual(self.orbit_range()[:2], before, f'{id}: the arrow stays in it')
        elif id == 'OrbitWhole':
            self.redrawn(lambda: self.activate(id, 'Space'))
            self.assertEqual(self.orbit_range()[:2], ['2.5', '3.9'], 'the whole range again')

    def test_the_keys_reach_and_operate_every_control_of_the_figures(self):
        self.set_window(WORKED_EXAMPLE)
        self.driver.execute_script(SET_FIELDS, SMALL_ORBITS)
        self.driver.execute_script("document.getElementById('Share').focus()")
        for _ in range(3):
            self.press('Tab')
            if self.active_id() == 'PhaseViewSummary':
                break
        for view, stops in FIGURE_STOPS:
            self.assertEqual(self.active_id(), view + 'Summary', 'Tab reaches the summary')
            self.activate(view + 'Summary', 'Enter')
            self.wait_until(lambda: self.shown(view), f'{view} is opened', 60)
            for id in stops:
                self.press('Tab')
                self.assertEqual(self.active_id(), id, f'Tab in {view}')
                self.operate(view, id)
                self.assertEqual(self.active_id(), id, f'the focus stays on {id}')
            self.press('Tab')

    def test_the_orbit_diagram_zooms_by_keys_and_buttons(self):
        fields = CHOSEN[1]
        self.set_window(fields)
        self.driver.execute_script(SET_FIELDS, SMALL_ORBITS)
        self.compute('OrbitView')

        def expect(move):
            x0, x1 = self.orbit_scale()
            span = x1 - x0
            middle = x0 + span / 2
            return {'+': (middle - span / 4, middle + span / 4),
                    '-': (middle - span, middle + span),
                    'ArrowLeft': (x0 - span / 4, x1 - span / 4),
                    'ArrowRight': (x0 + span / 4, x1 + span / 4)}[move]

        def check_csv(what):
            low, high = self.orbit_range()[:2]
            reference = lesson_reference([['orbit', '2', 'a', low, high, '50', '100', '20'] +
                                          fields])[0]
            self.assertEqual(compare(self.saved_csv('OrbitView'), reference), None, what)

        self.driver.execute_script('OrbitBuild.focus()')
        for key in ['+', 'ArrowRight', '+', '-', 'ArrowLeft']:
            want = expect(key)
            self.redrawn(lambda: self.press(key))
            self.assertEqual(tuple(float(t) for t in self.orbit_range()[:2]), want, key)
        check_csv('the CSV after the keys')
        self.redrawn(lambda: self.press('Home'))
        self.assertEqual(self.orbit_range()[:2], ['2.5', '3.9'], 'Home: the whole range again')
        for id, move in [('OrbitZoomIn', '+'), ('OrbitRight', 'ArrowRight'),
                         ('OrbitZoomOut', '-'), ('OrbitLeft', 'ArrowLeft')]:
            want = expect(move)
            self.redrawn(lambda: self.click_id(id))
            self.assertEqual(tuple(float(t) for t in self.orbit_range()[:2]), want, id)
        check_csv('the CSV after the buttons')
        self.redrawn(lambda: self.click_id('OrbitWhole'))
        self.assertEqual(self.orbit_range()[:2], ['2.5', '3.9'], 'the button: the whole range')

    def test_each_figures_csv_is_the_references(self):
        self.check_cases(CHOSEN + random_runs(3600, 6))

    def test_orbit_diagrams_are_the_references(self):
        self.check_orbits([CHOSEN[1], CHOSEN[0]] + random_runs(3601, 2))


class ExploreTest(ExploreChecks, PageCase):
    """Chromium: the CSV files, the marked points, the audit, keys and the zoom."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.axe_source = (pathlib.Path(ARGS.node_modules) / 'axe-core' /
                          'axe.min.js').read_text()

    def press(self, key):
        ActionChains(self.driver).send_keys(engines_test.WebKitDriver.KEYS[key]).perform()

    def click_id(self, id):
        self.element(id).click()

    def pixel(self, view, x, y):
        """The canvas's colour where the value (x, y) lands, as the figure scales it."""
        return self.driver.execute_script('''
          const c = document.getElementById(arguments[0] + 'Canvas');
          const d = c.dataset;
          const px = Math.floor(+d.left + (arguments[1] - d.x0) / (d.x1 - d.x0) * (d.width - 1));
          const py = Math.floor(+d.top + (d.height - 1) -
                                (arguments[2] - d.y0) / (d.y1 - d.y0) * (d.height - 1));
          return [...c.getContext('2d').getImageData(px, py, 1, 1).data];''', view, x, y)

    def test_the_marked_points_are_drawn_where_their_values_land(self):
        fields = CHOSEN[1]
        self.set_window(fields)
        self.compute('PhaseView')
        rows = list(csv.reader(io.StringIO(self.saved_csv('PhaseView'), newline='')))
        first, last = rows[1], rows[-1]
        self.assertEqual(self.pixel('PhaseView', float(first[1]), float(first[2])),
                         [0, 128, 0, 255])
        self.assertEqual(self.pixel('PhaseView', float(last[1]), float(last[2])),
                         [192, 0, 0, 255])
        # The cobweb's start, X1 on the diagonal.
        self.compute('CobwebView')
        x1 = float(fields[6])
        self.assertEqual(self.pixel('CobwebView', x1, x1), [0, 128, 0, 255])

    def pixel_at(self, view, x, y):
        """The pixel (column, row) where the value (x, y) lands, as the figure scales it, and
        the plot's box (left, top, width, height)."""
        return self.driver.execute_script('''
          const d = document.getElementById(arguments[0] + 'Canvas').dataset;
          return [[Math.floor(+d.left + (arguments[1] - d.x0) / (d.x1 - d.x0) * (d.width - 1)),
                   Math.floor(+d.top + (d.height - 1) -
                              (arguments[2] - d.y0) / (d.y1 - d.y0) * (d.height - 1))],
                  [+d.left, +d.top, +d.width, +d.height]];''', view, x, y)

    def image(self, view):
        """The canvas's RGBA bytes and its width."""
        data, width = self.driver.execute_script('''
          const c = document.getElementById(arguments[0] + 'Canvas');
          const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
          let s = '';
          for (let i = 0; i < d.length; ++i) s += String.fromCharCode(d[i]);
          return [btoa(s), c.width];''', view)
        return base64.b64decode(data), width

    def test_the_orbit_diagrams_values_and_faults_are_drawn_at_their_pixels(self):
        # Model 1 over a up to 12: the larger a overflow, each such orbit's mark at the bottom.
        self.set_window(CHOSEN[0])
        self.set_select('OrbitModel', '1')
        self.set_select('OrbitParameter', '0')
        self.driver.execute_script(SET_FIELDS, {'OrbitFrom': '0.5', 'OrbitTo': '12', 'OrbitM': '30',
                                                'OrbitT': '10', 'OrbitK': '20'})
        self.compute('OrbitView')
        self.assertIn('оборваны ошибкой', self.figure_text('OrbitView')[0])
        rows = list(csv.reader(io.StringIO(self.saved_csv('OrbitView'), newline='')))[1:]
        values = [(float(r[0]), float(r[2])) for r in rows if r[0] != 'fault' and r[2]]
        faults = [float(r[1]) for r in rows if r[0] == 'fault']
        self.assertTrue(values and faults, 'both values and faults drawn')
        image, width = self.image('OrbitView')
        colour = lambda c, r: list(image[4 * (r * width + c):4 * (r * width + c) + 4])
        marked = set()
        for p in faults:
            (c, _), (left, top, w, h) = self.pixel_at('OrbitView', p, 0)
            for r in range(top + h - 6, top + h):
                self.assertEqual(colour(c, r), [192, 0, 0, 255], f'the fault of a = {p}')
                marked.add((c, r))
        for p, v in values:
            (c, r), (left, top, w, h) = self.pixel_at('OrbitView', p, v)
            if left <= c < left + w and top <= r < top + h and (c, r) not in marked:
                self.assertEqual(colour(c, r), [0, 0, 0, 255], f'X = {v} at a = {p}')

    def test_the_precision_lessons_series_are_drawn_at_their_points(self):
        # Chaos: binary32 and then binary64 part from the exact values within the 100 steps.
        self.set_window(CHOSEN[1][:-1] + ['100'])
        self.set_select('PrecisionModel', '2')
        self.compute('PrecisionView')
        rows = list(csv.reader(io.StringIO(self.saved_csv('PrecisionView'), newline='')))[1:]
        rows = [r for r in rows if len(r) == 4 and r[0].isdigit()]
        image, width = self.image('PrecisionView')
        colour = lambda c, r: list(image[4 * (r * width + c):4 * (r * width + c) + 4])
        # Exact (black, 2 px) under binary64 (blue) under binary32 (red), smoothed: a pixel of
        # the series' own hue beside each point no later series passes near.
        hues = [lambda p: max(p[:3]) <= 80, lambda p: p[2] - p[0] >= 64 and p[2] > p[1],
                lambda p: p[0] - max(p[1], p[2]) >= 64]
        points = [[self.pixel_at('PrecisionView', int(r[0]), float(r[1 + s]))[0] if r[1 + s]
                   else None for r in rows] for s in range(3)]
        left, top, w, h = self.pixel_at('PrecisionView', 1, 0)[1]
        # Beside the frame a point's neighbours are the frame's: the points inside it.
        inside = lambda p: left + 2 <= p[0] < left + w - 2 and top + 2 <= p[1] < top + h - 2
        checked = [0, 0, 0]
        for s in range(3):
            for i, point in enumerate(points[s]):
                if point is None or not inside(point):
                    continue

                def near(later):
                    ys = [later[j][1] for j in (i - 1, i, i + 1)
                          if 0 <= j < len(later) and later[j] is not None]
                    return any(abs(y - point[1]) < 6 for y in ys) or (
                        len({y > point[1] for y in ys}) > 1)
                if any(near(points[t]) for t in range(s + 1, 3)):
                    continue
                around = [colour(point[0] + dx, point[1] + dy) for dx in (-1, 0, 1)
                          for dy in (-1, 0, 1)]
                self.assertTrue(any(hues[s](p) for p in around),
                                f'series {s} at step {i + 1}: {around}')
                checked[s] += 1
        self.assertTrue(all(checked), f'points checked per series: {checked}')

    def test_a_run_of_the_window_refreshes_the_open_figures(self):
        self.set_window(WORKED_EXAMPLE)
        self.compute('PhaseView')
        self.assertIn('4 точек', self.figure_text('PhaseView')[0])
        self.set_window(WORKED_EXAMPLE[:-1] + ['7'])
        self.driver.execute_script("document.getElementById('PhaseViewCaption').textContent = ''")
        self.element('Button1').click()
        self.wait_until(lambda: '7 точек' in self.figure_text('PhaseView')[0],
                        'the phase plane is drawn anew')

    def test_the_audit_is_clean_with_each_figure_open(self):
        self.set_window(CHOSEN[1])
        for view in VIEWS:
            self.compute(view)
            self.driver.execute_script(self.axe_source)
            self.assertEqual(self.driver.execute_async_script('''
              const done = arguments[arguments.length - 1];
              axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa',
                                            'wcag22aa', 'best-practice'] })
                .then((r) => done(r.violations.map((v) =>
                        v.id + ': ' + v.nodes.map((n) => n.target).join(' '))),
                      (e) => done(['axe failed: ' + e]));'''), [], view)

    def test_the_keyboard_reaches_and_opens_every_figure(self):
        self.set_window(WORKED_EXAMPLE)
        self.driver.execute_script("document.getElementById('Share').focus()")
        walk = []
        for _ in range(4):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            walk.append(self.driver.execute_script('return document.activeElement.id'))
        self.assertEqual(walk[1:], ['PhaseViewSummary', 'CobwebViewSummary', 'OrbitViewSummary'])
        ActionChains(self.driver).send_keys(Keys.ENTER).perform()
        self.wait_until(lambda: self.shown('OrbitView'), 'the orbit diagram is drawn')
        walk = []
        for _ in range(9):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            walk.append(self.driver.execute_script('return document.activeElement.id'))
        self.assertEqual(walk, ['OrbitModel', 'OrbitParameter', 'OrbitFrom', 'OrbitTo', 'OrbitM',
                                'OrbitT', 'OrbitK', 'OrbitBuild', 'OrbitZoomIn'])

    def test_the_orbit_diagram_zooms_by_rectangle_and_keys(self):
        self.set_window(CHOSEN[1])
        self.compute('OrbitView')
        canvas = self.element('OrbitViewCanvas')
        self.driver.execute_script('arguments[0].scrollIntoView()', canvas)
        # From a quarter to a half of the plot's width: a ~ 2.875 to 3.25.
        box = self.driver.execute_script('return {...arguments[0].dataset}', canvas)
        left, width = float(box['left']), float(box['width'])
        top, height = float(box['top']), float(box['height'])
        rect = canvas.rect
        start = (left + width / 4 - rect['width'] / 2, top + height / 4 - rect['height'] / 2)
        end = (left + width / 2 - rect['width'] / 2, top + 3 * height / 4 - rect['height'] / 2)
        self.driver.execute_script("OrbitViewCaption.textContent = ''")
        ActionChains(self.driver).move_to_element_with_offset(canvas, *start).click_and_hold() \
            .move_to_element_with_offset(canvas, *end).release().perform()
        self.wait_until(lambda: self.orbit_range()[2] != '', 'the zoomed diagram is drawn')
        low, high, _ = self.orbit_range()
        self.assertAlmostEqual(float(low), 2.875, delta=0.01)
        self.assertAlmostEqual(float(high), 3.25, delta=0.01)
        # The CSV holds the parameters of the range zoomed to.
        rows = list(csv.reader(io.StringIO(self.saved_csv('OrbitView'), newline='')))
        self.assertEqual(float(rows[1][0]), float(low))
        # + halves the range about its middle; Home goes back to the range typed.
        self.driver.execute_script("OrbitBuild.focus()")
        self.redrawn(lambda: ActionChains(self.driver).send_keys('+').perform())
        zoomed_low, zoomed_high, _ = self.orbit_range()
        self.assertAlmostEqual(float(zoomed_high) - float(zoomed_low),
                               (float(high) - float(low)) / 2, delta=1e-9)
        self.redrawn(lambda: ActionChains(self.driver).send_keys(Keys.HOME).perform())
        self.assertEqual(self.orbit_range()[:2], ['2.5', '4'], 'the whole range again')
        # The buttons do the same.
        self.redrawn(lambda: self.driver.execute_script("OrbitRight.click()"))
        self.assertAlmostEqual(float(self.orbit_range()[0]), 2.875, delta=1e-9)
        self.redrawn(lambda: self.driver.execute_script("OrbitWhole.click()"))
        self.assertEqual(self.orbit_range()[:2], ['2.5', '4'], 'the whole range again')

    def test_a_long_diagram_shows_progress_and_a_new_request_ends_it(self):
        # Over b at a = 4, chaotic throughout: no orbit ends early in a cycle.
        self.set_window(['4', '1', '0', '0.9', '0.3', '0.4', '0.1', '0.2', '10'])
        self.compute('OrbitView')
        self.set_select('OrbitParameter', '1')
        self.driver.execute_script(SET_FIELDS, {'OrbitFrom': '1', 'OrbitTo': '2', 'OrbitM': '4000',
                                                'OrbitT': '200000', 'OrbitK': '10'})
        self.driver.execute_script("OrbitViewCaption.textContent = ''; OrbitBuild.click()")
        self.wait_until(lambda: self.attribute('OrbitViewProgress', 'hidden') is None,
                        'its progress is shown after a second', 30)
        self.assertEqual(self.figure_text('OrbitView')[0], '', 'still computing')
        # The default diagram asked for meanwhile: the long one ends, the new one is drawn.
        self.driver.execute_script(SET_FIELDS, {'OrbitM': '600', 'OrbitT': '500', 'OrbitK': '200'})
        self.driver.execute_script("OrbitBuild.click()")
        self.wait_until(lambda: '600 значений параметра' in self.figure_text('OrbitView')[0],
                        'the new diagram is drawn', 20)
        self.assertIsNotNone(self.attribute('OrbitViewProgress', 'hidden'), 'no progress left')
        rows = list(csv.reader(io.StringIO(self.saved_csv('OrbitView'), newline='')))
        self.assertEqual(len(rows), 1 + 600 * 200, 'the CSV is the new diagram\'s')

    def test_refused_input_is_said_beside_its_field_and_draws_nothing(self):
        self.set_window(CHOSEN[1])
        self.compute('OrbitView')
        before = self.driver.execute_script('return OrbitViewCanvas.toDataURL()')
        for id, text, message in [('OrbitM', '0', 'от 1 до 4000'), ('OrbitM', '5000', 'от 1 до 4000'),
                                  ('OrbitFrom', 'два', 'начало диапазона'),
                                  ('OrbitK', '2,5', 'от 1 до 1000')]:
            self.driver.execute_script(SET_FIELDS, {'OrbitFrom': '2.5', 'OrbitM': '600',
                                                    'OrbitK': '200', id: text})
            self.driver.execute_script("OrbitBuild.click()")
            self.wait_until(lambda: self.driver.execute_script(
                'return document.getElementById(arguments[0] + "Message").textContent', id) != '',
                'the message beside ' + id)
            self.assertIn(message, self.driver.execute_script(
                'return document.getElementById(arguments[0] + "Message").textContent', id))
            self.assertEqual(self.attribute(id, 'aria-invalid'), 'true')
            self.assertEqual(self.driver.execute_script('return OrbitViewCanvas.toDataURL()'),
                             before, id)
            self.assertEqual(self.element(id).get_property('value'), text, 'nothing typed is lost')


class EngineExplore(ExploreChecks):
    def press(self, key):
        self.browser.key(key)

    def click_id(self, id):
        self.browser.click(id)

    def test_each_figures_csv_is_the_references(self):
        self.check_cases(CHOSEN[:4])

    def test_orbit_diagrams_are_the_references(self):
        self.check_orbits([CHOSEN[1]])


class FirefoxExploreTest(EngineExplore, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.FirefoxDriver
    # Enter and Space over BiDi give keydown and keyup but no activation of a summary or a
    # button, on any page: there the keyboard's walk, the selects' and the zoom's keys.
    activated_by_keys = False

    def press(self, key):
        self.browser.key(' ' if key == 'Space' else key)
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None


class WebKitExploreTest(EngineExplore, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.WebKitDriver
    language = 'C'
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None
