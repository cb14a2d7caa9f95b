'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('path');
const { Asset, Name, Serializer } = require('@wharfkit/antelope');
const h = require('./helpers');

let devnode;
before(async () => {
  devnode = await h.startDevnode(['--abi', `hello=${path.join(__dirname, 'fixtures', 'hello.abi.json')}`]);
});
after(() => devnode.stop());

function toBin(code, action, args) {
  return devnode.rpc('/v1/chain/abi_json_to_bin', { code, action, args });
}

test('arguments are packed as the library packs them, from an object or an array', async () => {
  const bytes = Buffer.concat([
    Buffer.from(Serializer.encode({ object: Name.from('eosio') }).array),
    Buffer.from(Serializer.encode({ object: Name.from('alice') }).array),
    Buffer.from(Serializer.encode({ object: Asset.from('1.0000 SYS') }).array),
    Buffer.from(Serializer.encode({ object: 'hi', type: 'string' }).array),
  ]).toString('hex');
  const fromObject = await toBin('eosio.token', 'transfer', { from: 'eosio', to: 'alice', quantity: '1.0000 SYS', memo: 'hi' });
  assert.deepEqual(fromObject.json, { binargs: bytes });
  const fromArray = await toBin('eosio.token', 'transfer', ['eosio', 'alice', '1.0000 SYS', 'hi']);
  assert.deepEqual(fromArray.json, { binargs: bytes });
});

test('newaccount data packs to 102 bytes for one-key authorities', async () => {
  const auth = h.authorityOf(h.DEV_KEY);
  const reply = await toBin('eosio', 'newaccount', { creator: 'eosio', name: 'someone', owner: auth, active: auth });
  assert.equal(reply.json.binargs.length, 204);
  assert.ok(reply.json.binargs.startsWith('0000000000ea3055'));
});

test('arguments that do not fit are refused', async (t) => {
  const cases = [
    ['a missing member', 'eosio.token', 'transfer', { from: 'eosio', to: 'alice', quantity: '1.0000 SYS' }, 'invalid_action_args_exception'],
    ['an upper-case name', 'eosio.token', 'transfer', { from: 'EOSIO', to: 'alice', quantity: '1.0000 SYS', memo: '' }, 'invalid_action_args_exception'],
    ['a name of fourteen characters', 'eosio.token', 'transfer', { from: 'abcdefghijklmn', to: 'alice', quantity: '1.0000 SYS', memo: '' }, 'invalid_action_args_exception'],
    ['an asset without symbol', 'eosio.token', 'transfer', { from: 'eosio', to: 'alice', quantity: '1.0000', memo: '' }, 'invalid_action_args_exception'],
    ['too few array members', 'eosio.token', 'transfer', ['eosio', 'alice'], 'invalid_action_args_exception'],
    ['a text for a struct', 'eosio.token', 'transfer', 'eosio', 'invalid_action_args_exception'],
    ['a number out of range', 'hello', 'greet', { who: 'alice', times: 70000, loud: true }, 'invalid_action_args_exception'],
    ['a fraction for an integer', 'hello', 'greet', { who: 'alice', times: 1.5, loud: true }, 'invalid_action_args_exception'],
    ['a text for a boolean', 'hello', 'greet', { who: 'alice', times: 1, loud: 'loud' }, 'invalid_action_args_exception'],
    ['an unknown action', 'eosio.token', 'burn', {}, 'action_validate_exception'],
    ['an unknown contract', 'nosuch', 'transfer', {}, 'account_query_exception'],
    ['no arguments', 'eosio.token', 'transfer', null, 'parse_error_exception'],
  ];
  for (const [label, code, action, args, name] of cases) {
    await t.test(label, async () => {
      const reply = await toBin(code, action, args);
      assert.equal(reply.status, 500);
      assert.equal(h.errorName(reply), name);
    });
  }
});

test('a contract added with --abi packs, accepts and records its actions', async () => {
  const binargs = (await toBin('hello', 'greet', { who: 'alice', times: '3', loud: 1 })).json.binargs;
  assert.equal(binargs, `${Buffer.from(Serializer.encode({ object: Name.from('alice') }).array).toString('hex')}030001`);
  const action = { account: 'hello', name: 'greet', authorization: [{ actor: 'eosio', permission: 'active' }], data: binargs };
  const reply = await h.pushActions(devnode, [action]);
  assert.equal(reply.status, 200, reply.body.toString());
  const history = (await devnode.rpc('/v1/account_history/get_transactions', { account_name: 'hello' })).json;
  assert.deepEqual(history.transactions[0].transaction.actions[0].data, { who: 'alice', times: 3, loud: true });
  const named = (await devnode.rpc('/v1/account_history/get_transactions', { account_name: 'alice' })).json;
  assert.equal(named.transactions.length, 1, 'a name inside the data counts as naming the account');
  const table = (await devnode.rpc('/v1/chain/get_table_rows', { code: 'hello', scope: 'hello', table: 'greetings', json: true })).json;
  assert.deepEqual(table, { rows: [], more: false, next_key: '' });
});

test('action data its contract cannot read is refused on push', async () => {
  const action = { account: 'hello', name: 'greet', authorization: [{ actor: 'eosio', permission: 'active' }], data: '0011' };
  assert.equal(h.errorName(await h.pushActions(devnode, [action])), 'unpack_exception');
});
