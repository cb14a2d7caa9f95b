'use strict';
// The Hyperion routes: filled from the actions the node applied, their
// reply shapes, their methods and error shape, and the port they are on.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

let devnode;
const alice = h.newKey();
const get = (path) => devnode.history(path, undefined, { method: 'GET' });
const post = (path, body) => devnode.history(path, body);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Hyperion indexes an action once its block is produced.
async function indexed(trxId) {
  for (let i = 0; i < 100; i += 1) {
    const reply = await get('/v2/history/get_actions?limit=1');
    if (reply.json.actions.some((a) => a.trx_id === trxId)) return;
    await sleep(20);
  }
  throw new Error(`${trxId} was never indexed`);
}

let created;
let sent;
before(async () => {
  devnode = await h.startDevnode(['--profile', 'today']);
  const newaccount = await h.packedAct(devnode, 'eosio', 'newaccount', 'eosio', {
    creator: 'eosio', name: 'alice', owner: h.authorityOf(alice), active: h.authorityOf(alice),
  });
  const buyram = await h.packedAct(devnode, 'eosio', 'buyrambytes', 'eosio', { payer: 'eosio', receiver: 'alice', bytes: 2000 });
  created = await h.push(devnode, h.transaction(await h.header(devnode), [newaccount, buyram]));
  assert.equal(created.status, 202, created.body.toString());
  for (const quantity of ['1.0000 SYS', '2.0000 SYS', '3.0000 SYS']) {
    const transfer = await h.packedAct(devnode, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'alice', quantity, memo: 'm' });
    sent = await h.push(devnode, h.transaction(await h.header(devnode), [transfer]));
    assert.equal(sent.status, 202, sent.body.toString());
  }
  await indexed(sent.json.transaction_id);
});
after(() => devnode.stop());

test('v2 get_actions lists the account\'s actions newest first in Hyperion\'s shape', async () => {
  const reply = await get('/v2/history/get_actions?account=alice');
  assert.equal(reply.status, 200);
  const { json } = reply;
  assert.equal(json.cached, false);
  assert.equal(json.lib, 0);
  assert.deepEqual(json.total, { value: 5, relation: 'eq' });
  assert.equal(typeof json.last_indexed_block, 'number');
  assert.deepEqual(json.actions.map((a) => `${a.act.account}::${a.act.name}`),
    ['eosio.token::transfer', 'eosio.token::transfer', 'eosio.token::transfer', 'eosio::buyrambytes', 'eosio::newaccount']);
  const [newest] = json.actions;
  assert.equal(newest.trx_id, sent.json.transaction_id);
  assert.deepEqual(newest.act, {
    account: 'eosio.token', name: 'transfer', authorization: [{ actor: 'eosio', permission: 'active' }],
    data: { from: 'eosio', to: 'alice', quantity: '3.0000 SYS', memo: 'm' },
  });
  assert.equal(newest['@timestamp'], newest.timestamp);
  assert.match(newest.block_id, /^[0-9a-f]{64}$/);
  assert.equal(parseInt(newest.block_id.slice(0, 8), 16), newest.block_num);
  const block = (await devnode.rpc('/v1/chain/get_block', { block_num_or_id: newest.block_num })).json;
  assert.equal(block.id, newest.block_id);
  assert.deepEqual(Object.keys(newest.receipts[0]).sort(), ['auth_sequence', 'global_sequence', 'receiver', 'recv_sequence']);
  assert.equal(newest.receipts[0].global_sequence, newest.global_sequence);
  assert.equal(newest.action_ordinal, 1);
  assert.equal(newest.signatures.length, 1);
  assert.ok(json.actions[3].global_sequence > json.actions[4].global_sequence);
  assert.equal(json.actions[3].action_ordinal, 2);
});

test('v2 get_actions pages with limit and skip and reads forward with sort=asc', async (t) => {
  const all = (await get('/v2/history/get_actions?account=alice')).json.actions;
  const cases = [
    ['limit', '&limit=2', all.slice(0, 2)],
    ['skip', '&skip=3', all.slice(3)],
    ['limit and skip', '&limit=1&skip=1', all.slice(1, 2)],
    ['ascending after a time', `&sort=asc&after=1970-01-01T00:00:00.000`, [...all].reverse()],
    ['before the newest', `&sort=desc&before=${all[0].timestamp}`, all.filter((a) => a.timestamp < all[0].timestamp)],
  ];
  for (const [label, query, expected] of cases) {
    await t.test(label, async () => {
      const reply = await get(`/v2/history/get_actions?account=alice${query}`);
      assert.equal(reply.status, 200, reply.body.toString());
      assert.deepEqual(reply.json.actions.map((a) => a.global_sequence), expected.map((a) => a.global_sequence));
    });
  }
  await t.test('checkLib fills lib', async () => {
    assert.ok((await get('/v2/history/get_actions?account=alice&checkLib=true')).json.lib > 0);
  });
});

test('v2 state and creator routes', async (t) => {
  await t.test('get_creator of a created account', async () => {
    const reply = await get('/v2/history/get_creator?account=alice');
    assert.equal(reply.status, 200);
    assert.equal(reply.json.account, 'alice');
    assert.equal(reply.json.creator, 'eosio');
    assert.equal(reply.json.trx_id, created.json.transaction_id);
    assert.equal(reply.json.block_num, created.json.processed.block_num);
    assert.match(reply.json.timestamp, /^\d{4}-\d\d-\d\dT/);
  });
  await t.test('get_creator of eosio', async () => {
    assert.equal((await get('/v2/history/get_creator?account=eosio')).json.creator, '__self__');
  });
  await t.test('get_creator of an unknown account', async () => {
    const reply = await get('/v2/history/get_creator?account=nosuch');
    assert.equal(reply.status, 500);
    assert.deepEqual(reply.json, { statusCode: 500, error: 'Internal Server Error', message: 'account not found' });
  });
  await t.test('get_key_accounts in both key forms', async () => {
    for (const text of [alice.toPublic().toLegacyString(), alice.toPublic().toString()]) {
      const reply = await get(`/v2/state/get_key_accounts?public_key=${text}`);
      assert.deepEqual(reply.json, { account_names: ['alice'] });
    }
    const dev = (await get(`/v2/state/get_key_accounts?public_key=${h.DEV_KEY.toPublic().toLegacyString()}`)).json;
    assert.ok(dev.account_names.includes('eosio') && dev.account_names.includes('eosio.token'));
  });
  await t.test('get_tokens', async () => {
    const reply = await get('/v2/state/get_tokens?account=alice');
    assert.equal(reply.json.account, 'alice');
    assert.deepEqual(reply.json.tokens, [{ symbol: 'SYS', precision: 4, amount: 6, contract: 'eosio.token' }]);
  });
});

test('v1 history routes answer POST', async (t) => {
  await t.test('get_actions newest first with pos and offset', async () => {
    const reply = await post('/v1/history/get_actions', { account_name: 'alice', pos: 1, offset: 2 });
    assert.equal(reply.status, 200);
    assert.equal(typeof reply.json.last_irreversible_block, 'number');
    assert.deepEqual(reply.json.actions.map((a) => a.account_action_seq), [3, 2]);
    const [first] = reply.json.actions;
    assert.equal(first.action_trace.act.data.quantity, '2.0000 SYS');
    assert.equal(first.action_trace.receiver, 'eosio.token');
    assert.equal(first.action_trace.receipt.global_sequence, first.global_action_seq);
    assert.equal(first.block_time, first.action_trace.block_time);
  });
  await t.test('get_actions with an empty body lists every action', async () => {
    const reply = await post('/v1/history/get_actions', undefined);
    assert.equal(reply.status, 200);
    assert.ok(reply.json.actions.length >= 5);
  });
  await t.test('get_controlled_accounts names what it created', async () => {
    const reply = await post('/v1/history/get_controlled_accounts', { controlling_account: 'eosio' });
    assert.ok(reply.json.controlled_accounts.includes('alice'));
    assert.deepEqual((await post('/v1/history/get_controlled_accounts', { controlling_account: 'alice' })).json, { controlled_accounts: [] });
  });
});

test('Hyperion refuses with its own error shape', async (t) => {
  const cases = [
    ['a v2 route by POST', () => post('/v2/history/get_actions', {}), 404, 'Route POST:/v2/history/get_actions not found'],
    ['a v1 route by GET', () => get('/v1/history/get_actions'), 404, 'Route GET:/v1/history/get_actions not found'],
    ['an unknown v2 route', () => get('/v2/history/get_nothing'), 404, 'Route GET:/v2/history/get_nothing not found'],
    ['a missing account', () => get('/v2/history/get_creator'), 400, "querystring must have required property 'account'"],
    ['a limit that is no number', () => get('/v2/history/get_actions?limit=many'), 400, 'querystring /limit must be integer'],
    ['sort=asc without a bound', () => get('/v2/history/get_actions?sort=asc'), 400, 'querystring sort=asc needs after or before'],
    ['a public key that is none', () => get('/v2/state/get_key_accounts?public_key=EOS1'), 400, 'querystring /public_key must be a public key'],
    ['a body that is not JSON', () => post('/v1/history/get_actions', 'nope'), 400, /not valid JSON/],
    ['a missing controlling account', () => post('/v1/history/get_controlled_accounts', {}), 400, "body must have required property 'controlling_account'"],
  ];
  for (const [label, run, status, message] of cases) {
    await t.test(label, async () => {
      const reply = await run();
      assert.equal(reply.status, status);
      assert.equal(reply.json.statusCode, status);
      assert.equal(typeof reply.json.error, 'string');
      if (typeof message === 'string') assert.equal(reply.json.message, message);
      else assert.match(reply.json.message, message);
      assert.equal(reply.json.code === undefined || typeof reply.json.code === 'string', true);
    });
  }
});

test('the node of today has no history plugin; 2018 keeps account_history and Hyperion beside it', async () => {
  const reply = await devnode.rpc('/v1/account_history/get_transactions', { account_name: 'alice' });
  assert.equal(reply.status, 404);
  assert.equal(reply.json.error.details[0].message, 'Unknown Endpoint');
  const old = await h.startDevnode();
  try {
    assert.equal((await old.rpc('/v1/account_history/get_transactions', { account_name: 'eosio' })).status, 200);
    assert.equal((await old.rpc('/v2/history/get_actions?account=eosio', undefined, { method: 'GET' })).status, 200);
  } finally {
    await old.stop();
  }
});

test('--history-port serves Hyperion there and not on the node\'s port', async () => {
  const split = await h.startDevnode(['--profile', 'today', '--history-port', '0']);
  try {
    assert.notEqual(split.historyPort, split.port);
    const there = await split.history('/v2/history/get_actions?account=eosio', undefined, { method: 'GET' });
    assert.equal(there.status, 200);
    assert.ok(Array.isArray(there.json.actions));
    const onNode = await split.rpc('/v2/history/get_actions?account=eosio', undefined, { method: 'GET' });
    assert.equal(onNode.status, 404);
    assert.equal(onNode.json.error.details[0].message, 'Unknown Endpoint');
    assert.equal((await split.rpc('/v1/history/get_actions', {})).json.error.name, 'exception');
    const chainThere = await split.history('/v1/chain/get_info', undefined, { method: 'GET' });
    assert.equal(chainThere.status, 404);
    assert.equal(chainThere.json.statusCode, 404);
    assert.equal((await split.rpc('/v1/chain/get_info')).status, 200);
  } finally {
    await split.stop();
  }
});
