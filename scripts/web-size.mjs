// What the page's download is made of: each file raw and gzip, the wasm's sections, and its
// code by function and by library (the names come from a build linked with
// --profiling-funcs; scripts/bench-web.sh --sizes makes one).
// node scripts/web-size.mjs DIR [NAMED_WASM]
import { readFileSync, readdirSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { gzipSync, constants } from 'node:zlib';
import { join } from 'node:path';

const gz = (b) => gzipSync(b, { level: constants.Z_BEST_COMPRESSION }).length;
const kb = (n) => (n / 1024).toFixed(1).padStart(7);

function leb(buf, pos) {
  let v = 0, shift = 0, b;
  do {
    b = buf[pos++];
    v += (b & 0x7f) * 2 ** shift;
    shift += 7;
  } while (b & 0x80);
  return [v, pos];
}

function sections(buf) {
  const out = [];
  let pos = 8;
  while (pos < buf.length) {
    const id = buf[pos++];
    let size;
    [size, pos] = leb(buf, pos);
    let name = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export',
                'start', 'element', 'code', 'data', 'datacount'][id] ?? `id${id}`;
    if (id === 0) {
      let [n, p] = leb(buf, pos);
      name = `custom:${buf.subarray(p, p + n).toString()}`;
    }
    out.push({ id, name, start: pos, size });
    pos += size;
  }
  return out;
}

function importedFunctions(buf, sec) {
  let [count, pos] = leb(buf, sec.start);
  let funcs = 0;
  for (let i = 0; i < count; i++) {
    let n;
    [n, pos] = leb(buf, pos); pos += n;
    [n, pos] = leb(buf, pos); pos += n;
    const kind = buf[pos++];
    if (kind === 0) { [, pos] = leb(buf, pos); funcs++; }
    else if (kind === 1) { pos++; const [flags, p] = leb(buf, pos); pos = p; [, pos] = leb(buf, pos); if (flags & 1) [, pos] = leb(buf, pos); }
    else if (kind === 2) { const [flags, p] = leb(buf, pos); pos = p; [, pos] = leb(buf, pos); if (flags & 1) [, pos] = leb(buf, pos); }
    else if (kind === 3) pos += 2;
  }
  return funcs;
}

function bodies(buf, sec) {
  let [count, pos] = leb(buf, sec.start);
  const out = [];
  for (let i = 0; i < count; i++) {
    let size;
    [size, pos] = leb(buf, pos);
    out.push({ size, bytes: buf.subarray(pos, pos + size) });
    pos += size;
  }
  return out;
}

function names(buf, sec) {
  const map = new Map();
  let pos = sec.start;
  let n;
  [n, pos] = leb(buf, pos);
  pos += n;  // "name"
  const end = sec.start + sec.size;
  while (pos < end) {
    const kind = buf[pos++];
    let size;
    [size, pos] = leb(buf, pos);
    if (kind === 1) {
      let [count, p] = leb(buf, pos);
      for (let i = 0; i < count; i++) {
        let idx, len;
        [idx, p] = leb(buf, p);
        [len, p] = leb(buf, p);
        map.set(idx, buf.subarray(p, p + len).toString());
        p += len;
      }
    }
    pos += size;
  }
  return map;
}

// Which part of the program a function belongs to, from its demangled name.
function library(name) {
  const n = name.replace(/^(non-virtual thunk to |virtual thunk to |vtable for |typeinfo for )/, '');
  if (/nlohmann/.test(n)) return 'nlohmann-json';
  if (/^(\w+::)*game::/.test(n) || /^game::/.test(n)) return 'game';
  if (/^(plat::web|apps)/.test(n) || /escape_(page|test|tab|audio)/.test(n)) return 'page front-end and bindings';
  if (/^plat::/.test(n)) return 'engine, host, backends';
  if (/^drive::/.test(n)) return 'driver lookup';
  if (/^std::|^__cxa|^__cxxabiv1|^operator (new|delete)|^__gxx|^_Unwind|^__cxx_/.test(n)) return 'C++ library';
  if (/^(void |bool |int |unsigned |char |double |float )?(\w+::)*(std|__1)::/.test(n)) return 'C++ library';
  if (/\(/.test(n) && /::/.test(n)) return 'other C++';
  return 'C library and runtime';
}

const dir = process.argv[2] || 'build/web';
const named = process.argv[3];
let total = 0, totalGz = 0;
for (const f of readdirSync(dir).sort()) {
  const b = readFileSync(join(dir, f));
  total += b.length;
  const z = gz(b);
  totalGz += z;
  console.log(`${f.padEnd(24)} ${String(b.length).padStart(8)} bytes ${String(z).padStart(8)} gzip`);
}
console.log(`${'all files'.padEnd(24)} ${String(total).padStart(8)} bytes ${String(totalGz).padStart(8)} gzip (${(totalGz / 1024).toFixed(1)} KiB)`);

const wasm = readFileSync(join(dir, 'escape.wasm'));
// What the code costs: the page's first download with the pictures' SVG texts taken out.
const noArt = (b) => gz(Buffer.from(b.toString('latin1').replace(/<svg[\s\S]*?<\/svg>/g, ''), 'latin1'));
const first = ['index.html', 'escape.js', 'escape.wasm'].map((f) => readFileSync(join(dir, f)));
console.log(`${'first visit, no pictures'.padEnd(24)} ${' '.repeat(15)}${String(first.reduce((a, b) => a + noArt(b), 0)).padStart(8)} gzip`);
console.log('\nwasm sections (KiB raw, gzip alone):');
for (const s of sections(wasm))
  console.log(`  ${s.name.padEnd(22)} ${kb(s.size)} ${kb(gz(wasm.subarray(s.start, s.start + s.size)))}`);

if (named) {
  const nb = readFileSync(named);
  const secs = sections(nb);
  const imp = importedFunctions(nb, secs.find((s) => s.name === 'import'));
  const code = bodies(nb, secs.find((s) => s.name === 'code'));
  const nm = names(nb, secs.find((s) => s.name === 'custom:name'));
  const raw = code.map((c, i) => nm.get(i + imp) ?? `func${i + imp}`);
  const demangled = execFileSync('llvm-cxxfilt', { input: raw.join('\n'), maxBuffer: 1 << 26 })
    .toString().split('\n');
  const byLib = new Map();
  const fns = code.map((c, i) => ({ name: demangled[i] || raw[i], size: c.size, lib: library(demangled[i] || raw[i]) }));
  for (const f of fns) {
    const e = byLib.get(f.lib) ?? { size: 0, count: 0, parts: [] };
    e.size += f.size; e.count++; e.parts.push(f);
    byLib.set(f.lib, e);
  }
  const all = fns.reduce((a, f) => a + f.size, 0);
  console.log(`\ncode by library (${named}: names kept, so sizes are close to the page's):`);
  for (const [lib, e] of [...byLib].sort((a, b) => b[1].size - a[1].size)) {
    // gzip of the library's bodies alone, as a share of what they compress to together.
    const z = gz(Buffer.concat(e.parts.map((p) => code[fns.indexOf(p)].bytes)));
    console.log(`  ${lib.padEnd(30)} ${kb(e.size)} KiB raw ${kb(z)} gzip alone  ${(100 * e.size / all).toFixed(1).padStart(5)}%  ${e.count} functions`);
  }
  const top = Number(process.env.TOP || 40);
  console.log(`\nlargest ${top} functions (bytes):`);
  for (const f of [...fns].sort((a, b) => b.size - a.size).slice(0, top))
    console.log(`  ${String(f.size).padStart(7)}  [${f.lib}] ${f.name.slice(0, 150)}`);
}
