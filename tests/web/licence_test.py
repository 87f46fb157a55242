"""The licence and the version under the page, in Chromium: «Лицензия» and the notices'
link open a page of the folder that holds both texts as the zip's files have them and links
those files, all kept offline by the service worker; the version is the zip's."""

import html
import pathlib

import page_harness
from layout_test import LayoutCase
from share_test import WAIT_FOR_CONTROLLER

# Each link's text, address, answer, type and the text it holds; whether the cache has it.
READ_LINKED = '''
const [addresses, done] = [arguments[0], arguments[1]];
const read = async (href) => {
  const answer = await fetch(href);
  const names = await caches.keys();
  const kept = await Promise.all(names.map(async (n) => (await caches.open(n)).match(href)));
  return [new URL(href, location.href).href, answer.status,
          answer.headers.get('Content-Type'), await answer.text(),
          kept.some((k) => k !== undefined)];
};
const links = [...document.querySelectorAll('#About a')];
Promise.all([...links.map((a) => read(a.href)), ...addresses.map(read)]).then(
  (answers) => done([links.map((a) => [a.textContent, a.getAttribute('href'), a.target]),
                     answers]), (e) => done(String(e)));'''


class LicenceTest(LayoutCase):

    def test_the_licence_the_notices_and_the_version(self):
        self.assertTrue(self.driver.execute_async_script(WAIT_FOR_CONTROLLER),
                        'a service worker keeps the page')
        folder = pathlib.Path(page_harness.ARGS.serve) / page_harness.ARGS.path
        (licence_name,) = [p.name for p in folder.glob('LICENSE*')]
        (notices_name,) = [p.name for p in folder.glob('THIRD-PARTY-NOTICES*')]
        links, answers = self.driver.execute_async_script(READ_LINKED,
                                                          [licence_name, notices_name])
        self.assertEqual(links, [['Лицензия', 'licence.html#licence', '_blank'],
                                 ['Лицензии сторонних компонентов', 'licence.html#notices',
                                  '_blank']])
        page, _, licence, notices = answers
        for address, status, _, _, kept in answers:
            self.assertEqual(status, 200, address)
            self.assertTrue(kept, f'{address}: kept offline')
        self.assertTrue(page[2].startswith('text/html'), page[2])
        self.assertEqual(licence[3], (folder / licence_name).read_text())
        self.assertEqual(notices[3], (folder / notices_name).read_text())
        # The page shows both texts whole, and links the files.
        self.driver.get(page[0])
        shown = self.driver.execute_script(
            "return [...document.querySelectorAll('pre')].map((p) => p.textContent)")
        self.assertEqual(shown, [licence[3].strip(), notices[3].strip()])
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('main a')].map((a) => a.getAttribute('href'))"),
            [licence_name, notices_name])
        self.assertIn('MIT', html.unescape(shown[0]))
        self.audit('the licence page')
        self.browser.size(320, 568, 2, True)
        self.assertEqual(self.driver.execute_script(
            'return document.documentElement.scrollWidth <= innerWidth'), True,
            'no sideways scrolling on a phone')
        # The zip's folder is talovir-web-<version>/.
        version = page_harness.ARGS.path.strip('/').rsplit('-', 1)[1]
        self.assertEqual(self.driver.execute_script('return document.title'),
                         f'Лицензия — talovir {version}')
        self.browser.size(1024, 700)
        self.open()
        self.assertEqual(self.element('Version').text, f'talovir {version}')
