'use strict';
// Writes rows.json, the ABI serializer's table of cases, and the binary
// forms of the test ABIs, with every expected byte string computed by the
// Antelope library (@wharfkit/antelope, pinned in devnode/), never by our
// own code. Run again after changing the cases:
//
//   NODE_PATH=devnode/node_modules node tests/abi/make_rows.js
//
// A row is [abi, type, json] or [abi, type, json, canonical] when our
// unpack writes the value in another form than the one packed (a legacy
// key text, an integer given as a string).
const fs = require('fs');
const path = require('path');
const { ABI, PrivateKey, Serializer, Checksum256 } = require('@wharfkit/antelope');

const here = __dirname;
const devnodeAbi = path.join(here, '..', '..', 'devnode', 'abi');
const abis = {
  test: ABI.from(JSON.parse(fs.readFileSync(path.join(here, 'test.abi.json'), 'utf8'))),
  token: ABI.from(JSON.parse(fs.readFileSync(path.join(devnodeAbi, 'eosio.token.abi.json'), 'utf8'))),
  eosio: ABI.from(JSON.parse(fs.readFileSync(path.join(devnodeAbi, 'eosio.abi.json'), 'utf8'))),
};

const key = PrivateKey.from('5KQwrPbwdL6PhXujxW37FSSQZ1JiwsST4cqQzDeyXtP79zkvFD3');
const publicKey = String(key.toPublic());
const legacyKey = key.toPublic().toLegacyString();
const signature = String(key.signDigest(Checksum256.hash(Buffer.from('ferrowick'))));
const long = 'x'.repeat(200);
const authority = { threshold: 1, keys: [{ key: publicKey, weight: 1 }], accounts: [], waits: [] };
const everything = {
  b: true, i8: -128, u8: 255, i16: -32768, u16: 65535, i32: -2147483648, u32: 4294967295,
  i64: '-9223372036854775808', u64: '18446744073709551615',
  i128: '-170141183460469231731687303715884105728', u128: '340282366920938463463374607431768211455',
  vi: -1, vu: 300, f32: 1.5, f64: -0.1, f128: '0x0000000000000000000000000000ff3f',
  tp: '2024-01-31T12:00:00.500', tps: '2106-02-07T06:28:15', bt: '2020-06-01T10:00:00.500',
  n: 'eosio.token', by: '00ff10', s: 'héllo ✓', c160: '11'.repeat(20), c256: 'ab'.repeat(32), c512: '0f'.repeat(64),
  pk: publicKey, sig: signature, sc: 'SYS', sym: '4,SYS', a: '-1.0000 SYS',
  ea: { quantity: '1.0000 SYS', contract: 'eosio.token' },
};

const rows = [
  ['test', 'bool', true], ['test', 'bool', false],
  ['test', 'int8', -128], ['test', 'int8', 127], ['test', 'uint8', 0], ['test', 'uint8', 255],
  ['test', 'int16', -32768], ['test', 'int16', 32767], ['test', 'uint16', 65535],
  ['test', 'int32', -2147483648], ['test', 'int32', 2147483647], ['test', 'uint32', 4294967295],
  ['test', 'int64', '-9223372036854775808'], ['test', 'int64', '9223372036854775807'], ['test', 'int64', -5],
  ['test', 'int64', '-4294967296'], ['test', 'int64', '-4294967295', -4294967295],
  ['test', 'uint64', '18446744073709551615'], ['test', 'uint64', 0], ['test', 'uint64', '5', 5],
  ['test', 'uint64', 4294967296, '4294967296'],
  ['test', 'int128', '-170141183460469231731687303715884105728'],
  ['test', 'int128', '170141183460469231731687303715884105727'], ['test', 'int128', -1],
  ['test', 'uint128', '340282366920938463463374607431768211455'], ['test', 'uint128', 0],
  ['test', 'varint32', -1], ['test', 'varint32', 0], ['test', 'varint32', -64], ['test', 'varint32', 64],
  ['test', 'varint32', -2147483648], ['test', 'varint32', 2147483647],
  ['test', 'varuint32', 0], ['test', 'varuint32', 127], ['test', 'varuint32', 128], ['test', 'varuint32', 4294967295],
  ['test', 'float32', 1.5], ['test', 'float32', -0.1], ['test', 'float32', 3.4028234663852886e38, 3.4028235e38],
  ['test', 'float32', 'NaN'], ['test', 'float32', 'Infinity'], ['test', 'float32', '-Infinity'],
  ['test', 'float64', 0.1], ['test', 'float64', 1e308], ['test', 'float64', 5e-324], ['test', 'float64', -2.5],
  ['test', 'float64', 'NaN'], ['test', 'float64', '-Infinity'],
  ['test', 'float128', '0x0000000000000000000000000000ff3f'],
  ['test', 'float128', '000102030405060708090a0b0c0d0e0f', '0x000102030405060708090a0b0c0d0e0f'],
  ['test', 'time_point', '1970-01-01T00:00:00.000'], ['test', 'time_point', '2024-01-31T12:00:00.500'],
  ['test', 'time_point', '1969-12-31T23:59:59.999'], ['test', 'time_point', '2255-06-05T23:47:34.740'],
  ['test', 'time_point_sec', '1970-01-01T00:00:00'], ['test', 'time_point_sec', '2106-02-07T06:28:15'],
  ['test', 'time_point_sec', '2024-02-29T08:30:00'],
  ['test', 'block_timestamp_type', '2000-01-01T00:00:00.000'],
  ['test', 'block_timestamp_type', '2020-06-01T10:00:00.500'],
  ['test', 'name', ''], ['test', 'name', 'eosio'], ['test', 'name', 'eosio.token'], ['test', 'name', 'a.b.c'],
  ['test', 'name', '.abc'], ['test', 'name', 'zzzzzzzzzzzzj'], ['test', 'name', '123451234512'],
  ['test', 'name', '1.........5'],
  ['test', 'bytes', ''], ['test', 'bytes', '00ff10'], ['test', 'bytes', 'ABCDEF', 'abcdef'],
  ['test', 'bytes', 'aa'.repeat(200)],
  ['test', 'string', ''], ['test', 'string', 'héllo ✓'], ['test', 'string', long],
  ['test', 'string', 'a\u0000b'], ['test', 'string', 'y'.repeat(127)], ['test', 'string', 'z'.repeat(128)],
  ['test', 'string', 'w'.repeat(16384)],
  ['test', 'checksum160', '11'.repeat(20)], ['test', 'checksum256', 'ab'.repeat(32)],
  ['test', 'checksum256', 'AB'.repeat(32), 'ab'.repeat(32)], ['test', 'checksum512', '0f'.repeat(64)],
  ['test', 'public_key', publicKey], ['test', 'public_key', legacyKey, publicKey],
  ['test', 'signature', signature],
  ['test', 'symbol_code', 'SYS'], ['test', 'symbol_code', 'ABCDEFG'], ['test', 'symbol_code', 'A'],
  ['test', 'symbol', '4,SYS'], ['test', 'symbol', '0,A'], ['test', 'symbol', '18,MAXP'],
  ['test', 'asset', '1.0000 SYS'], ['test', 'asset', '-1.0000 SYS'], ['test', 'asset', '0 ZERO'],
  ['test', 'asset', '5 NOPREC'], ['test', 'asset', '1.000000000000000000 ETH'],
  ['test', 'asset', '-0.000000000000000001 ETH'], ['test', 'asset', '0.0001 EOS'],
  ['test', 'asset', '9223372036854775807 MAX'], ['test', 'asset', '-922337203685477.5808 MIN'],
  ['test', 'extended_asset', { quantity: '1.0000 SYS', contract: 'eosio.token' }],
  ['test', 'int8[]', []], ['test', 'int8[]', [1, -1, 127]], ['test', 'string[]', ['a', '', long]],
  ['test', 'uint8?', null], ['test', 'uint8?', 5], ['test', 'asset[]?', ['1.0000 SYS']],
  ['test', 'account_name', 'alice'], ['test', 'amounts', ['1.0000 SYS', '2.00 EUR']],
  ['test', 'maybe_note', null], ['test', 'maybe_note', 'hi'],
  ['test', 'number_or_text', ['uint16', 7]], ['test', 'number_or_text', ['string', 'seven']],
  ['test', 'number_or_text', ['account_name', 'alice']],
  ['test', 'number_or_text', ['derived_choice', ['int8[]', [1, 2]]]],
  ['test', 'number_or_text', ['derived_choice', ['base_part', { owner: 'bob' }]]],
  ['test', 'base_part', { owner: 'bob' }], ['test', 'middle_part', { owner: 'bob', id: 7 }],
  ['test', 'derived', {
    owner: 'bob', id: '18446744073709551615', tags: ['x', 'y'], note: 'n', choice: ['uint16', 1],
    funds: ['1.0000 SYS'], later: 9, latest: 'end',
  }],
  ['test', 'derived', {
    owner: 'bob', id: 1, tags: [], note: null, choice: ['string', ''], funds: [], later: 9, latest: null,
  }],
  ['test', 'derived', {
    owner: 'bob', id: 1, tags: [], note: null, choice: ['string', ''], funds: [], later: null, latest: null,
  }],
  ['test', 'derived', { owner: 'bob', id: 1, tags: [], choice: ['uint16', 2], funds: [] },
    { owner: 'bob', id: 1, tags: [], note: null, choice: ['uint16', 2], funds: [], later: null, latest: null }],
  ['test', 'tree', { label: 'root', kids: [{ label: 'a', kids: [] }, { label: 'b', kids: [{ label: 'c', kids: [] }] }] }],
  ['test', 'everything', everything],
  ['test', 'buyrambytes', { payer: 'alice', receiver: 'bob', bytes: 8192 }],
  ['test', 'delegatebw', {
    from: 'alice', receiver: 'bob', stake_net_quantity: '1.0000 SYS', stake_cpu_quantity: '10.0000 SYS', transfer: false,
  }],
  ['token', 'transfer', { from: 'alice', to: 'bob', quantity: '1.0000 SYS', memo: 'thanks' }],
  ['token', 'transfer', { from: 'eosio.token', to: 'zzzzzzzzzzzzj', quantity: '-0.0001 EOS', memo: long }],
  ['token', 'create', { issuer: 'eosio', maximum_supply: '1000000000.0000 SYS' }],
  ['eosio', 'newaccount', { creator: 'eosio', name: 'alice', owner: authority, active: authority }],
];

const hexOf = (bytes) => Buffer.from(bytes.array).toString('hex');
const out = rows.map(([abi, type, json, canonical]) => {
  let hex;
  try {
    hex = hexOf(Serializer.encode({ object: json, type, abi: abis[abi] }));
  } catch (error) {
    throw new Error(`${type} ${JSON.stringify(json).slice(0, 80)}: ${error.message}`);
  }
  const row = { abi, type, json, hex };
  if (canonical !== undefined) row.canonical = canonical;
  return row;
});
fs.writeFileSync(path.join(here, 'rows.json'), `${JSON.stringify(out, null, 1)}\n`);
fs.writeFileSync(path.join(here, 'test.abi.hex'), `${hexOf(Serializer.encode({ object: abis.test }))}\n`);
fs.writeFileSync(path.join(here, 'eosio.token.abi.hex'), `${hexOf(Serializer.encode({ object: abis.token }))}\n`);

// Seeds of AbiSerializerFuzzer: the test ABI (JSON or binary), a type and
// a payload, NUL-separated; some payloads packed, some JSON.
const seeds = path.join(here, '..', '..', 'fuzz', 'corpus', 'AbiSerializerFuzzer');
fs.mkdirSync(seeds, { recursive: true });
const abiText = JSON.stringify(JSON.parse(fs.readFileSync(path.join(here, 'test.abi.json'), 'utf8')));
const abiBinary = Buffer.from(Serializer.encode({ object: abis.test }).array);
const seedTypes = ['everything', 'derived', 'tree', 'number_or_text', 'asset[]?', 'extended_asset'];
let seed = 0;
for (const row of out.filter((r) => r.abi === 'test' && seedTypes.includes(r.type))) {
  const abiPart = seed % 2 === 0 ? Buffer.from(abiText) : abiBinary;
  const payload = seed % 3 === 2 ? Buffer.from(JSON.stringify(row.json)) : Buffer.from(row.hex, 'hex');
  fs.writeFileSync(path.join(seeds, `seed${seed}`), Buffer.concat([abiPart, Buffer.from([0]),
    Buffer.from(row.type), Buffer.from([0]), payload]));
  seed += 1;
}
console.log(`${out.length} rows, ${seed} fuzz seeds`);
