'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const net = require('net');
const h = require('./helpers');

let devnode;
before(async () => { devnode = await h.startDevnode(); });
after(() => devnode.stop());

function errorShape(reply, status) {
  assert.equal(reply.status, status);
  assert.equal(reply.json.code, status);
  assert.equal(typeof reply.json.message, 'string');
  assert.deepEqual(Object.keys(reply.json.error).sort(), ['code', 'details', 'name', 'what']);
  assert.ok(reply.json.error.details.every((d) => typeof d.message === 'string'));
}

test('malformed requests get an error reply', async (t) => {
  const account = '/v1/chain/get_account';
  const cases = [
    ['a body that is not JSON', account, 'not json', 400, 'invalid_http_request'],
    ['an empty body', account, undefined, 400, 'invalid_http_request'],
    ['a JSON array where an object is expected', account, '[1]', 400, 'invalid_http_request'],
    ['a JSON number', account, '42', 400, 'invalid_http_request'],
    ['an object where push_transactions wants an array', '/v1/chain/push_transactions', '{}', 400, 'invalid_http_request'],
    ['a missing member', account, {}, 500, 'parse_error_exception'],
    ['a member of the wrong type', account, { account_name: 5 }, 500, 'bad_cast_exception'],
    ['an invalid name', account, { account_name: 'Not.A.Name' }, 500, 'name_type_exception'],
    ['an unknown account', account, { account_name: 'nosuch' }, 500, 'account_query_exception'],
    ['an unknown path', '/v1/chain/get_nothing', {}, 404, 'exception'],
    ['a path outside the API', '/', undefined, 404, 'exception'],
    ['a block number never produced', '/v1/chain/get_block', { block_num_or_id: 99999999 }, 500, 'unknown_block_exception'],
    ['a block id of the wrong form', '/v1/chain/get_block', { block_num_or_id: 'xyz' }, 500, 'block_id_type_exception'],
    ['controlled accounts of an invalid name', '/v1/account_history/get_controlled_accounts', { controlling_account: 'UPPER' }, 500, 'name_type_exception'],
    ['transactions without a name', '/v1/account_history/get_transactions', { account: 'eosio' }, 500, 'parse_error_exception'],
  ];
  for (const [label, path, body, status, name] of cases) {
    await t.test(label, async () => {
      const reply = await devnode.rpc(path, body);
      errorShape(reply, status);
      assert.equal(reply.json.error.name, name);
    });
  }
});

test('a body over 1 MiB is refused with 413 and the node keeps serving', async () => {
  const big = JSON.stringify({ account_name: 'eosio', padding: 'x'.repeat(1024 * 1024) });
  const reply = await devnode.rpc('/v1/chain/get_account', big);
  errorShape(reply, 413);
  assert.equal((await devnode.rpc('/v1/chain/get_info')).status, 200);
});

test('a body just under the limit is read', async () => {
  const body = JSON.stringify({ account_name: 'eosio', padding: 'x'.repeat(1024 * 1024 - 64) });
  assert.equal((await devnode.rpc('/v1/chain/get_account', body)).status, 200);
});

test('bytes that are not HTTP do not stop the node', async () => {
  await new Promise((resolve) => {
    const socket = net.connect(devnode.port, '127.0.0.1', () => socket.end('\x00\x01garbage\r\n\r\n'));
    socket.on('error', resolve);
    socket.on('close', resolve);
    socket.resume();
  });
  assert.equal((await devnode.rpc('/v1/chain/get_info')).status, 200);
});

test('get_info answers GET and a POST without body or content type', async () => {
  const get = await devnode.rpc('/v1/chain/get_info', undefined, { method: 'GET' });
  assert.equal(get.status, 200);
  assert.equal(typeof get.json.head_block_num, 'number');
  const post = await devnode.rpc('/v1/chain/get_info');
  assert.equal(post.status, 200);
  assert.match(post.headers['content-type'], /application\/json/);
});

test('get_block finds a block by number and by id', async () => {
  const info = (await devnode.rpc('/v1/chain/get_info')).json;
  const byNumber = (await devnode.rpc('/v1/chain/get_block', { block_num_or_id: String(info.head_block_num) })).json;
  assert.equal(byNumber.id, info.head_block_id);
  const byId = (await devnode.rpc('/v1/chain/get_block', { block_num_or_id: info.head_block_id })).json;
  assert.equal(byId.block_num, info.head_block_num);
  assert.equal(byId.ref_block_prefix, Buffer.from(info.head_block_id, 'hex').readUInt32LE(8));
});
