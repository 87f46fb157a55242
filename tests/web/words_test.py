"""The page's own words, in Chromium, Firefox and WebKit: its notices in Russian as the
window is, the focus on the ended notice after the end, what a screen reader hears of the
fields and of results no run wrote yet, and the values table's formulas and note held
against what the run computes."""

import re
import unittest

from selenium.webdriver.common.keys import Keys

import engines_test
import page_harness
from page_harness import FIELDS, RESULTS, WORKED_EXAMPLE, PageCase, reference_outcomes
from values_test import HEADINGS, POINT_FAULT, reference_values

# What each field holds, after its own name, in the words of the README's field table.
FIELD_NAMES = [
    'a, коэффициент роста',
    'b, коэффициент скученности',
    'c, отлов за шаг',
    'd, выживаемость хищников',
    'f, поедание жертв одним хищником',
    'g, прирост хищников на одну жертву',
    'X1, начальная численность популяции (в последней модели — жертв)',
    'Y1, начальная численность хищников',
    'N, число шагов, целое',
]
CAPTIONS = ['Xn=', 'Xn=', 'Xn=', 'Xn=', 'Yn=']
NO_RESULT = 'нет результата'
START_AGAIN = 'Начать заново с теми же значениями'
BAD_LINK = 'Значения из этой ссылки не удалось прочитать: поля пусты.'
# Each curve's update in the window's letters, its products read from left to right.
UPDATES = ['X ← a·X', 'X ← (a − b·X)·X', 'X ← (a − b·X)·X − c', 'X ← (a − b·X)·X − c − f·X·Y',
           'Y ← g·(новый X)·Y + d·Y']
WINDOW_LETTERS = set('abcdfgXY')


def result_names(captions):
    """What a screen reader hears of each result: a label no run wrote shows its own name."""
    return [f'{h}, {c} {NO_RESULT if text == id else text}'
            for h, c, text, id in zip(HEADINGS, CAPTIONS, captions, RESULTS)]


class WordsChecks:
    """What every engine checks, over execute_script (self.driver)."""

    def texts(self, *ids):
        return self.driver.execute_script(
            'return arguments[0].map((id) => document.getElementById(id).textContent)', list(ids))

    def labels(self, ids):
        return self.driver.execute_script(
            "return arguments[0].map((id) => document.getElementById(id).getAttribute('aria-label'))",
            ids)

    def assertNamesBeforeARun(self):
        self.assertEqual(self.labels(FIELDS), FIELD_NAMES)
        self.assertEqual(self.texts(*RESULTS), RESULTS, 'the labels show what the window shows')
        self.assertEqual(self.labels(RESULTS), result_names(RESULTS))

    def assertEndedWithTheFocusOnItsNotice(self, what):
        self.wait_until(self.ended, 'the page says that the program has ended', 10)
        self.assertEqual(self.texts('Ended', 'StartAgain'),
                         [page_harness.ENDED_TEXT, START_AGAIN], what)
        self.assertEqual(self.driver.execute_script('return document.activeElement.id'), 'Ended',
                         what + ': the focus on the notice')
        self.assertEqual(self.driver.execute_script(
            "return document.getElementById('Ended').tabIndex"), -1, 'no Tab stop of its own')


class WordsTest(WordsChecks, PageCase):
    """In Chromium."""

    def test_the_notices_are_russian_and_the_end_takes_the_focus(self):
        self.assertEqual(self.driver.execute_script(
            "return document.getElementById('Starting').textContent"),
            'Таловир запускается. Если эта надпись не исчезает, этот браузер не может его '
            'запустить.')
        answers = [('Cancel', lambda: self.element('ErrorCancel').click()),
                   ('Escape', lambda: self.keys(Keys.ESCAPE)),
                   ('the close button', lambda: self.element('ErrorClose').click())]
        for what, answer in answers:
            with self.subTest(answer=what):
                self.open()
                self.set_fields(['abc'] + WORKED_EXAMPLE[1:])
                self.press_start()
                self.wait_until(self.dialog_open, 'the error dialog opened')
                # The report is the system's, in its own English.
                self.assertEqual(self.element('ErrorText').get_property('textContent'),
                                 '"abc" is an invalid float.' + page_harness.DIALOG_TAIL)
                self.assertEqual(self.texts('ErrorOk', 'ErrorCancel'), ['OK', 'Cancel'])
                answer()
                self.assertEndedWithTheFocusOnItsNotice(what)
                self.assertEqual(self.element('Ended').aria_role, 'status')
                self.keys(Keys.TAB)
                self.assertEqual(self.active_id(), 'StartAgain', what + ': then its link')
        self.driver.get('about:blank')
        self.driver.get(self.server.url + '#a=%ZZ')
        self.wait_until(lambda: self.element('LinkNotice').is_displayed(), 'the link notice')
        self.assertEqual(self.element('LinkNotice').text, BAD_LINK)

    def test_fields_and_results_are_named_for_screen_readers(self):
        self.assertNamesBeforeARun()
        self.assertEqual([self.element(id).accessible_name for id in FIELDS], FIELD_NAMES)
        self.assertEqual([self.element(id).accessible_name for id in RESULTS],
                         result_names(RESULTS))
        # Curve 2 faults at a point: curve 1's result is written, the others are not.
        outcome = reference_outcomes([POINT_FAULT])[0]
        self.assertEqual(outcome['captions'][1:], RESULTS[1:], 'no result after the fault')
        self.run_fields(POINT_FAULT, expect_fault=True)
        self.answer_dialog(Keys.ENTER)
        self.assertEqual(self.captions(), outcome['captions'])
        self.assertEqual([self.element(id).accessible_name for id in RESULTS],
                         result_names(outcome['captions']))
        self.assertNotIn(NO_RESULT, self.element('Label7').accessible_name)

    def test_the_table_says_what_its_rows_are(self):
        heads = self.driver.execute_script(
            "return [...document.querySelectorAll('#ValuesTable thead th[data-update]')]"
            ".map((th) => [th.dataset.update, th.textContent])")
        self.assertEqual([update for update, _ in heads], UPDATES)
        for update, text in heads:
            self.assertIn(update, text)
            self.assertLessEqual(set(re.findall(r'[A-Za-z]', update)), WINDOW_LETTERS, update)
        note = self.element('ValuesNote').get_property('textContent')
        for words in ('Строка i — значение, которое график показывает на шаге i',
                      'строка 1 — это X1 (у хищников Y1)', 'после i − 1 пересчётов',
                      '«Результат» — значение после N пересчётов'):
            self.assertIn(words, note)
        self.assertEqual(self.attribute('ValuesTable', 'aria-describedby'), 'ValuesNote')
        # What the note says, at a = 2 (exact doubles): row 1 is X1 and Y1, row i is X1
        # doubled i - 1 times, the result X1 doubled N times.
        fields = WORKED_EXAMPLE[:6] + ['1.25', '0.75', '4']
        outcome = reference_values([fields], 'en')[0]
        self.set_fields(fields)
        self.press_start()
        self.driver.execute_script("document.getElementById('Values').open = true")
        rows = self.driver.execute_script(
            "return [...document.querySelectorAll('#ValuesBody tr')]"
            ".map((tr) => [...tr.children].map((c) => c.textContent))")
        self.assertEqual(rows[0], ['1', '1.25', '1.25', '1.25', '1.25', '0.75'])
        self.assertEqual([row[0] for row in rows], ['1', '2', '3', '4', 'Результат'])
        self.assertEqual([float(row[1]) for row in rows[:4]], [1.25 * 2 ** i for i in range(4)])
        self.assertEqual(rows[4][1], '20', 'the result: after N = 4 updates')
        self.assertEqual(outcome['curves'][0]['values'], [1.25, 2.5, 5.0, 10.0])
        self.assertEqual(self.captions()[0], '20')


class EngineWords(WordsChecks):

    def test_names_notices_and_the_focus_after_the_end(self):
        self.assertNamesBeforeARun()
        self.run_fields(['abc'] + WORKED_EXAMPLE[1:])
        self.wait_until(self.dialog_open, 'the error dialog opened')
        self.browser.click('ErrorCancel')
        self.assertEndedWithTheFocusOnItsNotice(self.browser.version)
        self.browser.open('about:blank')
        self.browser.open(self.server.url + '#a=%ZZ')
        self.wait_until(lambda: self.attribute('LinkNotice', 'hidden') is None, 'the link notice')
        self.assertEqual(self.texts('LinkNotice'), [BAD_LINK])


class FirefoxWordsTest(EngineWords, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.FirefoxDriver
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None


class WebKitWordsTest(EngineWords, engines_test.EngineCases, unittest.TestCase):
    Driver = engines_test.WebKitDriver
    language = 'C'
    test_chosen_and_random_runs_match_the_reference = None
    test_the_dialog_after_clicks_on_it_and_its_close_button = None
    test_a_long_run = None
