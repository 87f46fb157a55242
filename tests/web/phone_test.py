"""The narrow layout on phones, in Chromium with mobile emulation: each caption with its field
or result on a row of its own, fields twelve characters wide with 16-px text, and no text
over another after runs with the longest results."""

from layout_test import LayoutCase
from page_harness import FIELDS, field_row, reference_outcomes

NARROW_PHONES = [(390, 844, 3), (320, 568, 2)]

# a = d = 1 and b = c = f = g = 0 keep X1 and Y1 in every model: results as long as result
# texts get (exponent forms up to |X| < 2^63 / 100, where the rounding still holds them),
# negative.
LONG_RESULTS = [
    field_row(A='1', B='0', C='0', D='1', F='0', G='0', X='-9.22337203685477e16',
              Y='-1.23456789012345e15', N='2'),
    field_row(A='1', B='0', C='0', D='1', F='0', G='0', X='-123456789012.345', Y='-98765432109.8765',
              N='3'),
    field_row(A='1', B='0', C='0', D='1', F='0', G='0', X='-0.005', Y='-5.55555555555555e16',
              N='2'),
]
TWELVE = ['-8.88888e+88', '300000000000', '0.0000000001', '$7FFFFFFFFFF', '-1.5E-300000']

# The boxes of every text of the window and of Share: a label's text as laid out (each line
# of it), a field's or button's box; and how each field shows its text.
TEXT_BOXES = '''
const boxes = [];
const visible = (e) => e.getClientRects().length > 0;
for (const e of document.querySelectorAll('#Form1 .group > *, #ShareBar > *')) {
  if (!visible(e)) continue;
  if (e.matches('.label, #ShareStatus')) {
    const range = document.createRange();
    range.selectNodeContents(e);
    for (const r of range.getClientRects()) {
      if (r.width > 0) boxes.push({ id: e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom });
    }
  } else if (!e.matches('canvas, .panel')) {
    const r = e.getBoundingClientRect();
    boxes.push({ id: e.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom });
  }
}
return boxes;
'''

FIELD_TEXT = '''
const context = document.createElement('canvas').getContext('2d');
return [...document.querySelectorAll('#Form1 input')].map((f) => {
  const style = getComputedStyle(f);
  context.font = style.font;
  return { id: f.id, size: parseFloat(style.fontSize), scroll: f.scrollWidth, client: f.clientWidth,
           text: context.measureText(f.value).width,
           room: f.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) };
});
'''


class PhoneRowsTest(LayoutCase):

    def text_boxes(self):
        return self.driver.execute_script(TEXT_BOXES)

    def assertNoTextOverlaps(self, what):
        boxes = self.text_boxes()
        self.assertGreater(len(boxes), 25, what)
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                if a['id'] == b['id']:
                    continue
                across = min(a['right'], b['right']) - max(a['left'], b['left'])
                down = min(a['bottom'], b['bottom']) - max(a['top'], b['top'])
                self.assertFalse(across > 0.5 and down > 0.5,
                                 f'{what}: {a["id"]} over {b["id"]}: {a} {b}')

    def test_long_results_fields_and_text_on_phones(self):
        expected = reference_outcomes(LONG_RESULTS)
        longest = max(len(c) for outcome in expected for c in outcome['captions'])
        self.assertGreaterEqual(longest, 20, 'the runs give long result texts')
        self.assertTrue(any(c.startswith('-') and 'E' in c
                            for outcome in expected for c in outcome['captions']))
        for width, height, scale in NARROW_PHONES:
            what = f'{width} x {height}'
            with self.subTest(phone=what):
                self.browser.size(width, height, scale, mobile=True)
                self.open()
                for run, outcome in zip(LONG_RESULTS, expected):
                    self.assertEqual(outcome['fault'], '', run)
                    self.run_fields(run, expect_fault=False)
                    self.assertEqual(self.captions(), outcome['captions'], what)
                    self.assertNoTextOverlaps(f'{what}, {" ".join(run)}')
                    m = self.measure()
                    self.assertFits(m, width, what)
                    for box in self.text_boxes():
                        self.assertLessEqual(box['right'], width + 0.5, f'{what}: {box["id"]}')
                self.element('Share').click()
                self.wait_until(lambda: self.element('ShareStatus').get_property('textContent'),
                                'Share said what it did', 10)
                self.assertNoTextOverlaps(what + ', the link shown')
                for text in TWELVE:
                    self.set_fields([text] * len(FIELDS))
                    for field in self.driver.execute_script(FIELD_TEXT):
                        self.assertGreaterEqual(field['size'], 16, f'{what}: {field["id"]}')
                        self.assertLessEqual(field['text'], field['room'],
                                             f'{what}: {text} whole in {field["id"]}')
                        self.assertLessEqual(field['scroll'], field['client'],
                                             f'{what}: {text} whole in {field["id"]}')
                self.assertEqual(self.driver.execute_script(
                    "return getComputedStyle(document.getElementById('ShareLink')).fontSize"),
                    '16px', 'no zoom on the link field either')

    def test_the_window_from_803_pixels_keeps_its_fields(self):
        for width, height, scale in ((803, 600, 1), (844, 390, 3)):
            with self.subTest(width=width):
                self.browser.size(width, height, scale, mobile=scale > 1)
                self.open()
                fields = self.driver.execute_script(FIELD_TEXT)
                self.assertEqual({(f['size'], f['client'] + 2) for f in fields}, {(12, 41)})
                self.assertEqual(self.driver.execute_script(
                    "const r = document.getElementById('Label17').getBoundingClientRect();"
                    "return [r.left, r.top];"), [40, 272])
                self.assertEqual([f['id'] for f in fields], FIELDS)
