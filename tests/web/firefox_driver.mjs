// Firefox for page_test.py: Debian's firefox-esr driven by npm's puppeteer-core over
// WebDriver BiDi (Debian has no geckodriver). One command a line on stdin, as JSON; one
// answer a line on stdout: {"value": ...} or {"error": "..."}.
//   node firefox_driver.mjs NODE_MODULES FIREFOX LANGUAGE
import { createRequire } from 'node:module';
import { createInterface } from 'node:readline';

const [modules, executablePath, language] = process.argv.slice(2);
const puppeteer = createRequire(`${modules}/`)('puppeteer-core');

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath,
  headless: true,
  protocolTimeout: 300000,
  extraPrefsFirefox: { 'intl.accept_languages': language, 'intl.locale.requested': language },
});
const page = (await browser.pages())[0] ?? (await browser.newPage());
await page.setViewport({ width: 1024, height: 700 });

const commands = {
  open: ({ url }) => page.goto(url, { waitUntil: 'load' }).then(() => null),
  // The script runs as the driver's, not as the page's: the page's policy allows no eval.
  script: ({ body, args }) =>
    page.evaluate(`(function () { ${body} }).apply(null, ${JSON.stringify(args)})`),
  click: ({ id }) => page.click(`#${id}`).then(() => null),
  type: ({ id, text }) => page.type(`#${id}`, text).then(() => null),
  key: ({ key }) => page.keyboard.press(key).then(() => null),
  chord: ({ modifier, key }) => page.keyboard.down(modifier)
    .then(() => page.keyboard.press(key)).then(() => page.keyboard.up(modifier)).then(() => null),
  version: () => browser.version(),
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const { op, ...rest } = JSON.parse(line);
  try {
    process.stdout.write(`${JSON.stringify({ value: (await commands[op](rest)) ?? null })}\n`);
  } catch (error) {
    process.stdout.write(`${JSON.stringify({ error: String(error?.message ?? error) })}\n`);
  }
}
await browser.close();
