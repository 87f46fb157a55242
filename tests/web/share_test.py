"""A case in a link, in Chromium: Share and the link it copies, links opened in a new page
(online and from the service worker), malformed and hostile fragments, the ended notice's
link that starts again with the same values, and a page served without a clipboard; the
links, the fragments and the ended notice's link in Firefox and WebKit too."""

import random
import time
import unittest
import urllib.parse

from selenium.webdriver.common.keys import Keys

import engines_test
import page_harness
from layout_test import AUDIT, LayoutCase
from page_harness import FIELDS, RESULTS, WORKED_EXAMPLE, Browser, PageCase, Server, field_row

# The keys of the fragment, the fields' own names, in the fields' order.
KEYS = ['a', 'b', 'c', 'd', 'f', 'g', 'X1', 'Y1', 'N']
# Texts as a class might type them, and worse: blanks, signs of the fragment's own syntax,
# markup, letters beyond ASCII and beyond the basic plane.
TRICKY = field_row(A=' 2 ', B='0,5', C='a&b=c#d', D='1+1%20', F='<img src=x onerror=alert(1)>',
                   G='Жертва', X='\U0001d70b\u00e9', Y='', N='$1F')
MARKUP = '<img src=x onerror=alert(1)>'
# The key after them: the link's numbers are written with "." (link_numbers_test.py).
MARK = [('sep', '.')]


def form_encoded(pairs):
    """application/x-www-form-urlencoded as the URL standard writes it (URLSearchParams):
    UTF-8, ASCII letters, digits and *-._ kept, a blank as +, every other byte %XX."""
    def encode(text):
        out = []
        for byte in text.encode('utf-8'):
            char = chr(byte)
            if char.isascii() and (char.isalnum() or char in '*-._'):
                out.append(char)
            elif char == ' ':
                out.append('+')
            else:
                out.append(f'%{byte:02X}')
        return ''.join(out)
    return '&'.join(f'{encode(k)}={encode(v)}' for k, v in pairs)


WAIT_FOR_CONTROLLER = '''
const done = arguments[0];
setTimeout(() => done(false), 20000);
navigator.serviceWorker.ready.then(() => {
  if (navigator.serviceWorker.controller) done(true);
  else navigator.serviceWorker.addEventListener('controllerchange', () => done(true));
});'''

READ_CLIPBOARD = '''
const done = arguments[0];
navigator.clipboard.readText().then(done, (e) => done('refused: ' + e));'''


class LinkCase(PageCase):
    """Helpers for links: open one in a fresh document, read the fields, share."""

    def open_link(self, link):
        # From another document, so that the link loads the page rather than moving within it.
        self.driver.get('about:blank')
        self.driver.get(link)
        self.wait_until(lambda: self.driver.execute_script(
            "return document.readyState === 'complete' && "
            "document.getElementById('Starting').hidden"), 'the page started')

    def field_texts(self):
        return self.driver.execute_script(
            'return arguments[0].map((id) => document.getElementById(id).value)', FIELDS)

    def assertFreshWith(self, texts, what):
        """The page as at start, with these texts: nothing run, focus in EditA."""
        self.assertEqual(self.field_texts(), texts, what + ': the fields')
        self.assertEqual(self.captions(), RESULTS, what + ': nothing ran')
        self.assertIsNone(self.picture(), what + ': no picture')
        self.assertFalse(self.dialog_open(), what)
        self.assertFalse(self.ended(), what)
        self.wait_until(lambda: self.active_id() == 'EditA', what + ': EditA has the focus', 5)

    def share(self):
        """Share: the link it shows (and copied, where the page has a clipboard)."""
        self.element('Share').click()
        self.wait_until(lambda: self.element('ShareStatus').get_property('textContent'),
                        'Share said what it did', 10)
        self.assertFalse(self.element('ShareLink').get_property('hidden'))
        return self.element('ShareLink').get_property('value')

    def grant_clipboard(self):
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.driver.execute_script('return location.origin'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})


class ShareTest(LayoutCase, LinkCase):
    """Share copies a link whose fragment holds the nine texts; the link fills them. After
    the program ends, its notice's link starts it again with the texts it had. axe-core
    with the link, the link's notice and the ended notice shown."""

    def test_share_and_open_the_copied_link_in_a_new_page(self):
        self.grant_clipboard()
        self.set_fields(TRICKY)
        link = self.share()
        self.assertEqual(self.element('ShareStatus').text, 'Ссылка скопирована.')
        self.assertEqual(self.driver.execute_async_script(READ_CLIPBOARD), link, 'copied')
        self.assertEqual(self.active_id(), 'Share', 'the focus stays on Share')
        self.keys(Keys.TAB)
        self.assertEqual(self.active_id(), 'ShareLink', 'Tab goes on to the link shown')
        self.keys(Keys.TAB)
        self.assertEqual(self.active_id(), 'ValuesSummary', 'then to the values')
        self.chord(Keys.SHIFT, Keys.TAB)
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.active_id(), 'Share', 'and back')
        url = urllib.parse.urlsplit(link)
        page = urllib.parse.urlsplit(self.server.url)
        self.assertEqual((url.scheme, url.netloc, url.path, url.query),
                         (page.scheme, page.netloc, page.path, ''), 'this page, no query')
        self.assertEqual(url.fragment, form_encoded(list(zip(KEYS, TRICKY)) + MARK))
        self.assertEqual(self.field_texts(), TRICKY, 'Share changes no field')

        self.driver.switch_to.new_window('tab')
        self.open_link(link)
        self.assertFreshWith(TRICKY, 'the shared link')
        self.assertEqual(self.driver.execute_script('return document.images.length'), 0)
        self.assertTrue(self.element('LinkNotice').get_property('hidden'))
        self.driver.close()
        self.driver.switch_to.window(self.driver.window_handles[0])

    def test_a_shared_link_runs_as_typed(self):
        self.set_fields(WORKED_EXAMPLE)
        link = self.share()
        self.open_link(link)
        self.assertFreshWith(WORKED_EXAMPLE, 'the worked example')
        self.press_start()
        self.assertEqual(self.captions(), page_harness.WORKED_EXAMPLE_RESULTS)

    def test_encode_and_decode_are_a_pair(self):
        # The module's two functions on texts of every kind, against the standard's encoding.
        draw = random.Random(28)
        alphabet = ' +%&=#?/\\"\'<>~*-._' + 'aZ09' + 'éЖ€' + '\U0001f600\U0001d70b' + '\t'
        cases = [[''.join(draw.choice(alphabet) for _ in range(draw.randint(0, 12)))
                  for _ in FIELDS] for _ in range(60)]
        answers = self.driver.execute_async_script('''
            const [cases, ids, done] = arguments;
            import('./case_link.js').then(({ caseFragment, readCaseFragment }) => {
              done(cases.map((texts) => {
                const fragment = caseFragment(Object.fromEntries(ids.map((id, i) => [id, texts[i]])));
                const back = readCaseFragment('#' + fragment);
                return [fragment, ids.map((id) => back[id])];
              }));
            }, (e) => done(String(e)));''', cases, FIELDS)
        for texts, (fragment, back) in zip(cases, answers):
            self.assertEqual(fragment, form_encoded(zip(KEYS, texts)), texts)
            self.assertEqual(back, texts, fragment)

    def test_malformed_and_hostile_fragments(self):
        empty = [''] * len(FIELDS)
        long_a, long_n = 'x' * 100000, '9' * 100000
        # fragment, the field texts it gives, or None where it does not decode
        cases = [
            ('', empty),
            ('#', empty),
            ('#a=%ZZ&b=1', None),
            ('#a=1&b=%', None),
            ('#a=%E2%82', None),  # a character cut short
            ('#a=%FF&N=3', None),  # no UTF-8
            ('#a=%ED%A0%80', None),  # a surrogate's bytes
            ('#zz%ZZ=1', None),  # even in a key
            ('#b=2&N=7', field_row(empty, B='2', N='7')),
            ('#a=1&EditA=2&n=3&x1=4&X1=5&=6&unknown&&', field_row(empty, A='1', X='5')),
            ('#a=1&a=2', ['1'] + empty[1:]),  # the first, as URLSearchParams reads it
            ('#a=1+2%202%2B', ['1 2 2+'] + empty[1:]),
            ('#a=<b>bold</b>&b=' + MARKUP + '&c="\'&d=%3Cscript%3Ealert(2)%3C/script%3E',
             ['<b>bold</b>', MARKUP, '"\'', '<script>alert(2)</script>'] + empty[4:]),
            (f'#a={long_a}&N={long_n}', [long_a] + empty[1:8] + [long_n]),
            ('#section-2', empty),  # a plain anchor: an unknown key
        ]
        decoded = self.driver.execute_async_script('''
            const [fragments, ids, done] = arguments;
            import('./case_link.js').then(({ readCaseFragment }) => done(fragments.map((f) => {
              const texts = readCaseFragment(f);
              return texts === null ? null : ids.map((id) => texts[id] ?? '');
            })), (e) => done(String(e)));''', [f for f, _ in cases], FIELDS)
        for (fragment, texts), answer in zip(cases, decoded):
            self.assertEqual(answer, texts, fragment[:60])
        # In the page, as the browser hands the fragment over: the fields, or the notice.
        for fragment, texts in [cases[i] for i in (0, 2, 5, 9, 12, 13)]:
            with self.subTest(fragment=fragment[:60]):
                self.open_link(self.server.url + fragment)
                self.assertFreshWith(texts or empty, fragment[:60])
                self.assertEqual(not self.element('LinkNotice').get_property('hidden'),
                                 texts is None)
                self.assertEqual(self.driver.execute_script(
                    "return document.querySelectorAll('b, script:not([src]), img').length"), 0,
                    'no markup from the link')
        # Markup from a link is text in the dialog too, and runs nothing.
        self.open_link(self.server.url + '#a=' + urllib.parse.quote(MARKUP) + '&N=1')
        self.press_start()
        self.wait_until(self.dialog_open, 'the error dialog opened')
        self.assertEqual(self.element('ErrorText').get_property('textContent'),
                         f'"{MARKUP}" is an invalid float.' + page_harness.DIALOG_TAIL)
        self.assertEqual(self.driver.execute_script('return document.images.length'), 0)
        self.answer_dialog(Keys.ENTER)

    def test_a_link_typed_over_the_page_starts_it_anew(self):
        self.set_fields(WORKED_EXAMPLE)
        self.press_start()
        self.driver.execute_script("location.hash = 'a=7&N=2'")
        self.wait_until(lambda: self.field_texts()[0] == '7', 'the page started anew')
        self.wait_until(lambda: self.driver.execute_script(
            "return document.getElementById('Starting').hidden"), 'the page started')
        self.assertFreshWith(field_row([''] * len(FIELDS), A='7', N='2'), 'a new fragment')

    def test_cancel_escape_and_close_then_start_again(self):
        texts = ['abc'] + TRICKY[1:]
        answers = [('Cancel', lambda: self.element('ErrorCancel').click()),
                   ('Escape', lambda: self.keys(Keys.ESCAPE)),
                   ('the close button', lambda: self.element('ErrorClose').click())]
        for what, answer in answers:
            with self.subTest(answer=what):
                self.open()
                self.set_fields(texts)
                self.press_start()
                self.wait_until(self.dialog_open, 'the error dialog opened')
                answer()
                self.wait_until(self.ended, 'the page says that talovir has ended', 10)
                self.assertEqual(self.element('Ended').text, page_harness.ENDED_TEXT)
                notice = self.element('StartAgainNotice')
                self.assertTrue(notice.is_displayed())
                self.assertEqual(self.element('StartAgain').text,
                                 'Начать заново с теми же значениями')
                link = self.element('StartAgain').get_property('href')
                self.assertEqual(urllib.parse.urlsplit(link).fragment,
                                 form_encoded(list(zip(KEYS, texts)) + MARK))
                self.element('StartAgain').click()
                self.wait_until(lambda: not self.ended(), 'the page started again')
                self.wait_until(lambda: self.driver.execute_script(
                    "return document.getElementById('Starting').hidden"), 'the page started')
                self.assertFreshWith(texts, what)
                self.press_start()
                self.wait_until(self.dialog_open, 'the program runs again')
                self.answer_dialog(Keys.ENTER)

    def test_no_violations(self):
        self.set_fields(WORKED_EXAMPLE)
        self.share()
        self.audit('the link shown')
        self.open_link(self.server.url + '#a=%ZZ')
        self.assertFalse(self.element('LinkNotice').get_property('hidden'))
        self.audit('the notice of a link that does not decode')
        self.set_fields([''] * len(FIELDS))
        self.press_start()
        self.wait_until(self.dialog_open, 'the error dialog opened')
        self.keys(Keys.ESCAPE)
        self.wait_until(self.ended, 'the page says that talovir has ended', 10)
        # The window is inert now, its main landmark and heading with it: axe checks the
        # notices and the page around them.
        self.driver.execute_script(self.axe_source)
        ended_audit = AUDIT.replace('r.passes.length > 20', 'r.passes.length > 5').replace(
            "'best-practice'] }", "'best-practice'], rules: { 'landmark-one-main': "
            "{ enabled: false }, 'page-has-heading-one': { enabled: false } } }")
        self.assertIn('landmark-one-main', ended_audit)
        self.assertEqual(self.driver.execute_async_script(ended_audit), [],
                         'ended, with the link to start again')


class NoClipboardTest(unittest.TestCase):
    """Served to the network over plain http, where the browser gives no clipboard and no
    service worker: the page runs, and Share shows the link selected, ready to copy. The
    network's name stands for 127.0.0.1 in the browser alone."""

    def test_plain_http_to_the_network(self):
        server = Server(page_harness.ARGS.serve)
        self.addCleanup(server.stop)
        saved = page_harness.CHROMIUM_FLAGS
        page_harness.CHROMIUM_FLAGS = saved + ['--host-resolver-rules=MAP talovir.test 127.0.0.1']
        try:
            browser = Browser()
        finally:
            page_harness.CHROMIUM_FLAGS = saved
        self.addCleanup(browser.quit)
        page = LinkCase()
        page.driver, page.browser, page.server = browser.driver, browser, server
        url = server.url.replace('127.0.0.1', 'talovir.test')
        page.open_link(url)
        self.assertEqual(page.driver.execute_script(
            'return [isSecureContext, "clipboard" in navigator, "serviceWorker" in navigator]'),
            [False, False, False], 'a page that the browser does not trust')
        page.set_fields(WORKED_EXAMPLE)
        page.press_start()
        self.assertEqual(page.captions(), page_harness.WORKED_EXAMPLE_RESULTS)
        link = page.share()
        self.assertEqual(page.element('ShareStatus').text, 'Скопируйте ссылку из поля.')
        self.assertTrue(link.startswith(url + '#a=2&b=0.5&'), link)
        self.assertEqual(page.active_id(), 'ShareLink')
        self.assertEqual(page.driver.execute_script(
            "const f = document.getElementById('ShareLink');"
            "return [f.selectionStart, f.selectionEnd, f.value.length]"),
            [0, len(link), len(link)], 'the whole link selected')
        page.open_link(link)
        page.assertFreshWith(WORKED_EXAMPLE, 'the link, over plain http')


class OfflineLinkTest(unittest.TestCase):
    """A link opens in a new page from the service worker, the server gone."""

    def test_a_link_offline(self):
        server, browser = Server(page_harness.ARGS.serve), Browser()
        self.addCleanup(browser.quit)
        self.addCleanup(server.stop)
        page = LinkCase()
        page.driver, page.browser, page.server = browser.driver, browser, server
        page.open_link(server.url)
        self.assertTrue(browser.driver.execute_async_script(WAIT_FOR_CONTROLLER),
                        'a service worker keeps the page')
        page.set_fields(TRICKY)
        link = page.share()
        server.stop()
        browser.driver.execute_cdp_cmd('Network.clearBrowserCache', {})
        browser.driver.switch_to.new_window('tab')
        page.open_link(link)
        self.assertTrue(browser.driver.execute_script(
            'return navigator.serviceWorker.controller !== null'), 'from the service worker')
        page.assertFreshWith(TRICKY, 'offline')


class EngineShareCases:
    """Share, links and the ended notice's link in Firefox and WebKit (engines_test.py's
    drivers): the texts arrive whole, nothing runs, focus in EditA."""

    Driver = None
    language = 'en'

    @classmethod
    def setUpClass(cls):
        cls.server = Server(page_harness.ARGS.serve)
        cls.browser = cls.driver = cls.Driver(cls.language)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()

    attribute = PageCase.attribute
    captions = PageCase.captions
    ended = PageCase.ended
    dialog_open = PageCase.dialog_open
    picture = PageCase.picture

    def wait_until(self, condition, what, timeout=60):
        """As PageCase's, through a page that is loading anew meanwhile."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            try:
                if condition():
                    return
            except Exception:  # the document went away under the script: try again
                pass
            time.sleep(0.05)
        self.fail('timed out waiting until ' + what)

    def started(self):
        return self.driver.execute_script(
            "return document.readyState === 'complete' && "
            "document.getElementById('Starting').hidden")

    def open_link(self, link):
        self.browser.open('about:blank')
        self.browser.open(link)
        self.wait_until(self.started, 'the page started')

    def field_texts(self):
        return self.driver.execute_script(
            'return arguments[0].map((id) => document.getElementById(id).value)', FIELDS)

    def assertFreshWith(self, texts, what):
        self.assertEqual(self.field_texts(), texts, what)
        self.assertEqual(self.captions(), RESULTS, what + ': nothing ran')
        self.assertIsNone(self.picture(), what)
        self.assertFalse(self.dialog_open(), what)
        self.wait_until(lambda: self.driver.execute_script(
            'return document.activeElement.id') == 'EditA', what + ': EditA has the focus', 5)

    def test_share_and_open_the_link(self):
        self.open_link(self.server.url)
        self.driver.execute_script(page_harness.SET_FIELDS, dict(zip(FIELDS, TRICKY)))
        self.browser.click('Share')
        self.wait_until(lambda: self.driver.execute_script(
            "return document.getElementById('ShareStatus').textContent"), 'Share answered', 10)
        link = self.driver.execute_script("return document.getElementById('ShareLink').value")
        self.assertEqual(urllib.parse.urlsplit(link).fragment,
                         form_encoded(list(zip(KEYS, TRICKY)) + MARK))
        self.open_link(link)
        self.assertFreshWith(TRICKY, 'the shared link')

    def test_hostile_fragments(self):
        long_text = '7' * 100000
        for fragment, texts, notice in (
                ('#a=%ZZ&N=1', [''] * len(FIELDS), True),
                ('#a=' + urllib.parse.quote(MARKUP) + '&zz=1&N=' + long_text,
                 [MARKUP] + [''] * 7 + [long_text], False)):
            with self.subTest(fragment=fragment[:40]):
                self.open_link(self.server.url + fragment)
                self.assertFreshWith(texts, fragment[:40])
                self.assertEqual(self.attribute('LinkNotice', 'hidden') is None, notice)
                self.assertEqual(self.driver.execute_script('return document.images.length'), 0)

    def test_cancel_then_start_again(self):
        texts = ['abc'] + TRICKY[1:]
        self.open_link(self.server.url)
        self.driver.execute_script(page_harness.SET_FIELDS, dict(zip(FIELDS, texts)))
        self.browser.click('Button1')
        self.wait_until(self.dialog_open, 'the error dialog opened')
        self.browser.click('ErrorCancel')
        self.wait_until(self.ended, 'the page says that talovir has ended', 10)
        self.browser.click('StartAgain')
        self.wait_until(lambda: not self.ended() and self.started(), 'the page started again')
        self.assertFreshWith(texts, 'started again')


class FirefoxShareTest(EngineShareCases, unittest.TestCase):
    Driver = engines_test.FirefoxDriver


class WebKitShareTest(EngineShareCases, unittest.TestCase):
    Driver = engines_test.WebKitDriver
    language = 'C'
