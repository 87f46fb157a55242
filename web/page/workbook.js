// A spreadsheet file of one sheet that spreadsheets read as numbers in any language: an
// Office Open XML workbook (.xlsx) whose number cells are typed, with "." in the file
// whatever the reader's separator, packed in a zip of stored entries. Written here, so that
// the page needs nothing from elsewhere and works offline.

// CRC-32 (ISO 3309, the zip's), by the table of the reflected polynomial 0xEDB88320.
const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

export function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = kCrcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// A zip of the files ([name, bytes] in order), each stored as it is, dated 1980-01-01 so
// that the same files give the same bytes.
export function storedZip(files) {
  const encoder = new TextEncoder();
  const parts = [];
  const directory = [];
  let offset = 0;
  const header = (size) => {
    const view = new DataView(new ArrayBuffer(size));
    return { view, bytes: new Uint8Array(view.buffer) };
  };
  for (const [name, data] of files) {
    const path = encoder.encode(name);
    const crc = crc32(data);
    // What the local header and the directory entry share, from "version needed" on.
    const common = (view, at) => {
      view.setUint16(at, 20, true);  // version 2.0
      view.setUint16(at + 2, 0x0800, true);  // names in UTF-8
      view.setUint16(at + 4, 0, true);  // stored
      view.setUint16(at + 6, 0, true);  // 00:00
      view.setUint16(at + 8, 0x21, true);  // 1980-01-01
      view.setUint32(at + 10, crc, true);
      view.setUint32(at + 14, data.length, true);
      view.setUint32(at + 18, data.length, true);
      view.setUint16(at + 22, path.length, true);
      view.setUint16(at + 24, 0, true);  // no extra field
    };
    const local = header(30);
    local.view.setUint32(0, 0x04034b50, true);
    common(local.view, 4);
    const entry = header(46);
    entry.view.setUint32(0, 0x02014b50, true);
    entry.view.setUint16(4, 20, true);  // made by version 2.0
    common(entry.view, 6);
    entry.view.setUint32(42, offset, true);  // comment, disk, attributes: 0
    parts.push(local.bytes, path, data);
    directory.push(entry.bytes, path);
    offset += local.bytes.length + path.length + data.length;
  }
  const directorySize = directory.reduce((sum, part) => sum + part.length, 0);
  const end = header(22);
  end.view.setUint32(0, 0x06054b50, true);
  end.view.setUint16(8, files.length, true);
  end.view.setUint16(10, files.length, true);
  end.view.setUint32(12, directorySize, true);
  end.view.setUint32(16, offset, true);
  return new Blob([...parts, ...directory, end.bytes], { type: 'application/zip' });
}

// Text as XML character data. Characters that XML cannot hold, and a "_" that would read
// as the start of such an escape, are written as the format's _xHHHH_.
function xmlText(text) {
  return text.replace(/_(?=x[0-9A-Fa-f]{4}_)/g, '_x005F_')
    .replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]/g,
             (c) => `_x${c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}_`)
    .replace(/[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '\ufffd')
    .replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;')
    .replaceAll('"', '&quot;');
}

function columnName(index) {
  let name = '';
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) {
    name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  }
  return name;
}

const kMain = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main';
const kRelations = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const kPackageRelations = 'http://schemas.openxmlformats.org/package/2006/relationships';
const kTypes = 'http://schemas.openxmlformats.org/package/2006/content-types';
const kSheetType = 'application/vnd.openxmlformats-officedocument.spreadsheetml';
const kXml = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';

// A cell: { number } (a decimal text with ".", such as "1.5E-7") or { text }, or null for
// an empty one.
function cellXml(cell, reference) {
  if (cell === null) return '';
  if (cell.number !== undefined) return `<c r="${reference}"><v>${cell.number}</v></c>`;
  return `<c r="${reference}" t="inlineStr"><is><t xml:space="preserve">${
    xmlText(cell.text)}</t></is></c>`;
}

function sheetXml(rows, widths) {
  const columns = widths.map((width, c) => (
    `<col min="${c + 1}" max="${c + 1}" width="${width}" customWidth="1"/>`)).join('');
  const body = rows.map((cells, r) => `<row r="${r + 1}">${cells.map(
    (cell, c) => cellXml(cell, columnName(c) + (r + 1))).join('')}</row>`).join('\n');
  return `${kXml}<worksheet xmlns="${kMain}">` +
    (columns ? `<cols>${columns}</cols>` : '') + `<sheetData>\n${body}\n</sheetData></worksheet>`;
}

// The workbook of one sheet named `name` with the rows (arrays of cells, as cellXml takes
// them) and the columns' widths in characters.
export function workbook(name, rows, widths = []) {
  const encoder = new TextEncoder();
  const parts = [
    ['[Content_Types].xml', `${kXml}<Types xmlns="${kTypes}">` +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      `<Override PartName="/xl/workbook.xml" ContentType="${kSheetType}.sheet.main+xml"/>` +
      `<Override PartName="/xl/worksheets/sheet1.xml" ContentType="${kSheetType}.worksheet+xml"/>` +
      `<Override PartName="/xl/styles.xml" ContentType="${kSheetType}.styles+xml"/></Types>`],
    ['_rels/.rels', `${kXml}<Relationships xmlns="${kPackageRelations}">` +
      `<Relationship Id="rId1" Type="${kRelations}/officeDocument" Target="xl/workbook.xml"/>` +
      '</Relationships>'],
    ['xl/workbook.xml', `${kXml}<workbook xmlns="${kMain}" xmlns:r="${kRelations}"><sheets>` +
      `<sheet name="${xmlText(name)}" sheetId="1" r:id="rId1"/></sheets></workbook>`],
    ['xl/_rels/workbook.xml.rels', `${kXml}<Relationships xmlns="${kPackageRelations}">` +
      `<Relationship Id="rId1" Type="${kRelations}/worksheet" Target="worksheets/sheet1.xml"/>` +
      `<Relationship Id="rId2" Type="${kRelations}/styles" Target="styles.xml"/>` +
      '</Relationships>'],
    ['xl/styles.xml', `${kXml}<styleSheet xmlns="${kMain}">` +
      '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>' +
      '<fills count="2"><fill><patternFill patternType="none"/></fill>' +
      '<fill><patternFill patternType="gray125"/></fill></fills>' +
      '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>' +
      '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>' +
      '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>' +
      '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>' +
      '</styleSheet>'],
    ['xl/worksheets/sheet1.xml', sheetXml(rows, widths)],
  ];
  return storedZip(parts.map(([path, xml]) => [path, encoder.encode(xml)]));
}
