"""The values as a spreadsheet file: the workbook (.xlsx) that «Скачать XLSX» saves from a
Russian page, read by LibreOffice Calc (soffice --convert-to fods) and Gnumeric (ssconvert)
under ru_RU.UTF-8 and en_US.UTF-8: every value a number cell holding the double the table
shows, the results as numbers, the nine fields as typed and the link as text; the CSV of the
same run beside it, its name the same but for the extension."""

import csv
import decimal
import gzip
import io
import os
import pathlib
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import base64
import re
import xml.etree.ElementTree as ElementTree
import zipfile

import engines_test
import page_harness
from page_harness import Browser, PageCase, Server
from share_test import KEYS
from values_test import (HEADINGS, POINT_FAULT, UPDATE_FAULT, VALUES, WORKED_50, n_of,
                         reference_values)

SHOWN_STEPS = 21
LOCALES = ['ru_RU.UTF-8', 'en_US.UTF-8']
CASES = [WORKED_50, UPDATE_FAULT, POINT_FAULT]
TIMEOUT = 180

OFFICE = 'urn:oasis:names:tc:opendocument:xmlns:office:1.0'
TABLE = 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'
TEXT = 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'
GNUMERIC = 'http://www.gnumeric.org/v10.dtd'
GNUMERIC_FLOAT, GNUMERIC_STRING = '40', '60'


def bits(value):
    return struct.pack('<d', value)


def written_as(value, text, tool):
    """Whether the tool's text of a cell is the double: Gnumeric writes the shortest decimal
    that reads back as it; LibreOffice writes a fraction to 15 significant digits (1.3016
    for 1.3015999999999999, in its flat file and its own xlsx alike, rounding the shortest
    decimal half up), so there the double is seen to those 15."""
    if bits(float(text)) == bits(value):
        return True
    fifteen = decimal.Context(prec=15, rounding=decimal.ROUND_HALF_UP).create_decimal(repr(value))
    return tool == 'soffice' and decimal.Decimal(text) == fifteen


def fods_cells(path):
    """The first sheet of a flat ODF spreadsheet as rows of (kind, value): ('float', the
    cell's office:value) or ('string', its text); None for an empty cell."""
    ns = {'table': TABLE, 'office': OFFICE, 'text': TEXT}
    sheet = ElementTree.parse(path).getroot().find('.//table:table', ns)
    rows = []
    for row in sheet.iter(f'{{{TABLE}}}table-row'):
        cells = []
        for cell in row.findall('table:table-cell', ns):
            repeat = int(cell.get(f'{{{TABLE}}}number-columns-repeated', '1'))
            kind = cell.get(f'{{{OFFICE}}}value-type')
            if kind == 'float':
                value = ('float', cell.get(f'{{{OFFICE}}}value'))
            elif kind == 'string':
                value = ('string', '\n'.join(''.join(p.itertext())
                                             for p in cell.findall('text:p', ns)))
            else:
                value = None
            cells += [value] * min(repeat, 16)
        for _ in range(min(int(row.get(f'{{{TABLE}}}number-rows-repeated', '1')), 64)):
            rows.append(cells)
    return rows


def gnumeric_cells(path):
    """The first sheet of a Gnumeric file as fods_cells gives them."""
    root = ElementTree.fromstring(gzip.decompress(pathlib.Path(path).read_bytes()))
    grid = {}
    for cell in root.find(f'.//{{{GNUMERIC}}}Sheet').iter(f'{{{GNUMERIC}}}Cell'):
        kind = cell.get('ValueType')
        value = (('float', cell.text) if kind == GNUMERIC_FLOAT
                 else ('string', cell.text or '') if kind == GNUMERIC_STRING else None)
        grid[int(cell.get('Row')), int(cell.get('Col'))] = value
    height = max(r for r, _ in grid) + 1
    width = max(c for _, c in grid) + 1
    return [[grid.get((r, c)) for c in range(width)] for r in range(height)]


def workbook_cells(data):
    """The sheet of the page's workbook as fods_cells gives it, read by Python's zipfile
    (every entry's CRC-32 checked) and its XML parser: <v> of a number cell, <is><t> of an
    inline string."""
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        if archive.testzip() is not None:
            raise AssertionError('a CRC-32 does not match')
        sheet = ElementTree.fromstring(archive.read('xl/worksheets/sheet1.xml'))
    main = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
    grid = {}
    for cell in sheet.iter(main + 'c'):
        column, row = re.fullmatch(r'([A-Z]+)([0-9]+)', cell.get('r')).groups()
        col = 0
        for letter in column:
            col = col * 26 + ord(letter) - 64
        if cell.get('t') == 'inlineStr':
            value = ('string', ''.join(cell.find(f'{main}is/{main}t').itertext()))
        else:
            value = ('float', cell.find(main + 'v').text)
        grid[int(row) - 1, col - 1] = value
    height = max(r for r, _ in grid) + 1
    width = max(c for _, c in grid) + 1
    return [[grid.get((r, c)) for c in range(width)] for r in range(height)]


class SheetChecks:
    """The sheet of a run against the reference run's values (assertSheet)."""

    def assertSheet(self, cells, fields, outcome, link, what, tool='xlsx'):
        steps = min(n_of(fields), SHOWN_STEPS)
        cell = lambda r, c: cells[r][c] if r < len(cells) and c < len(cells[r]) else None
        self.assertEqual(cell(0, 0), ('string', 'Шаг'), what)
        for c, heading in enumerate(HEADINGS):
            self.assertEqual(cell(0, c + 1), ('string', f'{heading}, {VALUES[c]}'), what)
        for i in range(steps):
            self.assertEqual(cell(1 + i, 0)[0], 'float', what)
            self.assertEqual(float(cell(1 + i, 0)[1]), i + 1, what)
            for c, curve in enumerate(outcome['curves']):
                where = f'{what}: step {i + 1}, curve {c + 1}'
                if curve is None or i >= len(curve['values']):
                    self.assertIsNone(cell(1 + i, c + 1), where)
                    continue
                kind, value = cell(1 + i, c + 1)
                self.assertEqual(kind, 'float', where)
                self.assertTrue(written_as(curve['values'][i], value, tool),
                                f'{where}: {value} against {curve["values"][i]!r}')
        results = 1 + steps
        self.assertEqual(cell(results, 0), ('string', 'Результат'), what)
        for c, caption in enumerate(outcome['captions']):
            got = cell(results, c + 1)
            shown = outcome['curves'][c] is not None and not (
                outcome['fault'] and c == max(k for k, v in enumerate(outcome['curves'])
                                              if v is not None))
            if not shown:
                continue
            self.assertEqual(got[0], 'float', f'{what}: result {c + 1}')
            self.assertEqual(bits(float(got[1])), bits(float(caption.replace(',', '.'))),
                             f'{what}: result {c + 1}')
        for k, (key, text) in enumerate(zip(KEYS, fields)):
            self.assertEqual(cell(results + 1 + k, 0), ('string', key), what)
            self.assertEqual(cell(results + 1 + k, 1), ('string', text), f'{what}: {key}')
        self.assertEqual(cell(results + 10, 0), ('string', 'Ссылка'), what)
        self.assertEqual(cell(results + 10, 1), ('string', link), what)


@unittest.skipUnless(shutil.which('soffice') and shutil.which('ssconvert')
                     and shutil.which('localedef'), 'no spreadsheet to read the files')
class SpreadsheetTest(SheetChecks, unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(tempfile.mkdtemp(prefix='talovir-sheets-'))
        # The two locales, made here (Debian's locales package has their sources): a new
        # machine generates none but C.
        cls.locales = cls.work / 'locales'
        cls.locales.mkdir()
        for name in LOCALES:
            language = name.split('.')[0]
            subprocess.run(['localedef', '-i', language, '-f', 'UTF-8',
                            str(cls.locales / name)], check=True, timeout=TIMEOUT,
                           capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def environment(self, locale, home):
        env = dict(os.environ, HOME=str(home), LOCPATH=str(self.locales), LANG=locale,
                   LC_ALL=locale, LANGUAGE=locale.split('.')[0])
        env.pop('DISPLAY', None)
        return env

    def read_in(self, tool, workbook, locale):
        """The workbook's cells as the tool reads it under the locale."""
        out = self.work / f'{tool}-{locale}-{workbook.stem}'
        out.mkdir()
        home = out / 'home'
        home.mkdir()
        env = self.environment(locale, home)
        if tool == 'soffice':
            subprocess.run(['soffice', '--headless', '--norestore', '--convert-to', 'fods',
                            '--outdir', str(out), str(workbook)], check=True, env=env,
                           capture_output=True, timeout=TIMEOUT)
            return fods_cells(out / f'{workbook.stem}.fods')
        target = out / f'{workbook.stem}.gnumeric'
        subprocess.run(['ssconvert', str(workbook), str(target)], check=True, env=env,
                       capture_output=True, timeout=TIMEOUT)
        return gnumeric_cells(target)

    def download(self, page, button, suffix, downloads):
        before = set(downloads.glob('*' + suffix))
        page.element(button).click()
        page.wait_until(lambda: set(downloads.glob('*' + suffix)) - before, 'the file saved', 30)
        (path,) = set(downloads.glob('*' + suffix)) - before
        page.wait_until(lambda: path.stat().st_size > 0, 'the file written', 30)
        return path

    def test_the_workbook_reads_as_numbers_in_every_locale(self):
        downloads = self.work / 'downloads'
        downloads.mkdir()
        server, browser = Server(page_harness.ARGS.serve), Browser('ru')
        self.addCleanup(server.stop)
        self.addCleanup(browser.quit)
        page = PageCase()
        page.driver, page.browser, page.server = browser.driver, browser, server
        page.open()
        browser.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                       {'behavior': 'allow', 'downloadPath': str(downloads)})
        page.driver.execute_script("document.getElementById('Values').open = true")
        names = set()
        for number, fields in enumerate(CASES):
            fields = [t.replace('.', ',') for t in fields]
            outcome = reference_values([fields], 'ru')[0]
            page.run_fields(fields, outcome['fault'] != '')
            if outcome['fault']:
                page.answer_dialog('\ue007')
            workbook = self.download(page, 'ValuesWorkbook', '.xlsx', downloads)
            table = self.download(page, 'ValuesDownload', '.csv', downloads)
            self.assertEqual(workbook.stem, table.stem, 'one name for the run\'s two files')
            names.add(workbook.stem)
            rows = list(csv.reader(io.StringIO(table.read_bytes().decode('utf-8'), newline='')))
            link = rows[-1][1]
            self.assertTrue(link.startswith(server.url + '#a='), link)
            self.assertSheet(workbook_cells(workbook.read_bytes()), fields, outcome, link,
                             f'case {number + 1}, the file itself')
            for locale in LOCALES:
                for tool in ('soffice', 'ssconvert'):
                    with self.subTest(case=number, locale=locale, tool=tool):
                        cells = self.read_in(tool, workbook, locale)
                        self.assertSheet(cells, fields, outcome, link,
                                         f'case {number + 1}, {tool} under {locale}', tool)
            # A run a second later has files of its own.
            time.sleep(1.1)
        self.assertEqual(len(names), len(CASES), 'each run names its files apart')


SAVE_THE_FILE = '''
window.savedFile = null;
const make = URL.createObjectURL;
URL.createObjectURL = (blob) => {
  blob.arrayBuffer().then((buffer) => {
    const bytes = new Uint8Array(buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    window.savedFile = btoa(text);
  });
  return make(blob);
};'''


class EngineWorkbook(SheetChecks):
    """The workbook as Firefox and WebKit write it: read back from its blob."""

    def test_the_workbook_of_this_engine(self):
        self.driver.execute_script("document.getElementById('Values').open = true")
        self.driver.execute_script(SAVE_THE_FILE)
        for number, fields in enumerate([WORKED_50, UPDATE_FAULT]):
            fields = self.local([fields])[0]
            outcome = reference_values([fields], self.separators)[0]
            self.run_fields(fields)
            if outcome['fault']:
                self.wait_until(self.dialog_open, 'the error dialog opened')
                self.browser.key('Enter')
                self.wait_until(lambda: not self.dialog_open(), 'the dialog closed')
            self.browser.click('Share')
            self.wait_until(lambda: self.driver.execute_script(
                "return document.getElementById('ShareStatus').textContent"), 'Share answered')
            link = self.driver.execute_script("return document.getElementById('ShareLink').value")
            self.driver.execute_script('window.savedFile = null')
            self.browser.click('ValuesWorkbook')
            self.wait_until(lambda: self.driver.execute_script('return window.savedFile'),
                            'the workbook is made')
            data = base64.b64decode(self.driver.execute_script('return window.savedFile'))
            self.assertSheet(workbook_cells(data), fields, outcome, link,
                             f'{self.browser.version}, case {number + 1}')


class FirefoxWorkbookTest(EngineWorkbook, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.FirefoxDriver
    language = separators = 'de'
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None


class WebKitWorkbookTest(EngineWorkbook, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.WebKitDriver
    language = 'C'
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None
