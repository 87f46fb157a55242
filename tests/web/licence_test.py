"""The licence and the version under the page, in Chromium: «Лицензия» and the notices'
link open files of the page's folder that the service worker keeps offline, and the version
is the zip's."""

import pathlib

import page_harness
from page_harness import PageCase
from share_test import WAIT_FOR_CONTROLLER

READ_LINKED = '''
const done = arguments[0];
const links = [...document.querySelectorAll('#About a')];
Promise.all(links.map(async (a) => {
  const answer = await fetch(a.href);
  const names = await caches.keys();
  const kept = await Promise.all(names.map(async (n) => (await caches.open(n)).match(a.href)));
  return [a.textContent, new URL(a.href).pathname.split('/').pop(), answer.status,
          (await answer.text()).slice(0, 400), kept.some((k) => k !== undefined)];
})).then(done, (e) => done(String(e)));'''


class LicenceTest(PageCase):

    def test_the_licence_the_notices_and_the_version(self):
        self.assertTrue(self.driver.execute_async_script(WAIT_FOR_CONTROLLER),
                        'a service worker keeps the page')
        linked = self.driver.execute_async_script(READ_LINKED)
        folder = pathlib.Path(page_harness.ARGS.serve) / page_harness.ARGS.path
        (notices,) = [p.name for p in folder.glob('THIRD-PARTY-NOTICES*')]
        self.assertEqual([row[:3] for row in linked],
                         [['Лицензия', 'LICENSE', 200],
                          ['Лицензии сторонних компонентов', notices, 200]])
        self.assertIn('MIT', linked[0][3])
        self.assertTrue(linked[1][3].strip(), 'the notices hold text')
        self.assertEqual([row[4] for row in linked], [True, True], 'kept offline')
        # The zip's folder is talovir-web-<version>/.
        version = page_harness.ARGS.path.strip('/').rsplit('-', 1)[1]
        self.assertEqual(self.element('Version').text, f'talovir {version}')
