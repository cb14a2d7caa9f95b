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

function items(query) {
  return devnode.rpc('/v1/chain/get_table_rows', {
    code: 'devtables', scope: 'devtables', table: 'items', json: true, ...query,
  });
}

const ids = (reply) => reply.json.rows.map((r) => (r.data || r).id);

test('the devtables items are read by each index, either way, from bounds of its key type', async (t) => {
  const cases = [
    ['the first rows', {}, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], '11'],
    ['from the end', { reverse: true, limit: 3 }, [600, 599, 598], '597'],
    ['between primary bounds', { lower_bound: '598', upper_bound: '600' }, [598, 599, 600], ''],
    ['reversed below an upper bound', { reverse: true, upper_bound: '5', limit: 2 }, [5, 4], '3'],
    ['by owner', { index_position: 'secondary', key_type: 'name', lower_bound: 'bob', limit: 3 }, [2, 14, 26], 'bob'],
    ['by owner as i64', { index_position: '2', key_type: 'i64', lower_bound: 'niaj', limit: 2 }, [12, 24],
      BigInt(require('@wharfkit/antelope').Name.from('niaj').value.toString()).toString()],
    ['by owner, last owner from the end', { index_position: 2, key_type: 'name', reverse: true, limit: 1 }, [600], 'niaj'],
    ['by score', { index_position: 'tertiary', key_type: 'float64', lower_bound: '100', limit: 2 }, [600, 279], '101'],
    ['by score, reversed to a bound', { index_position: '3', key_type: 'float64', upper_bound: '1e2', reverse: true, limit: 2 },
      [600, 242], '99.25'],
    ['an index the table lacks', { index_position: 'fourth', key_type: 'i64' }, [], ''],
    ['an index read as another key type', { index_position: '3', key_type: 'i64' }, [], ''],
  ];
  for (const [label, query, expected, nextKey] of cases) {
    await t.test(label, async () => {
      const reply = await items(query);
      assert.equal(reply.status, 200, reply.body.toString());
      assert.deepEqual(ids(reply), expected);
      assert.equal(reply.json.next_key, nextKey);
      assert.equal(reply.json.more, nextKey !== '');
    });
  }
});

test('next_key pages through all 600 items by score without a row twice', async () => {
  const seen = [];
  let bound = '';
  for (;;) {
    const reply = await items({ index_position: '3', key_type: 'float64', lower_bound: bound, limit: 250 });
    seen.push(...ids(reply));
    if (!reply.json.more) break;
    bound = reply.json.next_key;
  }
  assert.equal(seen.length, 600);
  assert.equal(new Set(seen).size, 600);
});

test('show_payer gives each row with its payer', async () => {
  const reply = (await items({ show_payer: true, limit: 2 })).json;
  assert.deepEqual(reply.rows.map((r) => [r.data.owner, r.payer]), [['alice', 'devtables'], ['bob', 'devtables']]);
  const token = (await rows({ show_payer: true, limit: 1 })).json;
  assert.deepEqual(token.rows[0], { data: { balance: '10.00 AAA' }, payer: 'eosio.token' });
});

test('scopes and index options the node cannot read', async (t) => {
  const cases = [
    ['a scope read as a symbol', { scope: '4,SYS' }, 200, null],
    ['an index position that is no word or number', { index_position: 'up' }, 500, 'contract_table_query_exception'],
    ['a secondary index without a key type', { index_position: '2' }, 500, 'contract_table_query_exception'],
    ['an unknown key type', { index_position: '2', key_type: 'uint32' }, 500, 'contract_table_query_exception'],
    ['a name bound that is no name', { index_position: '2', key_type: 'name', lower_bound: 'Bob' }, 500, 'name_type_exception'],
    ['a float bound that is a name', { index_position: '3', key_type: 'float64', lower_bound: 'bob' }, 500, 'chain_type_exception'],
    ['a digest bound too short', { index_position: '2', key_type: 'sha256', upper_bound: 'abcd' }, 500, 'chain_type_exception'],
    ['a primary bound that is no key', { lower_bound: 'not a key' }, 500, 'chain_type_exception'],
    ['reverse not a boolean', { reverse: 'yes' }, 500, 'bad_cast_exception'],
  ];
  for (const [label, query, status, name] of cases) {
    await t.test(label, async () => {
      const reply = await items(query);
      assert.equal(reply.status, status, reply.body.toString());
      if (name) assert.equal(h.errorName(reply), name);
    });
  }
});
