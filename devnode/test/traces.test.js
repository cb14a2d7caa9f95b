'use strict';
// What push_transaction and compute_transaction answer about the actions
// they ran: the devtest contract's console output, return values and
// inline action in today's flat traces and 2018's nested ones.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { ABI, Serializer } = require('@wharfkit/antelope');
const h = require('./helpers');

let today;
let old;
const alice = h.newKey();
const bob = h.newKey();

async function fundedAccount(devnode, name, key) {
  const actions = [await h.actionAs(devnode, 'eosio', 'newaccount', ['eosio@active'], {
    creator: 'eosio', name, owner: h.authorityOf(key), active: h.authorityOf(key),
  })];
  if (devnode === today) {
    actions.push(await h.actionAs(devnode, 'eosio', 'buyrambytes', ['eosio@active'], { payer: 'eosio', receiver: name, bytes: 20000 }));
  }
  const reply = await h.push(devnode, h.transaction(await h.header(devnode), actions));
  assert.ok(reply.status === 200 || reply.status === 202, reply.body.toString());
}

before(async () => {
  [today, old] = await Promise.all([h.startDevnode(['--profile', 'today']), h.startDevnode(['--profile', '2018'])]);
  for (const devnode of [today, old]) {
    await fundedAccount(devnode, 'alice', alice);
    await fundedAccount(devnode, 'bob', bob);
  }
});
after(() => Promise.all([today.stop(), old.stop()]));

// greet by alice, calc by bob, notify by both: three actions of the
// transaction and the record action notify sends inline.
async function devtestTrx(devnode, memo) {
  return h.transaction(await h.header(devnode), [
    await h.actionAs(devnode, 'devtest', 'greet', ['alice@active'], { user: 'alice', text: 'hi' }),
    await h.actionAs(devnode, 'devtest', 'calc', ['bob@active'], { user: 'bob', a: 6, b: -7 }),
    await h.actionAs(devnode, 'devtest', 'notify', ['alice@active', 'bob@owner'], { user: 'alice', memo }),
  ]);
}

async function records(devnode) {
  return (await devnode.rpc('/v1/chain/get_table_rows', { code: 'devtest', scope: 'devtest', table: 'records', json: true })).json.rows;
}

async function devtestAbi(devnode) {
  return ABI.from((await devnode.rpc('/v1/chain/get_abi', { account_name: 'devtest' })).json.abi);
}

test('devtest\'s ABI is 1.2 and types the return values', async () => {
  const abi = (await today.rpc('/v1/chain/get_abi', { account_name: 'devtest' })).json.abi;
  assert.equal(abi.version, 'eosio::abi/1.2');
  assert.deepEqual(abi.action_results, [
    { name: 'greet', result_type: 'string' }, { name: 'calc', result_type: 'calc_result' }, { name: 'record', result_type: 'uint64' },
  ]);
});

test('compute_transaction answers today\'s traces and changes nothing', async () => {
  const trx = await devtestTrx(today, 'computed');
  const reply = await today.rpc('/v1/chain/compute_transaction', { transaction: h.packed(trx, []) });
  assert.equal(reply.status, 202, reply.body.toString());
  const { processed } = reply.json;
  assert.equal(processed.receipt.status, 'executed');
  assert.equal(typeof processed.receipt.cpu_usage_us, 'number');
  assert.equal(processed.receipt.net_usage_words, Math.ceil(Serializer.encode({ object: trx }).length / 8));
  assert.equal(typeof processed.block_num, 'number');
  const traces = processed.action_traces;
  assert.deepEqual(traces.map((t) => [t.action_ordinal, t.creator_action_ordinal, `${t.act.account}::${t.act.name}`]), [
    [1, 0, 'devtest::greet'], [2, 0, 'devtest::calc'], [3, 0, 'devtest::notify'], [4, 3, 'devtest::record'],
  ]);
  assert.deepEqual(traces.map((t) => t.console), [
    'hello, alice: hi\n', '6 + -7 = -1; 6 * -7 = -42\n', 'notify alice: computed\n', 'record 0: computed\n',
  ]);
  assert.deepEqual(traces[3].act.authorization, [{ actor: 'devtest', permission: 'active' }]);
  assert.deepEqual(traces.map((t) => t.return_value_data), ['hello, alice', { sum: -1, product: -42 }, undefined, 0]);
  const abi = await devtestAbi(today);
  for (const [i, type] of [[0, 'string'], [1, 'calc_result'], [3, 'uint64']]) {
    const decoded = Serializer.objectify(Serializer.decode({ data: traces[i].return_value_hex_data, type, abi }));
    assert.deepEqual(decoded, traces[i].return_value_data, `trace ${i + 1}`);
  }
  assert.equal(traces[2].return_value_hex_data, '');
  assert.deepEqual(await records(today), []);
  const again = await today.rpc('/v1/chain/compute_transaction', { transaction: h.packed(trx, []) });
  assert.deepEqual(again.json.processed.action_traces.map((t) => t.receipt.global_sequence), traces.map((t) => t.receipt.global_sequence),
    'a computed run takes no sequence numbers');
});

test('push_transaction answers the same traces and keeps what they did', async () => {
  const trx = await devtestTrx(today, 'pushed');
  const reply = await h.push(today, trx, [alice, bob]);
  assert.equal(reply.status, 202, reply.body.toString());
  const traces = reply.json.processed.action_traces;
  assert.equal(traces.length, 4);
  for (const key of ['action_ordinal', 'creator_action_ordinal', 'closest_unnotified_ancestor_action_ordinal', 'receipt', 'receiver',
    'act', 'context_free', 'elapsed', 'console', 'trx_id', 'block_num', 'block_time', 'producer_block_id', 'account_ram_deltas',
    'except', 'error_code', 'return_value_hex_data']) {
    assert.ok(key in traces[0], key);
  }
  assert.deepEqual(Object.keys(traces[0].receipt).sort(),
    ['abi_sequence', 'act_digest', 'auth_sequence', 'code_sequence', 'global_sequence', 'receiver', 'recv_sequence']);
  const order = traces.map((t) => t.receipt.global_sequence);
  assert.ok(order[0] < order[1] && order[1] < order[2] && order[2] < order[3], 'the inline action runs after the one that sent it');
  assert.deepEqual(traces[2].receipt.auth_sequence.map(([actor]) => actor), ['alice', 'bob']);
  assert.equal(traces[3].trx_id, reply.json.transaction_id);
  assert.deepEqual(await records(today), [{ id: 0, user: 'alice', memo: 'pushed' }]);
});

test('a transaction whose inline action comes before the next root action gives that order to the sequence', async () => {
  const trx = h.transaction(await h.header(today), [
    await h.actionAs(today, 'devtest', 'notify', ['alice@active'], { user: 'alice', memo: 'first' }),
    await h.actionAs(today, 'devtest', 'greet', ['alice@active'], { user: 'alice', text: 'second' }),
  ]);
  const traces = (await today.rpc('/v1/chain/compute_transaction', { transaction: h.packed(trx, []) })).json.processed.action_traces;
  assert.deepEqual(traces.map((t) => `${t.action_ordinal}:${t.act.name}`), ['1:notify', '2:greet', '3:record']);
  assert.ok(traces[2].receipt.global_sequence < traces[1].receipt.global_sequence);
});

test('2018 nests the inline action in inline_traces and has no return values', async () => {
  const trx = await devtestTrx(old, 'old');
  const reply = await h.push(old, trx, [alice, bob]);
  assert.equal(reply.status, 200, reply.body.toString());
  const traces = reply.json.processed.action_traces;
  assert.deepEqual(traces.map((t) => t.act.name), ['greet', 'calc', 'notify']);
  assert.deepEqual(traces[2].inline_traces.map((t) => [t.act.name, t.console]), [['record', 'record 0: old\n']]);
  assert.deepEqual(traces[0].inline_traces, []);
  assert.equal(traces[0].console, 'hello, alice: hi\n');
  for (const t of traces) {
    assert.equal(t.return_value_hex_data, undefined);
    assert.equal(t.action_ordinal, undefined);
  }
});

test('a refusal carries the contract\'s message and what it printed, in both endpoints', async (t) => {
  const trx = h.transaction(await h.header(today), [
    await h.actionAs(today, 'devtest', 'fail', ['alice@active'], { user: 'alice', message: 'no such thing' }),
  ]);
  const cases = [
    ['compute_transaction', () => today.rpc('/v1/chain/compute_transaction', { transaction: h.packed(trx, []) })],
    ['push_transaction', () => h.push(today, trx, [alice])],
  ];
  for (const [label, send] of cases) {
    await t.test(label, async () => {
      const reply = await send();
      assert.equal(reply.status, 500);
      assert.equal(reply.json.error.code, 3050003);
      assert.deepEqual(reply.json.error.details.map((d) => d.message),
        ['assertion failure with message: no such thing', 'pending console output: about to refuse\n']);
    });
  }
});

test('a contract action without its authorizer declared is missing_auth', async () => {
  const trx = h.transaction(await h.header(today), [
    await h.actionAs(today, 'devtest', 'greet', ['bob@active'], { user: 'alice', text: 'as someone else' }),
  ]);
  const reply = await today.rpc('/v1/chain/compute_transaction', { transaction: h.packed(trx, []) });
  assert.equal(h.errorName(reply), 'missing_auth_exception');
});
