// Checks the chain objects that chain_antelope_vectors writes against the
// Antelope library (@wharfkit/antelope, pinned in devnode/): the library
// decodes our transaction bytes, encodes them back identically, computes the
// same signing digest over the line's chain id (the all-zero one or a node's)
// and recovers every
// signature to the signer's key; newaccount arguments and names encode alike.
//
// Usage: node antelope_check.js <chain_antelope_vectors> [seed]
// The library is found through NODE_PATH (devnode/node_modules).
// Our bytes are decoded by the layout written out below and by the library's
// own Transaction type, and must agree with both.

'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const {
  ABI, Bytes, Checksum256, Name, PublicKey, Serializer, Signature, Transaction,
} = require('@wharfkit/antelope');

const struct = (name, fields) => ({
  name, base: '', fields: fields.map(([n, type]) => ({ name: n, type })),
});

const abi = ABI.from({
  structs: [
    struct('permission_level', [['actor', 'name'], ['permission', 'name']]),
    struct('action', [['account', 'name'], ['name', 'name'],
      ['authorization', 'permission_level[]'], ['data', 'bytes']]),
    struct('extension', [['type', 'uint16'], ['data', 'bytes']]),
    struct('transaction', [['expiration', 'time_point_sec'], ['ref_block_num', 'uint16'],
      ['ref_block_prefix', 'uint32'], ['max_net_usage_words', 'varuint32'],
      ['max_kcpu_usage', 'uint8'], ['delay_sec', 'varuint32'],
      ['context_free_actions', 'action[]'], ['actions', 'action[]'],
      ['transaction_extensions', 'extension[]']]),
    // The system contract's newaccount arguments.
    struct('key_weight', [['key', 'public_key'], ['weight', 'uint16']]),
    struct('permission_level_weight', [['permission', 'permission_level'], ['weight', 'uint16']]),
    struct('wait_weight', [['wait_sec', 'uint32'], ['weight', 'uint16']]),
    struct('authority', [['threshold', 'uint32'], ['keys', 'key_weight[]'],
      ['accounts', 'permission_level_weight[]'], ['waits', 'wait_weight[]']]),
    struct('newaccount', [['creator', 'name'], ['name', 'name'],
      ['owner', 'authority'], ['active', 'authority']]),
  ],
});

const hexOf = (encodable) => Buffer.from(encodable.array).toString('hex');

function checkTransaction(line) {
  const bytes = Bytes.from(line.bytes, 'hex');
  const ours = Serializer.decode({ data: bytes, type: 'transaction', abi });
  assert.equal(hexOf(Serializer.encode({ object: ours, type: 'transaction', abi })), line.bytes);

  const id = Buffer.from(line.info.head_block_id, 'hex');
  const blockTime = Date.parse(`${line.info.head_block_time}Z`);
  assert.equal(Number(ours.expiration.value), Math.floor(blockTime / 1000) + 30, 'expiration');
  assert.equal(Number(ours.ref_block_num), id.readUInt32BE(0) & 0xffff, 'ref_block_num');
  assert.equal(Number(ours.ref_block_prefix), id.readUInt32LE(8), 'ref_block_prefix');
  assert.equal(Number(ours.max_net_usage_words), line.net_usage_words);
  assert.equal(Number(ours.max_kcpu_usage), line.kcpu_usage);
  assert.equal(Number(ours.delay_sec), line.delay_sec);
  assert.deepEqual(ours.context_free_actions, []);
  assert.deepEqual(ours.transaction_extensions, []);
  assert.equal(ours.actions.length, 1);
  const [action] = ours.actions;
  assert.equal(String(action.account), line.contract);
  assert.equal(String(action.name), line.action);
  assert.equal(String(action.data.hexString), line.data.toLowerCase());
  assert.deepEqual(action.authorization.map((l) => `${l.actor}@${l.permission}`), line.permissions);

  const signingData = Bytes.from(line.chain_id + line.bytes + '00'.repeat(32), 'hex');
  assert.equal(line.preimage, signingData.hexString, 'signing pre-image');
  const standard = Serializer.decode({ data: bytes, type: Transaction });
  assert.equal(hexOf(Serializer.encode({ object: standard })), line.bytes);
  assert.equal(Number(standard.max_cpu_usage_ms), line.kcpu_usage, 'max_cpu_usage_ms');
  const digest = standard.signingDigest(line.chain_id);
  assert.equal(digest.hexString, Checksum256.hash(signingData).hexString, 'signing digest');

  assert.equal(line.packed.compression, 'none');
  assert.equal(line.packed.packed_trx, line.bytes);
  assert.equal(line.packed.packed_context_free_data, '00');
  assert.deepEqual(line.packed.signatures, line.signatures);

  const signer = PublicKey.from(line.public_key);
  assert.ok(line.signatures.length > 0);
  for (const text of line.signatures) {
    const signature = Signature.from(text);
    assert.equal(String(signature), text);
    assert.ok(signature.recoverDigest(digest).equals(signer), `${text} recovers to ${line.public_key}`);
    assert.ok(signature.verifyDigest(digest, signer));
    // The chain takes only canonical signatures.
    const [, r0] = signature.data.array;
    const s0 = signature.data.array[33];
    assert.ok(r0 >= 1 && r0 <= 0x7f && s0 >= 1 && s0 <= 0x7f, `${text} is canonical`);
  }
}

function checkNewAccount(line) {
  const authority = (key) => ({ threshold: 1, keys: [{ key, weight: 1 }], accounts: [], waits: [] });
  const object = {
    creator: line.creator, name: line.name, owner: authority(line.owner), active: authority(line.active),
  };
  assert.equal(line.data, hexOf(Serializer.encode({ object, type: 'newaccount', abi })));
  assert.equal(line.data.length, 204);
}

function checkName(line) {
  assert.equal(line.bytes, hexOf(Serializer.encode({ object: Name.from(line.text) })), line.text);
  const decoded = Serializer.decode({ data: Bytes.from(line.bytes, 'hex'), type: Name });
  assert.equal(String(decoded), line.printed, line.text);
}

const checks = { transaction: checkTransaction, newaccount: checkNewAccount, name: checkName };
const [helper, ...helperArgs] = process.argv.slice(2);
const lines = execFileSync(helper, helperArgs, { encoding: 'utf8', maxBuffer: 1 << 28 })
  .split('\n').filter((l) => l.length > 0).map((l) => JSON.parse(l));
const counts = {};
let seed;
for (const line of lines) {
  if (line.kind === 'seed') {
    seed = line.seed;
    continue;
  }
  try {
    checks[line.kind](line);
  } catch (error) {
    console.error(`seed ${seed}: ${line.kind} ${JSON.stringify(line)}`);
    throw error;
  }
  counts[line.kind] = (counts[line.kind] || 0) + 1;
}
for (const kind of Object.keys(checks)) {
  assert.ok(counts[kind] > 0, `no ${kind} lines`);
}
console.log(`seed ${seed}: checked ${JSON.stringify(counts)}`);
