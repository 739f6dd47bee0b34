// The page's data segments packed after the link: the same memory, fewer segments, and
// anything the packer does not understand refused rather than rewritten.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const packer = new URL('../../cmake/pack_data.mjs', import.meta.url).pathname;

const uleb = (v) => {
  const out = [];
  do {
    let b = v & 0x7f;
    v = Math.floor(v / 128);
    if (v) b |= 0x80;
    out.push(b);
  } while (v);
  return out;
};
const sleb = (v) => {
  const out = [];
  for (;;) {
    const b = v & 0x7f;
    v >>= 7;
    if ((v === 0 && !(b & 0x40)) || (v === -1 && (b & 0x40))) return [...out, b];
    out.push(b | 0x80);
  }
};
const section = (id, bytes) => [id, ...uleb(bytes.length), ...bytes];

// A module with one page of memory, exported as "m", filled by these segments; a segment
// given as { passive } is a passive one.
function module(segments) {
  const data = [...uleb(segments.length)];
  for (const s of segments) {
    if (s.passive) data.push(1, ...uleb(s.bytes.length), ...s.bytes);
    else data.push(0, 0x41, ...sleb(s.at), 0x0b, ...uleb(s.bytes.length), ...s.bytes);
  }
  return Buffer.from([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    ...section(5, [1, 0, 1]),
    ...section(7, [1, 1, 0x6d, 2, 0]),
    ...section(12, uleb(segments.length)),
    ...section(11, data),
  ]);
}
const memoryOf = async (wasm) =>
  new Uint8Array((await WebAssembly.instantiate(wasm)).instance.exports.m.buffer).slice();
function segmentCount(wasm) {
  for (let pos = 8; pos < wasm.length;) {
    const id = wasm[pos++];
    let size = 0, shift = 0, b;
    do { b = wasm[pos++]; size += (b & 0x7f) * 2 ** shift; shift += 7; } while (b & 0x80);
    if (id === 11) return wasm[pos];
    pos += size;
  }
  return 0;
}
function packed(wasm) {
  const file = join(mkdtempSync(join(tmpdir(), 'pack-data-')), 'm.wasm');
  writeFileSync(file, wasm);
  const run = spawnSync('node', [packer, file], { encoding: 'utf8' });
  return { status: run.status, stderr: run.stderr, wasm: readFileSync(file) };
}

test('the memory is the same byte for byte, split only at long runs of zeros', async () => {
  const wasm = module([
    { at: 100, bytes: [1, 2, 3] },      // an offset whose one byte would read as negative
    { at: 105, bytes: [4] },            // two zeros after the first: joined
    { at: 1000, bytes: [0, 0, 5, 0] },  // zeros inside a segment and short of the gap
    { at: 2100, bytes: [6, 7] },        // 1,096 zeros before: a segment of its own
    { at: 60000, bytes: [8] },          // an offset of three bytes
    { at: 60001, bytes: [9, 10] },
  ]);
  const out = packed(wasm);
  assert.equal(out.status, 0, out.stderr);
  assert.ok(WebAssembly.validate(out.wasm));
  assert.deepEqual(await memoryOf(out.wasm), await memoryOf(wasm));
  assert.equal(segmentCount(out.wasm), 3);
});

test('a segment it cannot read is refused and the file left as it was', () => {
  const wasm = module([{ at: 16, bytes: [1] }, { passive: true, bytes: [2] }]);
  const out = packed(wasm);
  assert.notEqual(out.status, 0);
  assert.match(out.stderr, /not active/);
  assert.deepEqual(out.wasm, wasm);
});
