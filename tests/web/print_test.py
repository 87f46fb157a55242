"""The page on paper, in Chromium (Page.printToPDF on A4, without background graphics, as a
user prints by default): one page upright with the window in its desktop layout, the case's
texts and link, the values table whole and none of the page's buttons; from a wide window,
from a phone's narrow layout, and with the values section closed."""

import base64
import pathlib
import shutil
import subprocess
import tempfile
import unittest

import page_harness
from page_harness import WORKED_EXAMPLE, Browser, PageCase, Server
from share_test import KEYS
from values_test import COLORS, HEADINGS, VALUES

WORKED_21 = WORKED_EXAMPLE[:8] + ['21']  # every row the table shows
A4 = {'paperWidth': 8.27, 'paperHeight': 11.69, 'printBackground': False,
      'preferCSSPageSize': True}
PAGE_BUTTONS = ['Поделиться', 'Копировать', 'Скачать CSV', 'Скачать XLSX']


@unittest.skipUnless(shutil.which('pdftotext') and shutil.which('pdfinfo'),
                     'poppler-utils prints no text')
class PrintTest(unittest.TestCase):

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix='talovir-print-'))
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.server = Server(page_harness.ARGS.serve)
        self.addCleanup(self.server.stop)

    def page(self, **size):
        browser = Browser('ru', **size)
        self.addCleanup(browser.quit)
        page = PageCase()
        page.driver, page.browser, page.server = browser.driver, browser, self.server
        page.open()
        return page

    def printed(self, page, name):
        """The page printed: its page count, its size, and its text as laid out (rows) and
        in reading order (pdftotext -layout, and without)."""
        pdf = self.folder / f'{name}.pdf'
        pdf.write_bytes(base64.b64decode(
            page.driver.execute_cdp_cmd('Page.printToPDF', A4)['data']))
        info = subprocess.run(['pdfinfo', str(pdf)], check=True, capture_output=True,
                              text=True, timeout=60).stdout
        pages = int(next(line for line in info.splitlines() if line.startswith('Pages:'))
                    .split()[1])
        size = next(line for line in info.splitlines() if line.startswith('Page size:'))
        text = [subprocess.run(['pdftotext', *layout, str(pdf), '-'], check=True,
                               capture_output=True, text=True, timeout=60).stdout
                for layout in (['-layout'], [])]
        return pages, size, *text

    def assertPrinted(self, page, name, open_section):
        page.driver.execute_script(
            f"document.getElementById('Values').open = {str(open_section).lower()}")
        page.set_fields([t.replace('.', ',') for t in WORKED_21])
        page.press_start()
        link = page.driver.execute_script(
            "document.getElementById('Share').click();"
            "return new Promise((done) => setTimeout(() => "
            "done(document.getElementById('ShareLink').value), 200))")
        results = page.captions()
        pages, size, text, read = self.printed(page, name)
        words = ' '.join(read.split())
        self.assertEqual(pages, 1, f'{name}: one page\n{text}')
        self.assertIn('(A4)', size, f'{name}: A4')
        width, height = (float(x) for x in size.split()[2:5:2])
        self.assertLess(width, height, f'{name}: upright')
        self.assertIn('Шаг', words, name)
        # A header's lines come in any order from the cells beside it: its words, each.
        tokens = read.split()
        for c, heading in enumerate(HEADINGS):
            for word in f'{heading}, {VALUES[c]}'.split():
                self.assertIn(word, tokens, f'{name}: column {c + 1}')
            self.assertIn(COLORS[c], words, f'{name}: column {c + 1}')
        last = [line.split() for line in text.splitlines() if line.split()[:1] == ['21']]
        self.assertTrue(last, f'{name}: the row of step 21\n{text}')
        self.assertEqual(len(last[-1]), 6, f'{name}: step 21 in every column')
        result_row = next(line for line in text.splitlines()
                          if line.strip().startswith('Результат'))
        for result in results:
            self.assertIn(result, result_row, f'{name}: the results row')
        self.assertIn('Поля: ' + '; '.join(
            f'{k} = {t}' for k, t in zip(KEYS, [t.replace('.', ',') for t in WORKED_21])),
            words, f'{name}: the texts')
        self.assertIn(link, ''.join(read.split()), f'{name}: the link')
        self.assertIn('talovir 1.0.0', words, name)
        for button in PAGE_BUTTONS:
            self.assertNotIn(button, words, f'{name}: no page button')
        self.assertEqual(page.driver.execute_script(
            "return document.getElementById('Values').open"), open_section,
            f'{name}: the section as it was')

    def test_a_wide_window(self):
        self.assertPrinted(self.page(), 'wide', True)

    def test_the_values_closed(self):
        self.assertPrinted(self.page(), 'closed', False)

    def test_a_phone(self):
        page = self.page(width=390, height=844, scale=3, mobile=True)
        self.assertEqual(page.driver.execute_script(
            "return getComputedStyle(document.getElementById('Form1')).display"), 'flex',
            'the phone shows one column')
        self.assertPrinted(page, 'phone', False)

    def test_the_window_keeps_its_desktop_layout_on_paper(self):
        page = self.page(width=390, height=844, scale=3, mobile=True)
        page.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'media': 'print'})
        self.addCleanup(page.driver.execute_cdp_cmd, 'Emulation.setEmulatedMedia', {'media': ''})
        form = page.driver.execute_script(
            "const f = document.getElementById('Form1'); const s = getComputedStyle(f);"
            "return [s.display, Math.round(parseFloat(s.width)) + 'px',"
            " Math.round(parseFloat(s.height)) + 'px',"
            " [...document.querySelectorAll('#ShareBar, .values-tools')]"
            "   .map((e) => getComputedStyle(e).display),"
            " [...new Set([...document.querySelectorAll('.swatch')]"
            "   .map((e) => getComputedStyle(e).printColorAdjust))]]")
        # The swatches keep their colours where the printer leaves out backgrounds.
        self.assertEqual(form, ['block', '803px', '429px', ['none', 'none'], ['exact']])
