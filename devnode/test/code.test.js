'use strict';
// setcode and setabi: the checks, the RAM they cost, and what get_abi,
// get_raw_abi, get_code_hash and get_account serve afterwards.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const {
  ABI, Bytes, Checksum256, Serializer,
} = require('@wharfkit/antelope');
const h = require('./helpers');

let devnode;
const owner = h.newKey();
// The smallest module: magic and version, then a custom section of
// padding to make the size.
const wasm = (size) => `0061736d01000000${'00'.repeat(size - 8)}`;
const HELLO_ABI = ABI.from(require('./fixtures/hello.abi.json'));
const helloBytes = Serializer.encode({ object: HELLO_ABI }).hexString;

const action = (...args) => h.actionAs(devnode, ...args);
const run = async (actions, keys = [owner]) => h.push(devnode, h.transaction(await h.header(devnode), actions), keys);
const setcode = (code, account = 'coder') => action('eosio', 'setcode', [`${account}@active`], { account, vmtype: 0, vmversion: 0, code });
const setabi = (abi, account = 'coder') => action('eosio', 'setabi', [`${account}@active`], { account, abi });
const account = async () => (await devnode.rpc('/v1/chain/get_account', { account_name: 'coder' })).json;

before(async () => {
  devnode = await h.startDevnode(['--profile', 'today']);
  const made = await run([
    await action('eosio', 'newaccount', ['eosio@active'], { creator: 'eosio', name: 'coder', owner: h.authorityOf(owner), active: h.authorityOf(owner) }),
    await action('eosio', 'buyrambytes', ['eosio@active'], { payer: 'eosio', receiver: 'coder', bytes: 12000 }),
  ], [h.DEV_KEY]);
  assert.equal(made.status, 202, made.body.toString());
});
after(() => devnode.stop());

test('setcode is refused where a node refuses it, and changes nothing', async (t) => {
  const cases = [
    ['no wasm magic', () => setcode('0102030405060708'), 'wasm_serialization_error', 3070003, /magic/],
    ['another vm type', async () => action('eosio', 'setcode', ['coder@active'], { account: 'coder', vmtype: 1, vmversion: 0, code: wasm(8) }),
      'invalid_contract_vm_type', 3160006, /code should be 0/],
    ['clearing code never set', () => setcode(''), 'set_exact_code', 3160008, /contract is already cleared/],
    ['more RAM than the account has', () => setcode(wasm(2000)), 'ram_usage_exceeded', 3080001,
      /^account coder has insufficient ram; needs 22996 bytes has 13400 bytes$/],
    ['someone else\'s account', async () => action('eosio', 'setcode', ['eosio@active'], { account: 'coder', vmtype: 0, vmversion: 0, code: wasm(8) }),
      'missing_auth_exception', 3090004, /missing authority of coder/],
  ];
  for (const [label, make, name, code, text] of cases) {
    await t.test(label, async () => {
      const reply = await devnode.rpc('/v1/chain/compute_transaction', {
        transaction: h.packed(h.transaction(await h.header(devnode), [await make()]), []),
      });
      assert.equal(h.errorName(reply), name);
      assert.equal(reply.json.error.code, code);
      assert.match(h.errorText(reply), text);
    });
  }
  assert.equal((await devnode.rpc('/v1/chain/get_code_hash', { account_name: 'coder' })).json.code_hash, '0'.repeat(64));
});

test('setcode and setabi cost RAM by size, and the node serves the new code hash and ABI', async () => {
  const before = await account();
  const code = wasm(500);
  const reply = await run([await setcode(code), await setabi(helloBytes)]);
  assert.equal(reply.status, 202, reply.body.toString());
  const after = await account();
  assert.equal(after.ram_usage - before.ram_usage, 500 * 10 + helloBytes.length / 2);
  assert.notEqual(after.last_code_update, before.last_code_update);

  const codeHash = Checksum256.hash(Bytes.from(code, 'hex')).hexString;
  assert.deepEqual((await devnode.rpc('/v1/chain/get_code_hash', { account_name: 'coder' })).json, { account_name: 'coder', code_hash: codeHash });
  const raw = (await devnode.rpc('/v1/chain/get_raw_abi', { account_name: 'coder' })).json;
  assert.equal(Buffer.from(raw.abi, 'base64').toString('hex'), helloBytes);
  assert.equal(raw.abi_hash, Checksum256.hash(Bytes.from(helloBytes, 'hex')).hexString);
  assert.equal(raw.code_hash, codeHash);
  const served = (await devnode.rpc('/v1/chain/get_abi', { account_name: 'coder' })).json.abi;
  assert.ok(ABI.from(served).equals(HELLO_ABI));

  const again = await run([await setcode(code)]);
  assert.equal(h.errorName(again), 'set_exact_code');
  assert.match(h.errorText(again), /contract is already running this version of code/);
});

test('an action of a contract set by setabi is read by its ABI', async () => {
  const args = { who: 'coder', times: 3, loud: true };
  const reply = await run([await action('coder', 'greet', ['coder@active'], args)]);
  assert.equal(reply.status, 202, reply.body.toString());
  assert.deepEqual(reply.json.processed.action_traces[0].act.data, args);
  assert.ok(reply.json.processed.action_traces[0].receipt.code_sequence >= 1);
});

test('setabi of bytes that hold no ABI is refused; empty bytes clear it', async () => {
  const bad = await run([await setabi('0102')]);
  assert.equal(h.errorName(bad), 'abi_exception');
  const cleared = await run([await setabi('')]);
  assert.equal(cleared.status, 202, cleared.body.toString());
  assert.deepEqual((await devnode.rpc('/v1/chain/get_abi', { account_name: 'coder' })).json, { account_name: 'coder' });
  const cleanCode = await run([await setcode('')]);
  assert.equal(cleanCode.status, 202, cleanCode.body.toString());
  assert.equal((await devnode.rpc('/v1/chain/get_code_hash', { account_name: 'coder' })).json.code_hash, '0'.repeat(64));
});

test('get_code_hash of the built-in contracts, an unknown account, and in 2018', async () => {
  const token = (await devnode.rpc('/v1/chain/get_code_hash', { account_name: 'eosio.token' })).json;
  assert.equal(token.code_hash, (await devnode.rpc('/v1/chain/get_raw_abi', { account_name: 'eosio.token' })).json.code_hash);
  assert.notEqual(token.code_hash, '0'.repeat(64));
  const unknown = await devnode.rpc('/v1/chain/get_code_hash', { account_name: 'nosuch' });
  assert.equal(unknown.status, 400);
  assert.equal(h.errorName(unknown), 'account_query_exception');
  const old = await h.startDevnode(['--profile', '2018']);
  try {
    assert.equal((await old.rpc('/v1/chain/get_code_hash', { account_name: 'eosio' })).status, 404);
  } finally {
    await old.stop();
  }
});
