'use strict';
// What tells the two profiles apart: chain id, header layout, endpoints,
// statuses and error shapes.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const {
  ABI, Bytes, Checksum256, Serializer, Transaction,
} = require('@wharfkit/antelope');
const { WireTransaction } = require('../lib/wireTransaction');
const h = require('./helpers');

let today;
let old;
before(async () => {
  [today, old] = await Promise.all([h.startDevnode(['--profile', 'today']), h.startDevnode(['--profile', '2018'])]);
});
after(() => Promise.all([today.stop(), old.stop()]));

async function transferTrx(devnode, quantity = '0.0001 SYS') {
  const action = await h.packedAct(devnode, 'eosio.token', 'transfer', 'eosio',
    { from: 'eosio', to: 'eosio.token', quantity, memo: '' });
  return h.transaction(await h.header(devnode), [action]);
}

function pushSigned(devnode, trx, chainId) {
  return devnode.rpc('/v1/chain/push_transaction', h.packed(trx, h.signatures(trx, [h.DEV_KEY], chainId)));
}

test('each profile signs over its own chain id and refuses the other', async (t) => {
  const cases = [
    ['today', () => today, h.TODAY_CHAIN_ID, h.CHAIN_ID, 202, 401],
    ['2018', () => old, h.CHAIN_ID, h.TODAY_CHAIN_ID, 200, 500],
  ];
  for (const [label, devnode, own, other, accepted, refused] of cases) {
    await t.test(label, async () => {
      const info = (await devnode().rpc('/v1/chain/get_info')).json;
      assert.equal(info.chain_id, own.hexString);
      const good = await pushSigned(devnode(), await transferTrx(devnode()), own);
      assert.equal(good.status, accepted, good.body.toString());
      const bad = await pushSigned(devnode(), await transferTrx(devnode(), '0.0002 SYS'), other);
      assert.equal(bad.status, refused);
      assert.equal(h.errorName(bad), 'unsatisfied_authorization');
      assert.equal(bad.json.code, refused);
    });
  }
});

test('without --profile the node is today\'s: its chain id, no abi_json_to_bin, a push answered 202', async () => {
  const devnode = await h.startDevnodeAsIs([]);
  try {
    assert.equal((await devnode.rpc('/v1/chain/get_info')).json.chain_id, h.TODAY_CHAIN_ID.hexString);
    assert.equal((await devnode.rpc('/v1/chain/abi_json_to_bin', { code: 'eosio.token', action: 'transfer', args: {} })).status, 404);
    assert.equal((await pushSigned(devnode, await transferTrx(devnode), h.TODAY_CHAIN_ID)).status, 202);
  } finally {
    await devnode.stop();
  }
});

test('--chain-id sets the chain id signatures are checked over', async () => {
  const chainId = Checksum256.hash(Bytes.from('another chain', 'utf8')).hexString;
  const devnode = await h.startDevnode(['--profile', 'today', '--chain-id', chainId.toUpperCase()]);
  try {
    assert.equal((await devnode.rpc('/v1/chain/get_info')).json.chain_id, chainId);
    assert.equal((await pushSigned(devnode, await transferTrx(devnode), Checksum256.from(chainId))).status, 202);
    assert.equal((await pushSigned(devnode, await transferTrx(devnode, '0.0002 SYS'), h.TODAY_CHAIN_ID)).status, 401);
  } finally {
    await devnode.stop();
  }
});

test('today reads max_cpu_usage_ms as one byte, so 200 is accepted; 2018 reads a varint', async () => {
  const action = await h.packedAct(today, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'eosio.token', quantity: '0.0003 SYS', memo: '' });
  const trx = Transaction.from({ ...(await h.header(today)), max_cpu_usage_ms: 200, actions: [action] });
  assert.equal(Serializer.encode({ object: trx }).hexString.slice(20, 26), '00c800');
  const reply = await pushSigned(today, trx, h.TODAY_CHAIN_ID);
  assert.equal(reply.status, 202, reply.body.toString());
  assert.equal(reply.json.processed.action_traces[0].act.data.quantity, '0.0003 SYS');

  const oldTrx = Transaction.from({ ...(await h.header(old)), max_cpu_usage_ms: 200, actions: [action] });
  assert.equal(h.errorName(await pushSigned(old, oldTrx, h.CHAIN_ID)), 'packed_transaction_type_exception');
});

test('a transaction in the 2018 varint layout with a two-byte kilo-CPU field does not decode today', async () => {
  const action = await h.packedAct(today, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'eosio.token', quantity: '0.0004 SYS', memo: '' });
  const trx = WireTransaction.from({
    ...(await h.header(today)), max_net_usage_words: 0, max_kcpu_usage: 200, delay_sec: 0, context_free_actions: [], actions: [action], transaction_extensions: [],
  });
  const bytes = Serializer.encode({ object: trx });
  const digest = Checksum256.hash(Bytes.from(h.TODAY_CHAIN_ID.array).appending(bytes).appending(new Uint8Array(32)));
  const reply = await today.rpc('/v1/chain/push_transaction', {
    compression: 'none', packed_context_free_data: '', packed_trx: bytes.hexString, signatures: [h.DEV_KEY.signDigest(digest).toString()],
  });
  assert.notEqual(reply.status, 202);
});

test('endpoints of one era are Unknown Endpoint in the other', async (t) => {
  const cases = [
    ['today', () => today, '/v1/chain/abi_json_to_bin', { code: 'eosio.token', action: 'transfer', args: {} }],
    ['today', () => today, '/v1/chain/abi_bin_to_json', { code: 'eosio.token', action: 'transfer', binargs: '' }],
    ['today', () => today, '/v1/account_history/get_transactions', { account_name: 'eosio' }],
    ['today', () => today, '/v1/account_history/get_controlled_accounts', { controlling_account: 'eosio' }],
    ['2018', () => old, '/v1/chain/get_currency_balance', { code: 'eosio.token', account: 'eosio' }],
    ['2018', () => old, '/v1/chain/get_accounts_by_authorizers', { accounts: ['eosio'] }],
    ['2018', () => old, '/v1/chain/compute_transaction', { transaction: {} }],
    ['2018', () => old, '/v1/chain/send_transaction', {}],
  ];
  for (const [profile, devnode, path, body] of cases) {
    await t.test(`${path} in ${profile}`, async () => {
      const reply = await devnode().rpc(path, body);
      assert.equal(reply.status, 404);
      assert.equal(reply.json.code, 404);
      assert.equal(reply.json.message, 'Not Found');
      assert.equal(reply.json.error.code, 0);
      assert.equal(reply.json.error.name, 'exception');
      assert.equal(reply.json.error.details[0].message, 'Unknown Endpoint');
    });
  }
});

test('today answers refusals with its HTTP statuses and source details; 2018 with 500', async (t) => {
  const cases = [
    ['an unknown account', '/v1/chain/get_account', { account_name: 'nosuch' }, 400, 3060002],
    ['an unknown block', '/v1/chain/get_block', { block_num_or_id: 99999999 }, 400, 3100002],
    ['an empty body', '/v1/chain/get_account', undefined, 400, 3200006],
    ['a missing member', '/v1/chain/get_account', {}, 500, 4],
  ];
  for (const [label, path, body, status, code] of cases) {
    await t.test(label, async () => {
      const reply = await today.rpc(path, body);
      assert.equal(reply.status, status);
      assert.equal(reply.json.code, status);
      assert.equal(reply.json.error.code, code);
      assert.deepEqual(Object.keys(reply.json.error.details[0]).sort(), ['file', 'line_number', 'message', 'method']);
      const before = await old.rpc(path, body);
      assert.equal(before.status, status === 400 && code !== 3200006 ? 500 : status);
    });
  }
  await t.test('a duplicate transaction is 409', async () => {
    const trx = await transferTrx(today, '0.0005 SYS');
    assert.equal((await pushSigned(today, trx, h.TODAY_CHAIN_ID)).status, 202);
    const again = await pushSigned(today, trx, h.TODAY_CHAIN_ID);
    assert.equal(again.status, 409);
    assert.equal(h.errorName(again), 'tx_duplicate');
  });
});

test('get_info of today carries the members of Leap 5', async () => {
  const info = (await today.rpc('/v1/chain/get_info')).json;
  assert.match(info.server_version_string, /^v5\./);
  for (const key of ['virtual_block_cpu_limit', 'block_cpu_limit', 'block_net_limit', 'fork_db_head_block_num', 'earliest_available_block_num']) {
    assert.equal(typeof info[key], 'number', key);
  }
  assert.match(info.fork_db_head_block_id, /^[0-9a-f]{64}$/);
  assert.match(info.last_irreversible_block_time, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$/);
  const oldInfo = (await old.rpc('/v1/chain/get_info')).json;
  assert.equal(oldInfo.server_version_string, 'ferrowick-devnode');
  assert.equal(oldInfo.fork_db_head_block_num, undefined);
});

test('get_abi and get_raw_abi agree with the library and the hash caches', async (t) => {
  for (const [label, devnode] of [['today', () => today], ['2018', () => old]]) {
    await t.test(label, async () => {
      const json = (await devnode().rpc('/v1/chain/get_abi', { account_name: 'eosio.token' })).json;
      assert.equal(json.account_name, 'eosio.token');
      assert.match(json.abi.version, /^eosio::abi\/1\./);
      for (const key of ['types', 'structs', 'actions', 'tables', 'ricardian_clauses', 'error_messages', 'abi_extensions', 'variants']) {
        assert.ok(Array.isArray(json.abi[key]), key);
      }
      const raw = (await devnode().rpc('/v1/chain/get_raw_abi', { account_name: 'eosio.token' })).json;
      assert.deepEqual(Object.keys(raw).sort(), ['abi', 'abi_hash', 'account_name', 'code_hash']);
      const bytes = Buffer.from(raw.abi, 'base64');
      assert.equal(raw.abi_hash, Checksum256.hash(Bytes.from(bytes)).hexString);
      assert.ok(Serializer.decode({ data: Bytes.from(bytes), type: ABI }).equals(ABI.from(json.abi)));
      assert.ok(Serializer.encode({ object: ABI.from(json.abi) }).equals(Bytes.from(bytes)));
      assert.match(raw.code_hash, /^[0-9a-f]{64}$/);
      assert.notEqual(raw.code_hash, '0'.repeat(64));

      const cached = (await devnode().rpc('/v1/chain/get_raw_abi', { account_name: 'eosio.token', abi_hash: raw.abi_hash })).json;
      assert.equal(cached.abi, undefined);
      assert.equal(cached.abi_hash, raw.abi_hash);
      const stale = (await devnode().rpc('/v1/chain/get_raw_abi', { account_name: 'eosio.token', abi_hash: '1'.repeat(64) })).json;
      assert.equal(stale.abi, raw.abi);
    });
  }
  await t.test('an account without a contract', async () => {
    const key = h.newKey();
    assert.equal((await h.newAccount(old, 'plain', key)).status, 200);
    assert.deepEqual((await old.rpc('/v1/chain/get_abi', { account_name: 'plain' })).json, { account_name: 'plain' });
    assert.deepEqual((await old.rpc('/v1/chain/get_raw_abi', { account_name: 'plain' })).json, {
      account_name: 'plain',
      code_hash: '0'.repeat(64),
      abi_hash: 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855',
      abi: '',
    });
  });
  await t.test('an unknown account', async () => {
    const reply = await today.rpc('/v1/chain/get_raw_abi', { account_name: 'nosuch' });
    assert.equal(reply.status, 400);
    assert.equal(h.errorName(reply), 'account_query_exception');
  });
});

test('the eosio ABI lists buyrambytes and delegatebw today, not in 2018', async () => {
  const structs = (devnodeAbi) => Object.fromEntries(devnodeAbi.structs.map((s) => [s.name, s.fields.map((f) => `${f.name}:${f.type}`)]));
  const abi = (await today.rpc('/v1/chain/get_abi', { account_name: 'eosio' })).json.abi;
  const accountActions = ['deleteauth', 'linkauth', 'newaccount', 'setabi', 'setcode', 'unlinkauth', 'updateauth'];
  assert.deepEqual(abi.actions.map((a) => a.name).sort(), ['buyrambytes', 'delegatebw', ...accountActions].sort());
  assert.deepEqual(structs(abi).buyrambytes, ['payer:name', 'receiver:name', 'bytes:uint32']);
  assert.deepEqual(structs(abi).delegatebw, ['from:name', 'receiver:name', 'stake_net_quantity:asset', 'stake_cpu_quantity:asset', 'transfer:bool']);
  const oldAbi = (await old.rpc('/v1/chain/get_abi', { account_name: 'eosio' })).json.abi;
  assert.deepEqual(oldAbi.actions.map((a) => a.name).sort(), accountActions);
});

test('compute_transaction runs a transaction without signatures and keeps nothing', async () => {
  const before = await h.balance(today, 'eosio.token');
  const trx = await transferTrx(today, '7.0000 SYS');
  const reply = await today.rpc('/v1/chain/compute_transaction', { transaction: h.packed(trx, []) });
  assert.equal(reply.status, 202, reply.body.toString());
  assert.equal(reply.json.transaction_id, trx.id.hexString);
  assert.equal(reply.json.processed.action_traces[0].act.data.quantity, '7.0000 SYS');
  assert.equal(await h.balance(today, 'eosio.token'), before);
  const again = await pushSigned(today, trx, h.TODAY_CHAIN_ID);
  assert.equal(again.status, 202, 'a computed transaction is no duplicate');

  const overdraw = await h.packedAct(today, 'eosio.token', 'transfer', 'eosio.token', { from: 'eosio.token', to: 'eosio', quantity: '99999.0000 SYS', memo: '' });
  const refused = await today.rpc('/v1/chain/compute_transaction', { transaction: h.packed(h.transaction(await h.header(today), [overdraw]), []) });
  assert.equal(h.errorName(refused), 'eosio_assert_message_exception');
});

test('send_transaction and send_transaction2 push as push_transaction does', async () => {
  const first = await transferTrx(today, '0.0006 SYS');
  const sent = await today.rpc('/v1/chain/send_transaction', h.packed(first, h.signatures(first, [h.DEV_KEY], h.TODAY_CHAIN_ID)));
  assert.equal(sent.status, 202, sent.body.toString());
  assert.equal(sent.json.transaction_id, first.id.hexString);
  const second = await transferTrx(today, '0.0007 SYS');
  const sent2 = await today.rpc('/v1/chain/send_transaction2', {
    return_failure_trace: true, retry_trx: false, transaction: h.packed(second, h.signatures(second, [h.DEV_KEY], h.TODAY_CHAIN_ID)),
  });
  assert.equal(sent2.status, 202, sent2.body.toString());
  assert.equal(sent2.json.transaction_id, second.id.hexString);
});
