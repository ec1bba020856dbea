// Writes the review page: every section's pictures next to an index.html
// that the local service shows at /dev/art/ (addresses starting with "/" are
// the service's own art addresses).
import fs from 'node:fs';
import path from 'node:path';
import { REVIEW_SECTIONS } from './sections.mjs';

const escape = (text) => String(text).replace(/[&<>"']/gu, (c) => `&#${c.charCodeAt(0)};`);

const STYLE = `
body { margin: 0; background: #2b2d33; color: #e8e6e1; font: 14px/1.4 system-ui, sans-serif; }
header { position: sticky; top: 0; z-index: 1; background: #1f2024; padding: 10px 20px; border-bottom: 1px solid #3c3e46; }
header h1 { margin: 0 16px 0 0; font-size: 18px; display: inline; }
nav { display: inline; }
nav a { color: #b9c8ff; margin-right: 12px; text-decoration: none; }
section { padding: 8px 20px 24px; border-bottom: 1px solid #3c3e46; }
h2 { font-size: 16px; margin: 12px 0 4px; }
p.summary { margin: 0 0 12px; color: #b4b2ad; }
.figures { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; }
figure { margin: 0; }
figcaption { font-size: 12px; color: #b4b2ad; margin-top: 4px; }
img { image-rendering: pixelated; display: block; max-width: 100%; }
.sizes { display: flex; gap: 6px; align-items: center; padding: 6px; border-radius: 6px; }
.sizes.light { background: #f3f1ec; }
.sizes.dark { background: #17181c; }
.sizes img { image-rendering: auto; }
figure.icon { width: 92px; }
figure.icon figcaption { overflow-wrap: anywhere; }
`;

function figureHtml(figure) {
  const src = escape(figure.src ?? figure.file);
  const caption = `<figcaption>${escape(figure.caption)}</figcaption>`;
  if (figure.sizes) {
    const row = (ground) =>
      `<div class="sizes ${ground}">${figure.sizes.map((w) => `<img src="${src}" width="${w}" height="${w}" alt="">`).join('')}</div>`;
    return `<figure class="icon">${row('light')}${row('dark')}${caption}</figure>`;
  }
  return `<figure><img src="${src}" alt="">${caption}</figure>`;
}

function sectionHtml(section) {
  return [
    `<section id="${escape(section.id)}"${section.pack ? ` data-pack="${escape(section.pack)}"` : ''}>`,
    `<h2>${escape(section.title)}</h2>`,
    section.summary ? `<p class="summary">${escape(section.summary)}</p>` : '',
    section.link ? `<p><a href="${escape(section.link.href)}">${escape(section.link.text)}</a></p>` : '',
    `<div class="figures">${section.figures.map(figureHtml).join('\n')}</div>`,
    '</section>',
  ].join('\n');
}

export function reviewSections(packs, characters) {
  return REVIEW_SECTIONS.flatMap((make) => [make(packs, characters)].flat());
}

export function writeReview(dir, packs, characters) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const sections = reviewSections(packs, characters);
  for (const section of sections) {
    for (const figure of section.figures) {
      if (figure.raster) fs.writeFileSync(path.join(dir, figure.file), figure.raster.toPng(...(figure.deflate ?? [3])));
      else if (figure.bytes) fs.writeFileSync(path.join(dir, figure.file), figure.bytes);
    }
  }
  const nav = sections.map((s) => `<a href="#${escape(s.id)}">${escape(s.title)}</a>`).join('');
  fs.writeFileSync(
    path.join(dir, 'index.html'),
    `<!doctype html>\n<html lang="en">\n<meta charset="utf-8">\n<title>Art review</title>\n<style>${STYLE}</style>\n<header><h1>Art review</h1><nav>${nav}</nav></header>\n${sections.map(sectionHtml).join('\n')}\n</html>\n`,
  );
}
