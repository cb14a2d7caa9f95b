// Checks the ABI serializer against the Antelope library (@wharfkit/antelope,
// pinned in devnode/): for every row of rows.json the library encodes the
// row's JSON into exactly the bytes abi_vectors packed, and decodes those
// bytes into the JSON abi_vectors unpacked. The test ABIs go to abi_vectors
// in the binary form the library writes, and packing by them must give the
// same bytes. abi_vectors adds the action templates that pack (of
// eosio.token and template.abi.json) as rows of their own.
//
// Usage: node antelope_abi_check.js <abi_vectors> <rows.json>
// The library is found through NODE_PATH (devnode/node_modules).

'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { ABI, Serializer } = require('@wharfkit/antelope');

const [helper, rowsFile] = process.argv.slice(2);
const here = path.dirname(rowsFile);
const abiFiles = {
  test: path.join(here, 'test.abi.json'),
  template: path.join(here, 'template.abi.json'),
  token: path.join(here, '..', '..', 'devnode', 'abi', 'eosio.token.abi.json'),
  eosio: path.join(here, '..', '..', 'devnode', 'abi', 'eosio.abi.json'),
};
const abis = {};
for (const [name, file] of Object.entries(abiFiles)) abis[name] = ABI.from(JSON.parse(fs.readFileSync(file, 'utf8')));

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'abi-check-'));
const binaryArgs = Object.keys(abis).map((name) => {
  const file = path.join(folder, `${name}.abi.hex`);
  fs.writeFileSync(file, Buffer.from(Serializer.encode({ object: abis[name] }).array).toString('hex'));
  return `${name}=${file}`;
});

// The library writes float32 with toFixed(7) and float64 with toString,
// both as strings; we write JSON numbers: the same float32 (the shortest
// text that reads back as it) or float64. The bytes are compared exactly
// above, so this only checks the text form.
function sameJson(ours, theirs) {
  if (typeof ours === 'number' && typeof theirs === 'string' && /^-?\d+(\.\d+)?(e[+-]\d+)?$/.test(theirs)) {
    const value = Number(theirs);
    return value === ours || Math.fround(value) === Math.fround(ours);
  }
  if (Array.isArray(ours) && Array.isArray(theirs)) {
    return ours.length === theirs.length && ours.every((v, i) => sameJson(v, theirs[i]));
  }
  if (ours && theirs && typeof ours === 'object' && typeof theirs === 'object') {
    const keys = Object.keys(ours);
    return keys.length === Object.keys(theirs).length && keys.every((k) => sameJson(ours[k], theirs[k]));
  }
  return ours === theirs;
}

const lines = execFileSync(helper, [rowsFile, ...binaryArgs], { encoding: 'utf8', maxBuffer: 1 << 28 })
  .split('\n').filter((l) => l.length > 0).map((l) => JSON.parse(l));
fs.rmSync(folder, { recursive: true });
assert.ok(lines.length > 100, 'too few rows');
assert.ok(lines.some((l) => l.abi === 'template'), 'no action template rows');
for (const line of lines) {
  const where = `${line.abi} ${line.type} ${JSON.stringify(line.json).slice(0, 100)}`;
  assert.equal(line.error, '', where);
  const abi = abis[line.abi];
  const theirs = Buffer.from(Serializer.encode({ object: line.json, type: line.type, abi }).array).toString('hex');
  assert.equal(line.hex, theirs, `packed bytes: ${where}`);
  assert.equal(line.hexByBinaryAbi, theirs, `packed by the binary ABI: ${where}`);
  const decoded = JSON.parse(JSON.stringify(Serializer.decode({ data: line.hex, type: line.type, abi })));
  assert.ok(sameJson(line.unpacked, decoded),
    `unpacked: ${where}: ours ${JSON.stringify(line.unpacked).slice(0, 300)}, theirs ${JSON.stringify(decoded).slice(0, 300)}`);
}
console.log(`checked ${lines.length} rows`);
