"""A case link's numbers in every browser language: Share writes them with "." and the key
"sep", the page that opens the link writes them with its own separator and runs to the same
bits as the page that shared it; texts that are no numbers travel as typed, and links
without "sep" open as typed. In Chromium (ru, en, de), Firefox (de) and WebKit."""

import unittest
import urllib.parse

from selenium.webdriver.common.keys import Keys

import engines_test
import page_harness
from page_harness import (FIELDS, SEPARATORS, WORKED_EXAMPLE, Browser, Server,
                          reference_outcomes)
from share_test import KEYS, EngineShareCases, LinkCase, form_encoded

# The worked example with fractions in every real field and an exponent.
FRACTIONS = ['2.5', '0.5', '0.1', '0.8', '0.2', '0.3', '1.5e-1', ' 1.25 ', '9']


def local(texts, language):
    """The texts as a page in that language has them typed."""
    return [t.replace('.', SEPARATORS[language][0]) for t in texts]


def fragment_of(link):
    return urllib.parse.parse_qsl(urllib.parse.urlsplit(link).fragment, keep_blank_values=True)


class Pages:
    """A page of its own in each language, on one server."""

    def setUp(self):
        self.server = Server(page_harness.ARGS.serve)
        self.addCleanup(self.server.stop)
        self.pages = {}

    def page(self, language):
        if language not in self.pages:
            browser = Browser(language)
            self.addCleanup(browser.quit)
            page = LinkCase()
            page.driver, page.browser, page.server = browser.driver, browser, self.server
            page.open_link(self.server.url)
            self.pages[language] = page
        return self.pages[language]


class LinkNumbersTest(Pages, unittest.TestCase):

    def share_in(self, language, texts):
        page = self.page(language)
        page.open_link(self.server.url)
        page.set_fields(texts)
        return page.share()

    def test_numbers_read_the_same_in_every_language(self):
        for sender in ('ru', 'en', 'de'):
            typed = local(FRACTIONS, sender)
            link = self.share_in(sender, typed)
            self.assertEqual(fragment_of(link), list(zip(KEYS, FRACTIONS)) + [('sep', '.')],
                             f'{sender}: the numbers with "."')
            sent = reference_outcomes([typed], sender)[0]
            for opener in ('ru', 'en', 'de'):
                with self.subTest(sender=sender, opener=opener):
                    page = self.page(opener)
                    page.open_link(link)
                    page.assertFreshWith(local(FRACTIONS, opener), f'{sender} to {opener}')
                    page.press_start()
                    self.assertFalse(page.dialog_open())
                    page.assertPicture(sent['pixels'], f'{sender} to {opener}: the same bits')
                    self.assertEqual(page.captions(),
                                     reference_outcomes([local(FRACTIONS, opener)],
                                                        opener)[0]['captions'])

    def test_texts_that_are_no_numbers_travel_as_typed(self):
        # In English "0,5" is no number: it goes as typed, and stops the run alike elsewhere.
        texts = ['abc', '0,5', '', '1..2', '$1F', 'Жертва', '1e', '0.8', '4,5']
        link = self.share_in('en', texts)
        self.assertEqual(fragment_of(link), list(zip(KEYS, texts)) + [('sep', '.')])
        message = '"abc" is an invalid float.' + page_harness.DIALOG_TAIL
        for opener in ('en', 'ru'):
            with self.subTest(opener=opener):
                page = self.page(opener)
                page.open_link(link)
                page.assertFreshWith(texts[:7] + [local(['0.8'], opener)[0], '4,5'], opener)
                page.press_start()
                page.wait_until(page.dialog_open, 'the error dialog opened')
                self.assertEqual(page.element('ErrorText').get_property('textContent'), message)
                page.answer_dialog(Keys.ENTER)

    def test_a_point_typed_in_a_russian_page_is_no_number_there_or_in_its_link(self):
        # "0.5" is no number in Russian: written with "." it would become one, so the link
        # keeps every text as typed with the page's own mark.
        texts = ['0.5', '0,5', '2', '0,8', '0,2', '0,3', '1', '1', '4']
        link = self.share_in('ru', texts)
        self.assertEqual(fragment_of(link), list(zip(KEYS, texts)) + [('sep', ',')])
        for opener, expected in (('ru', texts), ('de', texts),
                                 ('en', ['0.5', '0.5', '2', '0.8', '0.2', '0.3', '1', '1', '4'])):
            with self.subTest(opener=opener):
                page = self.page(opener)
                page.open_link(link)
                page.assertFreshWith(expected, opener)
        page = self.page('ru')
        page.open_link(link)
        page.press_start()
        page.wait_until(page.dialog_open, 'the error dialog opened')
        self.assertEqual(page.element('ErrorText').get_property('textContent'),
                         '"0.5" is an invalid float.' + page_harness.DIALOG_TAIL)
        page.answer_dialog(Keys.ENTER)

    def test_links_without_a_mark_open_as_typed(self):
        # As every earlier link: each text as it stands, whatever the page's separator.
        for fragment, language, texts in (
                (form_encoded(zip(KEYS, local(WORKED_EXAMPLE, 'ru'))), 'en',
                 local(WORKED_EXAMPLE, 'ru')),
                (form_encoded(zip(KEYS, WORKED_EXAMPLE)), 'ru', WORKED_EXAMPLE),
                # A mark that is no one character: as typed too.
                (form_encoded(list(zip(KEYS, WORKED_EXAMPLE)) + [('sep', '')]), 'ru',
                 WORKED_EXAMPLE),
                (form_encoded(list(zip(KEYS, WORKED_EXAMPLE)) + [('sep', '..')]), 'ru',
                 WORKED_EXAMPLE)):
            with self.subTest(fragment=fragment, language=language):
                page = self.page(language)
                page.open_link(self.server.url + '#' + fragment)
                page.assertFreshWith(texts, fragment)

    def test_a_mark_of_any_character(self):
        # A later page may write another mark: its numbers are rewritten all the same.
        page = self.page('de')
        page.open_link(self.server.url + '#' + form_encoded(
            [('a', '2;5'), ('b', '0.5'), ('N', '3;0'), ('sep', ';')]))
        page.assertFreshWith(['2,5', '0.5', '', '', '', '', '', '', '3;0'], 'the mark ";"')

    def test_start_again_keeps_the_numbers(self):
        page = self.page('ru')
        page.open_link(self.server.url)
        page.set_fields(['abc'] + local(FRACTIONS[1:], 'ru'))
        page.press_start()
        page.wait_until(page.dialog_open, 'the error dialog opened')
        page.keys(Keys.ESCAPE)
        page.wait_until(page.ended, 'talovir has ended', 10)
        link = page.element('StartAgain').get_property('href')
        self.assertEqual(fragment_of(link),
                         list(zip(KEYS, ['abc'] + FRACTIONS[1:])) + [('sep', '.')])


class EngineLinkNumbers:
    """Firefox in German and WebKit: a link's numbers in the engine's separator."""

    def test_a_link_in_this_engine(self):
        self.open_link(self.server.url + '#' + form_encoded(
            list(zip(KEYS, FRACTIONS)) + [('sep', '.')]))
        self.assertFreshWith(local(FRACTIONS, self.separators), 'opened')
        self.browser.click('Share')
        self.wait_until(lambda: self.driver.execute_script(
            "return document.getElementById('ShareStatus').textContent"), 'Share answered', 10)
        link = self.driver.execute_script("return document.getElementById('ShareLink').value")
        self.assertEqual(fragment_of(link), list(zip(KEYS, FRACTIONS)) + [('sep', '.')])


class FirefoxLinkNumbersTest(EngineLinkNumbers, EngineShareCases, unittest.TestCase):
    Driver = engines_test.FirefoxDriver
    language = separators = 'de'
    test_share_and_open_the_link = test_hostile_fragments = None
    test_cancel_then_start_again = None


class WebKitLinkNumbersTest(EngineLinkNumbers, EngineShareCases, unittest.TestCase):
    Driver = engines_test.WebKitDriver
    language = 'C'
    separators = 'en'
    test_share_and_open_the_link = test_hostile_fragments = None
    test_cancel_then_start_again = None
