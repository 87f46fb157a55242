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
import xml.etree.ElementTree as ElementTree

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


@unittest.skipUnless(shutil.which('soffice') and shutil.which('ssconvert')
                     and shutil.which('localedef'), 'no spreadsheet to read the files')
class SpreadsheetTest(unittest.TestCase):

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

    def assertSheet(self, cells, fields, outcome, link, what, tool):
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
            for locale in LOCALES:
                for tool in ('soffice', 'ssconvert'):
                    with self.subTest(case=number, locale=locale, tool=tool):
                        cells = self.read_in(tool, workbook, locale)
                        self.assertSheet(cells, fields, outcome, link,
                                         f'case {number + 1}, {tool} under {locale}', tool)
            # A run a second later has files of its own.
            time.sleep(1.1)
        self.assertEqual(len(names), len(CASES), 'each run names its files apart')
