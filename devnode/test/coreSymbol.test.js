'use strict';
// --core-symbol: a chain whose core token is EOS reports EOS wherever the
// node names the core token, and its system contract takes stakes in EOS only.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('child_process');
const path = require('path');
const h = require('./helpers');

let devnode;
const bob = h.newKey();

const act = (...args) => h.packedAct(devnode, ...args);
const pushToday = async (actions, keys) => h.push(devnode, h.transaction(await h.header(devnode), actions), keys);
const createWithStake = async (name, key, net, cpu) => pushToday([
  await act('eosio', 'newaccount', 'eosio', { creator: 'eosio', name, owner: h.authorityOf(key), active: h.authorityOf(key) }),
  await act('eosio', 'buyrambytes', 'eosio', { payer: 'eosio', receiver: name, bytes: 4000 }),
  await act('eosio', 'delegatebw', 'eosio', {
    from: 'eosio', receiver: name, stake_net_quantity: net, stake_cpu_quantity: cpu, transfer: false,
  }),
]);
const account = async (name) => (await devnode.rpc('/v1/chain/get_account', { account_name: name })).json;
const ramMarket = async () => (await devnode.rpc('/v1/chain/get_table_rows', {
  code: 'eosio', scope: 'eosio', table: 'rammarket', json: true,
})).json.rows;

before(async () => {
  devnode = await h.startDevnode(['--profile', 'today', '--core-symbol', '4,EOS']);
});
after(() => devnode.stop());

test('the token contract issued the core token to eosio in EOS', async () => {
  const stat = await devnode.rpc('/v1/chain/get_table_rows', { code: 'eosio.token', scope: 'EOS', table: 'stat', json: true });
  assert.deepEqual(stat.json.rows, [{ supply: '1000000000.0000 EOS', max_supply: '10000000000.0000 EOS', issuer: 'eosio' }]);
  const noSys = await devnode.rpc('/v1/chain/get_table_rows', { code: 'eosio.token', scope: 'SYS', table: 'stat', json: true });
  assert.deepEqual(noSys.json.rows, []);
  assert.equal(await h.balance(devnode, 'eosio', 'EOS'), '1000000000.0000 EOS');
  const balances = await devnode.rpc('/v1/chain/get_currency_balance', { code: 'eosio.token', account: 'eosio' });
  assert.deepEqual(balances.json, ['1000000000.0000 EOS']);
  assert.equal((await account('eosio')).core_liquid_balance, '1000000000.0000 EOS');
});

test('the RAM market quotes EOS and records what RAM is sold for', async () => {
  const [market] = await ramMarket();
  assert.equal(market.supply, '10000000000.0000 RAMCORE');
  assert.equal(market.base.balance, '68719476736 RAM');
  assert.equal(market.quote.balance, '1000000.0000 EOS');
  const created = await createWithStake('bob', bob, '1.0000 EOS', '2.0000 EOS');
  assert.equal(created.status, 202, created.body.toString());
  const [after] = await ramMarket();
  assert.equal(after.base.balance, `${68719476736 - 4000} RAM`);
  assert.equal(after.quote.balance, '1000000.4000 EOS');
  assert.equal(await h.balance(devnode, 'eosio.ram', 'EOS'), '0.4000 EOS');
  assert.equal(await h.balance(devnode, 'eosio.stake', 'EOS'), '3.0000 EOS');
});

test('get_account reports stakes in EOS', async () => {
  const info = await account('bob');
  assert.deepEqual(info.total_resources, { owner: 'bob', net_weight: '1.0000 EOS', cpu_weight: '2.0000 EOS', ram_bytes: 5400 });
  assert.equal(info.core_liquid_balance, undefined);
});

test('a stake in another symbol than the core token is refused', async () => {
  const reply = await createWithStake('carol', h.newKey(), '1.0000 SYS', '1.0000 SYS');
  assert.equal(h.errorName(reply), 'eosio_assert_message_exception');
  assert.match(h.errorText(reply), /different symbols/);
  assert.equal((await devnode.rpc('/v1/chain/get_account', { account_name: 'carol' })).status, 400);
});

test('the 2018 node has no RAM market', async () => {
  const old = await h.startDevnode(['--core-symbol', 'EOS']);
  try {
    const reply = await old.rpc('/v1/chain/get_table_rows', { code: 'eosio', scope: 'eosio', table: 'rammarket', json: true });
    assert.equal(h.errorName(reply), 'contract_table_query_exception');
    assert.equal(await h.balance(old, 'eosio', 'EOS'), '1000000000.0000 EOS');
  } finally {
    await old.stop();
  }
});

test('a core symbol that is not CODE or PRECISION,CODE stops the node', () => {
  for (const bad of ['eos', '9,EOS', '4,', 'TOOLONGX', '4.EOS']) {
    const run = spawnSync(process.execPath, [path.join(__dirname, '..', 'devnode.js'), '--core-symbol', bad]);
    assert.equal(run.status, 2, bad);
    assert.match(run.stderr.toString(), /--core-symbol needs CODE or PRECISION,CODE/, bad);
  }
});
