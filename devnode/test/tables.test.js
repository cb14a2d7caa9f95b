'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Serializer, ABI } = require('@wharfkit/antelope');
const fs = require('fs');
const path = require('path');
const h = require('./helpers');

let devnode;
const SYMBOLS = ['AAA', 'BBB', 'CCC', 'SYS'];

before(async () => {
  devnode = await h.startDevnode();
  for (const code of SYMBOLS.filter((s) => s !== 'SYS')) {
    const create = await h.act(devnode, 'eosio.token', 'create', 'eosio.token', { issuer: 'eosio', maximum_supply: `1000.00 ${code}` });
    const issue = await h.act(devnode, 'eosio.token', 'issue', 'eosio', { to: 'eosio', quantity: `10.00 ${code}`, memo: '' });
    assert.equal((await h.pushActions(devnode, [create, issue])).status, 200);
  }
});
after(() => devnode.stop());

function rows(query) {
  return devnode.rpc('/v1/chain/get_table_rows', {
    code: 'eosio.token', scope: 'eosio', table: 'accounts', json: true, table_key: '', lower_bound: '', upper_bound: '', limit: 10, ...query,
  });
}

test('rows come in key order with "more" when the limit cuts them', async (t) => {
  const cases = [
    ['every row', {}, ['AAA', 'BBB', 'CCC', 'SYS'], false],
    ['the first two', { limit: 2 }, ['AAA', 'BBB'], true],
    ['from a lower bound', { lower_bound: 'BBB' }, ['BBB', 'CCC', 'SYS'], false],
    ['up to an upper bound, inclusive', { upper_bound: 'BBB' }, ['AAA', 'BBB'], false],
    ['between bounds with a limit', { lower_bound: 'BBB', upper_bound: 'SYS', limit: 1 }, ['BBB'], true],
    ['a limit given as text', { limit: '3' }, ['AAA', 'BBB', 'CCC'], true],
  ];
  for (const [label, query, symbols, more] of cases) {
    await t.test(label, async () => {
      const reply = await rows(query);
      assert.equal(reply.status, 200, reply.body.toString());
      assert.deepEqual(reply.json.rows.map((r) => r.balance.split(' ')[1]), symbols);
      assert.equal(reply.json.more, more);
    });
  }
});

test('next_key names the first row left out', async () => {
  const first = (await rows({ limit: 2 })).json;
  const rest = (await rows({ lower_bound: first.next_key })).json;
  assert.deepEqual(rest.rows.map((r) => r.balance.split(' ')[1]), ['CCC', 'SYS']);
});

test('rows are packed hexadecimal when json is false', async () => {
  const reply = (await rows({ json: false, limit: 1 })).json;
  const abi = ABI.from(JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'abi', 'eosio.token.abi.json'), 'utf8')));
  const decoded = Serializer.decode({ data: reply.rows[0], abi, type: 'account' });
  assert.equal(String(decoded.balance), '10.00 AAA');
});

test('the supply table is scoped by symbol code', async () => {
  const reply = (await devnode.rpc('/v1/chain/get_table_rows', { code: 'eosio.token', scope: 'AAA', table: 'stat', json: true })).json;
  assert.deepEqual(reply.rows, [{ supply: '10.00 AAA', max_supply: '1000.00 AAA', issuer: 'eosio' }]);
});

test('an empty scope has no rows', async () => {
  const reply = (await rows({ scope: 'nobody' })).json;
  assert.deepEqual(reply.rows, []);
  assert.equal(reply.more, false);
});

test('table queries the node cannot answer', async (t) => {
  const cases = [
    ['a table the ABI lacks', { table: 'nosuch' }, 'contract_table_query_exception'],
    ['a contract that does not exist', { code: 'nosuch' }, 'account_query_exception'],
    ['a contract without that table', { code: 'eosio', table: 'accounts' }, 'contract_table_query_exception'],
    ['a scope that is no name, symbol or number', { scope: 'not-a-scope' }, 'chain_type_exception'],
    ['a negative limit', { limit: -1 }, 'bad_cast_exception'],
    ['json not a boolean', { json: 'yes' }, 'bad_cast_exception'],
    ['no table', { table: undefined }, 'parse_error_exception'],
  ];
  for (const [label, query, name] of cases) {
    await t.test(label, async () => {
      const reply = await rows(query);
      assert.equal(reply.status, 500);
      assert.equal(h.errorName(reply), name);
    });
  }
});
