'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

const INFO = '/v1/chain/get_info';

async function withFault(fault, run) {
  const devnode = await h.startDevnode(['--fault', fault]);
  try {
    await run(devnode);
  } finally {
    await devnode.stop();
  }
}

test('each fault mode spoils the reply as it says', async (t) => {
  const cases = [
    ['empty', (r) => {
      assert.equal(r.status, 200);
      assert.equal(r.body.length, 0);
    }],
    ['html', (r) => {
      assert.equal(r.status, 502);
      assert.match(r.headers['content-type'], /text\/html/);
      assert.match(r.body.toString(), /<h1>502 Bad Gateway<\/h1>/);
    }],
    ['truncate', (r) => {
      assert.equal(r.json, undefined);
      assert.ok(r.body.toString().startsWith('{"server_version":'));
      assert.ok(r.body.length > 100 && r.body.length < 400, `${r.body.length} bytes`);
    }],
    ['garbage', (r) => {
      assert.equal(r.json, undefined);
      assert.ok(r.body.length > 0);
    }],
    ['huge', (r) => {
      assert.ok(r.body.length >= 10 * 1024 * 1024);
      assert.equal(typeof r.json.head_block_num, 'number');
    }],
    ['slow:400', (r) => {
      assert.ok(r.ms >= 400, `${r.ms} ms`);
      assert.equal(typeof r.json.head_block_num, 'number');
    }],
  ];
  for (const [fault, check] of cases) {
    await t.test(fault, () => withFault(fault, async (devnode) => check(await devnode.rpc(INFO))));
  }
});

test('truncate sends the first half of the real reply', () => withFault('truncate', async (devnode) => {
  const body = (await devnode.rpc(INFO)).body.toString();
  const healthy = await h.startDevnode();
  try {
    const full = (await healthy.rpc(INFO)).body.length;
    assert.ok(Math.abs(body.length - full / 2) <= 2, `${body.length} of ${full}`);
  } finally {
    await healthy.stop();
  }
}));

test('hang never answers', () => withFault('hang', async (devnode) => {
  await assert.rejects(devnode.rpc(INFO, undefined, { timeoutMs: 500 }), /timeout/);
}));

test('reset closes the connection without a reply', () => withFault('reset', async (devnode) => {
  await assert.rejects(devnode.rpc(INFO), (error) => ['ECONNRESET', 'EPIPE'].includes(error.code) || /socket hang up/.test(error.message));
}));

test('a fault for one path leaves the others alone, and the request still takes effect', () => withFault('empty:/v1/chain/push_transaction', async (devnode) => {
  assert.equal(typeof (await devnode.rpc(INFO)).json.head_block_num, 'number');
  const reply = await h.transfer(devnode, 'eosio', 'eosio.token', '1.0000 SYS');
  assert.equal(reply.body.length, 0);
  assert.equal(await h.balance(devnode, 'eosio.token'), '1.0000 SYS');
}));

test('a hanging node still stops on SIGTERM', () => withFault('hang', async (devnode) => {
  const pending = devnode.rpc(INFO, undefined, { timeoutMs: 5000 }).catch((e) => e);
  await new Promise((r) => setTimeout(r, 100));
  assert.equal(await devnode.stop(), 0);
  assert.ok((await pending) instanceof Error);
}));
