// The page on paper (print.css): the case under the table, its nine texts as typed and its
// link, written as the page is printed; the values are printed whole, their section opened
// for the print and closed again after it where it was closed.
import { kCaseFields } from './shell_constants.js';

export function preparePrint({ fieldTexts, link }) {
  const block = document.getElementById('PrintCase');
  const details = document.getElementById('Values');
  let closeAfter = false;

  function fill() {
    const texts = fieldTexts();
    const inputs = document.createElement('p');
    inputs.textContent = `Поля: ${kCaseFields.map(([id, key]) => `${key} = ${texts[id] ?? ''}`)
      .join('; ')}`;
    const address = document.createElement('p');
    address.className = 'print-link';
    address.textContent = `Ссылка на этот расчёт: ${link()}`;
    block.replaceChildren(inputs, address);
  }

  window.addEventListener('beforeprint', () => {
    fill();
    closeAfter = !details.open;
    details.open = true;
  });
  window.addEventListener('afterprint', () => {
    if (closeAfter) details.open = false;
    closeAfter = false;
  });
}
