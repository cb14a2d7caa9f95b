'use strict';
// Each --lie mode spoils the one answer it names and leaves the node's own
// checks as they are.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('child_process');
const path = require('path');
const { ABI, PrivateKey, Serializer } = require('@wharfkit/antelope');
const h = require('./helpers');

async function withLie(args, run) {
  const devnode = await h.startDevnode(args);
  try {
    await run(devnode);
  } finally {
    await devnode.stop();
  }
}

const info = async (devnode) => (await devnode.rpc('/v1/chain/get_info')).json;

test('head-block-id: get_info names a head block id that is not 64 hex digits', () => withLie(['--lie', 'head-block-id'], async (devnode) => {
  const { head_block_id: id, head_block_num: num } = await info(devnode);
  assert.equal(id.length, 64);
  assert.doesNotMatch(id, /^[0-9a-f]{64}$/);
  const block = (await devnode.rpc('/v1/chain/get_block', { block_num_or_id: num })).json;
  assert.match(block.id, /^[0-9a-f]{64}$/);
}));

test('head-block-time: get_info puts the head block two hours ahead of the clock', () => withLie(['--profile', 'today', '--lie', 'head-block-time'], async (devnode) => {
  const ahead = Date.parse(`${(await info(devnode)).head_block_time}Z`) - Date.now();
  assert.ok(Math.abs(ahead - 2 * 3600 * 1000) < 60 * 1000, `${ahead} ms ahead`);
  const action = await h.packedAct(devnode, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'eosio.token', quantity: '1.0000 SYS', memo: '' });
  const reply = await h.push(devnode, h.transaction(await h.header(devnode), [action]));
  assert.equal(h.errorName(reply), 'tx_exp_too_far_exception');
}));

test('chain-id-changes: every second get_info names another chain id', () => withLie(['--profile', 'today', '--lie', 'chain-id-changes'], async (devnode) => {
  const ids = [];
  for (let i = 0; i < 4; i += 1) ids.push((await info(devnode)).chain_id);
  assert.equal(ids[0], h.TODAY_CHAIN_ID.hexString);
  assert.equal(ids[2], ids[0]);
  assert.notEqual(ids[1], ids[0]);
  assert.notEqual(ids[3], ids[0]);
  assert.match(ids[1], /^[0-9a-f]{64}$/);
}));

test('required-keys: get_required_keys adds a key nobody offered or needs', () => withLie(['--lie', 'required-keys'], async (devnode) => {
  const offered = h.DEV_KEY.toPublic().toLegacyString();
  const reply = await devnode.rpc('/v1/chain/get_required_keys', {
    transaction: { actions: [{ account: 'eosio.token', name: 'transfer', authorization: [{ actor: 'eosio', permission: 'active' }], data: '' }] },
    available_keys: [offered],
  });
  assert.equal(reply.json.required_keys.length, 2);
  assert.equal(reply.json.required_keys[0], offered);
  const decoy = reply.json.required_keys[1];
  assert.notEqual(decoy, offered);
  const account = (await devnode.rpc('/v1/chain/get_account', { account_name: 'eosio' })).json;
  assert.ok(account.permissions.every((p) => p.required_auth.keys.every((k) => k.key !== decoy)));
}));

test('foreign-required-key: get_required_keys names an offered key no authority lists', () => withLie(['--profile', 'today', '--lie', 'foreign-required-key'], async (devnode) => {
  const needed = h.DEV_KEY.toPublic().toLegacyString();
  const foreign = PrivateKey.generate('K1');
  const offered = [foreign.toPublic().toLegacyString(), needed];
  const act = await h.packedAct(devnode, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'eosio.token', quantity: '1.0000 SYS', memo: '' });
  const reply = await devnode.rpc('/v1/chain/get_required_keys', {
    transaction: { actions: [act] },
    available_keys: offered,
  });
  assert.deepEqual(reply.json.required_keys, [needed, offered[0]]);
  const account = (await devnode.rpc('/v1/chain/get_account', { account_name: 'eosio' })).json;
  assert.ok(account.permissions.every((p) => p.required_auth.keys.every((k) => k.key !== offered[0])));
  const pushed = await h.push(devnode, h.transaction(await h.header(devnode), [act]), [h.DEV_KEY, foreign]);
  assert.equal(h.errorName(pushed), 'tx_irrelevant_sig', 'the node still checks the truth');
}));

test('abi: get_abi and get_raw_abi describe transfer so that locally packed bytes differ', () => withLie(['--profile', 'today', '--lie', 'abi'], async (devnode) => {
  const told = ABI.from((await devnode.rpc('/v1/chain/get_abi', { account_name: 'eosio.token' })).json.abi);
  const raw = (await devnode.rpc('/v1/chain/get_raw_abi', { account_name: 'eosio.token' })).json;
  assert.ok(Serializer.decode({ data: Buffer.from(raw.abi, 'base64'), type: ABI }).equals(told));
  const truth = ABI.from(require('../abi/eosio.token.abi.json'));
  const args = { from: 'eosio', to: 'eosio.token', quantity: '1.0000 SYS', memo: '' };
  const encode = (abi) => Serializer.encode({ object: args, abi, type: 'transfer' }).hexString;
  assert.notEqual(encode(told), encode(truth));
  assert.deepEqual(told.getStruct('transfer').fields.map((f) => f.name), ['to', 'from', 'quantity', 'memo']);
  const action = await h.packedAct(devnode, 'eosio.token', 'transfer', 'eosio', args);
  const reply = await h.push(devnode, h.transaction(await h.header(devnode), [action]));
  assert.equal(h.errorName(reply), 'missing_auth_exception', 'the node reads the bytes with the true ABI');
}));

test('binargs: abi_json_to_bin packs another recipient', () => withLie(['--lie', 'binargs'], async (devnode) => {
  const abi = ABI.from(require('../abi/eosio.token.abi.json'));
  const args = { from: 'eosio', to: 'alice', quantity: '1.0000 SYS', memo: '' };
  const told = await h.binargs(devnode, 'eosio.token', 'transfer', args);
  const decoded = Serializer.objectify(Serializer.decode({ data: told, abi, type: 'transfer' }));
  assert.equal(decoded.from, 'eosio');
  assert.notEqual(decoded.to, 'alice');
  assert.equal(decoded.quantity, '1.0000 SYS');
}));

test('--lie takes one known mode', async (t) => {
  for (const args of [['--lie', 'everything'], ['--lie', 'abi', '--lie', 'binargs'], ['--profile', 'tomorrow'], ['--chain-id', 'abc']]) {
    await t.test(args.join(' '), () => {
      const run = spawnSync(process.execPath, [path.join(__dirname, '..', 'devnode.js'), '--port', '0', ...args]);
      assert.equal(run.status, 2);
      assert.match(run.stderr.toString(), /^devnode: /);
    });
  }
});
