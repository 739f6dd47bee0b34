// The page as downloaded: index.html without its comments and indentation, which are for us.
// Whole-line // comments of the script and /* */ comments of the style go; nothing else.
// node apps/web/page_html.mjs SOURCE OUT
import { readFileSync, writeFileSync } from 'node:fs';

const [source, out] = process.argv.slice(2);
const lines = readFileSync(source, 'utf8')
  .split('\n')
  .map((l) => l.replace(/\/\*.*?\*\//g, '').trim())
  .filter((l) => l && !l.startsWith('//'));
writeFileSync(out, lines.join('\n') + '\n');
