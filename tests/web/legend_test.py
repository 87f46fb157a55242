"""The plot's legend below the window, in Chromium, Firefox and WebKit: each curve's swatch,
model and colour in words, always shown, outside the window's box from 803 pixels on and
below the plot in one column, its swatches in the plot's own colours with a dark outline."""

import re
import unittest

import engines_test
from layout_test import LayoutCase
from page_harness import WORKED_EXAMPLE, field_row, reference_outcomes
from values_test import COLORS, HEADINGS, VALUES

# The pens of the curves by their colour's words: the plot's pixels are these.
PENS = {'серая линия': (128, 128, 128), 'красная линия': (255, 0, 0),
        'синяя линия': (0, 0, 255), 'зелёная линия': (0, 128, 0),
        'жёлтая линия': (255, 255, 0)}
ITEMS = [f'{h}, {v} — {c}' for h, v, c in zip(HEADINGS, VALUES, COLORS)]
WORKED_50 = field_row(WORKED_EXAMPLE, N='50')

READ_LEGEND = '''
const box = (e) => { const r = e.getBoundingClientRect();
  return { left: r.left + scrollX, top: r.top + scrollY, right: r.right + scrollX,
           bottom: r.bottom + scrollY, width: r.width, height: r.height }; };
const legend = document.getElementById('Legend');
return {
  title: document.getElementById('LegendTitle').textContent,
  items: [...legend.querySelectorAll('li')].map((li) => li.textContent),
  swatches: [...legend.querySelectorAll('li .legend-swatch')].map((s) => {
    const style = getComputedStyle(s);
    return { fill: style.borderTopColor, outline: style.outlineColor,
             outlineStyle: style.outlineStyle, outlineWidth: parseFloat(style.outlineWidth),
             hidden: s.getAttribute('aria-hidden'), box: box(s) };
  }),
  background: getComputedStyle(document.body).backgroundColor,
  legend: box(legend),
  shown: legend.checkVisibility(),
  form: box(document.getElementById('Form1')),
  plot: box(document.getElementById('Image1')),
  controls: [...document.querySelectorAll('#Form1 .group > *')].filter((e) =>
    e.getClientRects().length > 0).map((e) => ({ id: e.id, ...box(e) })),
  viewport: document.documentElement.clientWidth,
  valuesOpen: document.getElementById('Values').open,
};
'''


def rgb(text):
    """(r, g, b) of a computed colour "rgb(r, g, b)"."""
    return tuple(int(n) for n in re.findall(r'\d+', text)[:3])


def luminance(colour):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """WCAG's contrast ratio of two colours."""
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


class LegendChecks:
    """What every engine checks of the legend, over execute_script (self.driver)."""

    def legend(self):
        return self.driver.execute_script(READ_LEGEND)

    def assertLegend(self, what):
        legend = self.legend()
        self.assertTrue(legend['shown'], what + ': shown')
        self.assertEqual(legend['title'], 'Кривые графика', what)
        self.assertEqual(legend['items'], ITEMS, what + ': every curve in drawing order')
        background = rgb(legend['background'])
        for words, swatch in zip(COLORS, legend['swatches']):
            self.assertEqual(rgb(swatch['fill']), PENS[words], f'{what}: {words} in its pen')
            self.assertEqual(swatch['hidden'], 'true', 'the words say the colour')
            self.assertGreater(swatch['box']['width'], 15, what)
            self.assertGreater(swatch['box']['height'], 5, what)
            self.assertEqual(swatch['outlineStyle'], 'solid', f'{what}: {words} outlined')
            self.assertGreaterEqual(swatch['outlineWidth'], 1, f'{what}: {words}')
            # The outline marks the swatch off the page (WCAG 1.4.11) and off its fill.
            outline = rgb(swatch['outline'])
            self.assertGreaterEqual(contrast(outline, background), 3, f'{what}: {words}')
            self.assertGreaterEqual(contrast(outline, PENS[words]), 3 if words == 'жёлтая линия'
                                    else 1, f'{what}: {words}')
        self.assertLess(contrast(PENS['жёлтая линия'], background), 3,
                        'the yellow alone would not be seen: hence the outline')
        return legend

    def assertOutsideTheWindow(self, legend, what):
        """From 803 pixels: below the window's box, which stays as it is."""
        form = legend['form']
        self.assertEqual([form['left'], form['top'], form['width'], form['height']],
                         [0, 0, 803, 429], what + ': the window as it is')
        self.assertGreaterEqual(legend['legend']['top'], form['bottom'], what + ': below it')
        # No wider than the window: where the page scrolls down, a classic scroll bar leaves
        # 803 - 15 pixels beside it, and the window itself reaches past them.
        self.assertLessEqual(legend['legend']['right'],
                             max(legend['viewport'], form['left'] + form['width']), what)


class LegendTest(LegendChecks, LayoutCase):
    """In Chromium: fresh and after runs, values closed, on a desktop and on phones."""

    def test_each_curve_in_its_pen_and_words(self):
        legend = self.assertLegend('fresh')
        self.assertFalse(legend['valuesOpen'], 'the legend needs no open table')
        self.set_fields(WORKED_50)
        self.press_start()
        self.assertLegend('after a run')
        # Every pen of the legend is one the plot draws with.
        picture = self.picture()
        self.assertEqual(picture, reference_outcomes([WORKED_50])[0]['pixels'])
        drawn = {tuple(picture[i:i + 3]) for i in range(0, len(picture), 3)}
        for words, pen in PENS.items():
            self.assertIn(pen, drawn, words + ' is drawn on the plot')
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('#Legend [tabindex], #Legend a, #Legend button')"
            ".length"), 0, 'nothing in it to Tab to')

    def test_outside_the_window_from_803_pixels(self):
        for width, height, scale, mobile in ((1024, 700, 1, False), (803, 600, 1, False),
                                             (844, 390, 3, True)):
            what = f'{width} x {height}'
            with self.subTest(window=what):
                self.browser.size(width, height, scale, mobile)
                self.open()
                self.assertOutsideTheWindow(self.assertLegend(what), what)

    def test_below_the_plot_in_one_column(self):
        for width, height, scale in ((390, 844, 3), (320, 568, 2)):
            what = f'{width} x {height}'
            with self.subTest(phone=what):
                self.browser.size(width, height, scale, mobile=True)
                self.open()
                legend = self.assertLegend(what)
                box = legend['legend']
                self.assertGreaterEqual(box['top'], legend['plot']['bottom'], what)
                self.assertGreaterEqual(box['left'], 0, what)
                self.assertLessEqual(box['right'], width + 0.5, what + ': no sideways scrolling')
                for control in legend['controls']:
                    apart = (control['bottom'] <= box['top'] or control['top'] >= box['bottom']
                             or control['right'] <= box['left'] or control['left'] >= box['right'])
                    self.assertTrue(apart, f'{what}: the legend over {control["id"]}')
                for swatch in legend['swatches']:
                    self.assertLessEqual(swatch['box']['right'], width, what)


class EngineLegend(LegendChecks):

    def test_the_legend(self):
        legend = self.assertLegend(self.browser.version)
        self.assertOutsideTheWindow(legend, self.browser.version)


class FirefoxLegendTest(EngineLegend, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.FirefoxDriver
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None


class WebKitLegendTest(EngineLegend, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.WebKitDriver
    language = 'C'
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None
