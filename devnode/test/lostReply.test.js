'use strict';
// A push whose reply is lost: fault modes that run the push and then drop
// the connection or answer late, and the ways a client finds out what
// became of it: get_transaction_status, the duplicate refusal and Hyperion.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

const PUSH = '/v1/chain/push_transaction';
const STATUS = '/v1/chain/get_transaction_status';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function withNode(args, run) {
  const devnode = await h.startDevnode(args);
  try {
    await run(devnode);
  } finally {
    await devnode.stop();
  }
}

async function transferTrx(devnode, memo) {
  const action = await h.actionAs(devnode, 'eosio.token', 'transfer', ['eosio@active'],
    { from: 'eosio', to: 'eosio.token', quantity: '1.0000 SYS', memo });
  return h.transaction(await h.header(devnode), [action]);
}

function pushBody(devnode, trx) {
  return h.packed(trx, h.signatures(trx, [h.DEV_KEY], devnode.chainId));
}

async function statusOf(devnode, id) {
  return (await devnode.rpc(STATUS, { id })).json;
}

// state: one state, or several (a block may be irreversible by the time
// the client asks).
async function untilState(devnode, id, state) {
  const wanted = [].concat(state);
  for (let i = 0; i < 200; i += 1) {
    const status = await statusOf(devnode, id);
    if (wanted.includes(status.state)) return status;
    await sleep(10);
  }
  throw new Error(`${id} never became ${state}`);
}

test('the push runs, its reply is lost, and the transaction is kept', async (t) => {
  const cases = [
    ['drop', `drop:${PUSH}`, (error) => /socket hang up/.test(error.message) || error.code === 'ECONNRESET'],
    ['reset', `reset:${PUSH}`, (error) => ['ECONNRESET', 'EPIPE'].includes(error.code) || /socket hang up/.test(error.message)],
    ['slow past the client\'s timeout', `slow:1500:${PUSH}`, (error) => /timeout/.test(error.message)],
  ];
  for (const [label, fault, lost] of cases) {
    await t.test(label, () => withNode(['--profile', 'today', '--fault', fault], async (devnode) => {
      const trx = await transferTrx(devnode, label);
      await assert.rejects(devnode.rpc(PUSH, pushBody(devnode, trx), { timeoutMs: 300 }), lost);
      assert.equal(await h.balance(devnode, 'eosio.token'), '1.0000 SYS');
      const status = await untilState(devnode, trx.id.hexString, ['IN_BLOCK', 'IRREVERSIBLE']);
      assert.match(status.block_id, /^[0-9a-f]{64}$/);
      const again = await devnode.rpc('/v1/chain/send_transaction', pushBody(devnode, trx));
      assert.equal(again.status, 409);
      assert.equal(again.json.error.code, 3040008);
      assert.equal(h.errorName(again), 'tx_duplicate');
      assert.equal(await h.balance(devnode, 'eosio.token'), '1.0000 SYS', 'the second push changed nothing');
    }));
  }
});

test('drop closes the connection without a byte of reply', () => withNode(['--fault', 'drop'], async (devnode) => {
  const net = require('node:net');
  const received = await new Promise((resolve, reject) => {
    const socket = net.connect(devnode.port, '127.0.0.1', () => socket.end('GET /v1/chain/get_info HTTP/1.1\r\nHost: x\r\n\r\n'));
    const chunks = [];
    socket.on('data', (c) => chunks.push(c));
    socket.on('close', () => resolve(Buffer.concat(chunks)));
    socket.on('error', reject);
  });
  assert.equal(received.length, 0);
}));

test('get_transaction_status follows a transaction from its push to irreversible', () => withNode(['--profile', 'today', '--block-ms', '600'], async (devnode) => {
  const trx = await transferTrx(devnode, 'status');
  const id = trx.id.hexString;
  const unknown = await statusOf(devnode, id);
  assert.deepEqual(Object.keys(unknown).sort(), ['earliest_tracked_block_id', 'earliest_tracked_block_number', 'head_id', 'head_number',
    'head_timestamp', 'irreversible_id', 'irreversible_number', 'irreversible_timestamp', 'state']);
  assert.equal(unknown.state, 'UNKNOWN');
  const pushed = await devnode.rpc(PUSH, pushBody(devnode, trx));
  assert.equal(pushed.status, 202, pushed.body.toString());
  const applied = await statusOf(devnode, id);
  assert.equal(applied.state, 'LOCALLY_APPLIED');
  assert.equal(applied.block_number, pushed.json.processed.block_num);
  assert.equal(applied.expiration, trx.expiration.toString());
  const inBlock = await untilState(devnode, id, 'IN_BLOCK');
  assert.equal(inBlock.block_number, pushed.json.processed.block_num);
  const block = (await devnode.rpc('/v1/chain/get_block', { block_num_or_id: inBlock.block_number })).json;
  assert.equal(inBlock.block_id, block.id);
  assert.equal(inBlock.block_timestamp, block.timestamp);
  assert.ok(block.transactions.some((x) => x.trx.id === id));
  assert.ok(inBlock.head_number >= inBlock.block_number && inBlock.irreversible_number < inBlock.block_number);
  const final = await untilState(devnode, id, 'IRREVERSIBLE');
  assert.equal(final.block_id, inBlock.block_id);
  assert.ok(final.irreversible_number >= final.block_number);
  assert.ok(final.earliest_tracked_block_number <= final.block_number);
}));

test('get_transaction_status of a refused push is FAILED, and a bad id is refused', () => withNode(['--profile', 'today'], async (devnode) => {
  const trx = await transferTrx(devnode, 'unsigned');
  const refused = await devnode.rpc(PUSH, h.packed(trx, []));
  assert.equal(refused.status, 401);
  const failed = await statusOf(devnode, trx.id.hexString);
  assert.equal(failed.state, 'FAILED');
  assert.equal(failed.block_number, undefined);
  for (const body of [{ id: 'xyz' }, {}, { id: 5 }]) {
    const reply = await devnode.rpc(STATUS, body);
    assert.equal(reply.status, 400, JSON.stringify(body));
    assert.equal(reply.json.error.code, 3200006);
  }
}));

test('get_transaction_status is an Unknown Endpoint in 2018 and with --no-transaction-status', async (t) => {
  for (const args of [['--profile', '2018'], ['--profile', 'today', '--no-transaction-status']]) {
    await t.test(args.join(' '), () => withNode(args, async (devnode) => {
      const reply = await devnode.rpc(STATUS, { id: '0'.repeat(64) });
      assert.equal(reply.status, 404);
      assert.equal(reply.json.error.details[0].message, 'Unknown Endpoint');
      assert.equal((await devnode.rpc('/v1/chain/get_info')).status, 200);
    }));
  }
});

test('Hyperion finds a pushed transaction on the history port once its block is produced', () => withNode(
  ['--profile', 'today', '--history-port', '0', '--fault', `drop:${PUSH}`],
  async (devnode) => {
    const trx = h.transaction(await h.header(devnode), [
      await h.actionAs(devnode, 'devtest', 'notify', ['eosio@active'], { user: 'eosio', memo: 'lost' }),
    ]);
    const id = trx.id.hexString;
    const v2 = () => devnode.history(`/v2/history/get_transaction?id=${id}`, undefined, { method: 'GET' });
    const none = (await v2()).json;
    assert.equal(none.executed, false);
    assert.deepEqual(none.actions, []);
    await assert.rejects(devnode.rpc(PUSH, pushBody(devnode, trx)));
    await untilState(devnode, id, ['IN_BLOCK', 'IRREVERSIBLE']);
    const found = (await v2()).json;
    assert.equal(found.executed, true);
    assert.equal(found.trx_id, id);
    assert.deepEqual(found.actions.map((a) => [a.act.name, a.action_ordinal, a.creator_action_ordinal]), [['notify', 1, 0], ['record', 2, 1]]);
    assert.ok(found.actions.every((a) => a.trx_id === id && typeof a.block_num === 'number'));

    const v1 = await devnode.history('/v1/history/get_transaction', { id: id.toUpperCase() });
    assert.equal(v1.status, 200, v1.body.toString());
    assert.equal(v1.json.id, id);
    assert.equal(v1.json.block_num, found.actions[0].block_num);
    assert.equal(v1.json.trx.receipt.status, 'executed');
    assert.equal(v1.json.trx.receipt.trx[1].packed_trx, h.packed(trx, []).packed_trx);
    assert.deepEqual(v1.json.traces.map((a) => a.act.name), ['notify', 'record']);
    assert.equal(typeof v1.json.last_irreversible_block, 'number');

    const missing = await devnode.history('/v1/history/get_transaction', { id: '1'.repeat(64) });
    assert.equal(missing.status, 500);
    assert.equal(missing.json.error.name, 'tx_not_found');
    assert.equal(missing.json.error.code, 3040011);
    const noId = await devnode.history('/v2/history/get_transaction', undefined, { method: 'GET' });
    assert.equal(noId.status, 400);
    assert.equal((await devnode.rpc(`/v2/history/get_transaction?id=${id}`, undefined, { method: 'GET' })).status, 404,
      'the node\'s own port does not serve Hyperion when it has a port of its own');
  },
));
