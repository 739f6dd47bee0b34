// Rewrites a wasm's data segments as a few long ones, split only at long runs of zeros.
// The optimiser packs memory into hundreds of segments to skip every short run of zeros; each
// segment's header (its offset and length) is a few bytes that gzip cannot compress, and the
// zeros they skip cost it almost nothing. The memory a page starts with is the same byte for
// byte. Only active segments of memory 0 at constant offsets are taken; anything else fails.
//   node cmake/pack_data.mjs FILE.wasm
import { readFileSync, writeFileSync } from 'node:fs';

const kGap = 1024;  // zeros this long or longer are left out between segments
const file = process.argv[2];
const wasm = readFileSync(file);

function uleb(buf, pos) {
  let v = 0, shift = 0, b;
  do {
    b = buf[pos++];
    v += (b & 0x7f) * 2 ** shift;
    shift += 7;
  } while (b & 0x80);
  return [v, pos];
}
function sleb32(buf, pos) {
  let v = 0, shift = 0, b;
  do {
    b = buf[pos++];
    v |= (b & 0x7f) << shift;
    shift += 7;
  } while (b & 0x80);
  if (shift < 32 && (b & 0x40)) v |= -1 << shift;
  return [v, pos];
}
const putUleb = (v) => {
  const out = [];
  do {
    let b = v & 0x7f;
    v = Math.floor(v / 128);
    if (v) b |= 0x80;
    out.push(b);
  } while (v);
  return out;
};
const putSleb32 = (v) => {
  const out = [];
  for (;;) {
    const b = v & 0x7f;
    v >>= 7;
    if ((v === 0 && !(b & 0x40)) || (v === -1 && (b & 0x40))) return [...out, b];
    out.push(b | 0x80);
  }
};
const fail = (why) => {
  console.error(`pack_data: ${file}: ${why}`);
  process.exit(1);
};

if (wasm.readUInt32LE(0) !== 0x6d736100) fail('not a wasm file');
const sections = [];
for (let pos = 8; pos < wasm.length;) {
  const start = pos;
  const id = wasm[pos++];
  let size;
  [size, pos] = uleb(wasm, pos);
  sections.push({ id, start, body: pos, end: pos + size });
  pos += size;
}
const data = sections.find((s) => s.id === 11);
if (!data) process.exit(0);

// The memory the segments fill, from the lowest address written to the highest.
let [count, pos] = uleb(wasm, data.body);
const segments = [];
for (let i = 0; i < count; i++) {
  if (wasm[pos++] !== 0) fail('a segment is not active in memory 0');
  if (wasm[pos++] !== 0x41) fail('a segment offset is not a constant');
  let at, len;
  [at, pos] = sleb32(wasm, pos);
  if (wasm[pos++] !== 0x0b) fail('a segment offset is not a constant');
  [len, pos] = uleb(wasm, pos);
  segments.push({ at: at >>> 0, bytes: wasm.subarray(pos, pos + len) });
  pos += len;
}
if (pos !== data.end) fail('the data section does not end with its last segment');
if (!segments.length) process.exit(0);
const low = Math.min(...segments.map((s) => s.at));
const high = Math.max(...segments.map((s) => s.at + s.bytes.length));
const memory = Buffer.alloc(high - low);
for (const s of segments) s.bytes.copy(memory, s.at - low);

// Runs of bytes split at zeros of kGap or more.
const runs = [];
for (let i = 0; i < memory.length;) {
  while (i < memory.length && memory[i] === 0) i++;
  if (i === memory.length) break;
  let end = i, zeros = 0;
  for (; end < memory.length && zeros < kGap; end++) zeros = memory[end] === 0 ? zeros + 1 : 0;
  end -= zeros;
  runs.push({ at: low + i, bytes: memory.subarray(i, end) });
  i = end;
}

const body = [Buffer.from(putUleb(runs.length))];
for (const r of runs) {
  body.push(Buffer.from([0, 0x41, ...putSleb32(r.at | 0), 0x0b, ...putUleb(r.bytes.length)]));
  body.push(r.bytes);
}
const newData = Buffer.concat(body);
const out = [wasm.subarray(0, 8)];
for (const s of sections) {
  if (s.id === 11) {
    out.push(Buffer.from([11, ...putUleb(newData.length)]), newData);
  } else if (s.id === 12) {
    const n = Buffer.from(putUleb(runs.length));
    out.push(Buffer.from([12, ...putUleb(n.length)]), n);
  } else {
    out.push(wasm.subarray(s.start, s.end));
  }
}
writeFileSync(file, Buffer.concat(out));
