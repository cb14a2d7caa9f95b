'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('child_process');
const path = require('path');
const h = require('./helpers');

const DEVNODE = path.join(__dirname, '..', 'devnode.js');

test('get_info reports a growing chain in the agreed forms', async () => {
  const devnode = await h.startDevnode();
  try {
    const first = (await devnode.rpc('/v1/chain/get_info')).json;
    await new Promise((r) => setTimeout(r, 200));
    const later = (await devnode.rpc('/v1/chain/get_info')).json;
    assert.equal(first.chain_id, '0'.repeat(64));
    assert.ok(later.head_block_num > first.head_block_num);
    for (const info of [first, later]) {
      assert.match(info.head_block_id, /^[0-9a-f]{64}$/);
      assert.equal(parseInt(info.head_block_id.slice(0, 8), 16), info.head_block_num);
      assert.match(info.head_block_time, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$/);
      assert.ok(info.last_irreversible_block_num <= info.head_block_num);
      assert.equal(parseInt(info.last_irreversible_block_id.slice(0, 8), 16), info.last_irreversible_block_num);
      assert.equal(typeof info.server_version, 'string');
      assert.equal(info.head_block_producer, 'eosio');
    }
    assert.ok(Date.parse(`${later.head_block_time}Z`) > Date.parse(`${first.head_block_time}Z`));
    const block = (await devnode.rpc('/v1/chain/get_block', { block_num_or_id: later.head_block_num })).json;
    assert.equal(block.previous, (await devnode.rpc('/v1/chain/get_block', { block_num_or_id: later.head_block_num - 1 })).json.id);
  } finally {
    await devnode.stop();
  }
});

test('an older kept block still serves as reference block', async () => {
  const devnode = await h.startDevnode();
  try {
    const old = await h.header(devnode);
    await new Promise((r) => setTimeout(r, 300));
    const action = await h.act(devnode, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'eosio.token', quantity: '1.0000 SYS', memo: '' });
    const fresh = await h.header(devnode);
    const reply = await h.push(devnode, h.transaction({ ...old, expiration: fresh.expiration }, [action]));
    assert.equal(reply.status, 200, reply.body.toString());
  } finally {
    await devnode.stop();
  }
});

test('a genesis key given on the command line owns eosio', async () => {
  const key = h.newKey();
  const devnode = await h.startDevnode(['--genesis-key', key.toPublic().toLegacyString()]);
  try {
    const account = (await devnode.rpc('/v1/chain/get_account', { account_name: 'eosio' })).json;
    assert.equal(account.permissions[0].required_auth.keys[0].key, key.toPublic().toLegacyString());
    assert.equal((await h.transfer(devnode, 'eosio', 'eosio.token', '1.0000 SYS', [key])).status, 200);
    // Another memo, or the same transaction as the one just accepted would be a duplicate.
    const devKeyTransfer = await h.transfer(devnode, 'eosio', 'eosio.token', '1.0000 SYS', [h.DEV_KEY], 'dev key');
    assert.equal(h.errorName(devKeyTransfer), 'unsatisfied_authorization');
  } finally {
    await devnode.stop();
  }
});

function run(args) {
  return new Promise((resolve) => {
    const proc = spawn(process.execPath, [DEVNODE, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
    let err = '';
    proc.stderr.on('data', (d) => { err += d; });
    proc.on('exit', (code) => resolve({ code, err }));
  });
}

test('bad command lines are refused before listening', async (t) => {
  const cases = [
    ['an unknown option', ['--nope']],
    ['a port out of range', ['--port', '70000']],
    ['a block time of zero', ['--block-ms', '0']],
    ['a genesis key that is no key', ['--genesis-key', 'EOS123']],
    ['an unknown fault mode', ['--fault', 'explode']],
    ['a slow fault without delay', ['--fault', 'slow']],
    ['an ABI file that is missing', ['--abi', 'hello=/nonexistent.json']],
    ['an ABI without account', ['--abi', 'hello.json']],
    ['an option without its value', ['--port']],
  ];
  for (const [label, args] of cases) {
    await t.test(label, async () => {
      const { code, err } = await run(['--port', '0', ...args]);
      assert.equal(code, 2);
      assert.match(err, /^devnode: /);
    });
  }
});

test('SIGINT stops the node cleanly', async () => {
  const devnode = await h.startDevnode();
  const exited = new Promise((resolve) => devnode.proc.once('exit', resolve));
  devnode.proc.kill('SIGINT');
  assert.equal(await exited, 0);
});
