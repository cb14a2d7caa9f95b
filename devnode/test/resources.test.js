'use strict';
// Today's system contract: RAM for new accounts, buying RAM and staking in
// the core token, and the queries that report them.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

let devnode;
const alice = h.newKey();
const broke = h.newKey();

const act = (...args) => h.packedAct(devnode, ...args);
const pushToday = async (actions, keys) => h.push(devnode, h.transaction(await h.header(devnode), actions), keys);
const newaccount = (creator, name, key) => act('eosio', 'newaccount', creator, {
  creator, name, owner: h.authorityOf(key), active: h.authorityOf(key),
});
const buyram = (payer, receiver, bytes) => act('eosio', 'buyrambytes', payer, { payer, receiver, bytes });
const delegate = (from, receiver, net, cpu, transfer = false) => act('eosio', 'delegatebw', from, {
  from, receiver, stake_net_quantity: net, stake_cpu_quantity: cpu, transfer,
});
const account = async (name) => (await devnode.rpc('/v1/chain/get_account', { account_name: name })).json;
const units = (text) => BigInt(text.split(' ')[0].replace('.', ''));

before(async () => {
  devnode = await h.startDevnode(['--profile', 'today']);
  const created = await pushToday([await newaccount('eosio', 'alice', alice), await buyram('eosio', 'alice', 1600)]);
  assert.equal(created.status, 202, created.body.toString());
  const funded = await pushToday([await act('eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'alice', quantity: '100.0000 SYS', memo: '' })]);
  assert.equal(funded.status, 202, funded.body.toString());
  const poor = await pushToday([await newaccount('eosio', 'broke', broke), await buyram('eosio', 'broke', 1600)]);
  assert.equal(poor.status, 202, poor.body.toString());
});
after(() => devnode.stop());

test('newaccount without RAM bought for it is refused with ram_usage_exceeded', async () => {
  const reply = await pushToday([await newaccount('eosio', 'noram', h.newKey())]);
  assert.equal(reply.status, 500);
  assert.equal(reply.json.error.code, 3080001);
  assert.equal(h.errorName(reply), 'ram_usage_exceeded');
  assert.match(h.errorText(reply), /^account noram has insufficient ram; needs 2996 bytes has 1400 bytes$/);
  assert.equal((await devnode.rpc('/v1/chain/get_account', { account_name: 'noram' })).status, 400);
});

test('too little RAM bought is refused; enough is accepted and reported', async () => {
  const short = await pushToday([await newaccount('eosio', 'shortram', h.newKey()), await buyram('eosio', 'shortram', 1595)]);
  assert.equal(h.errorName(short), 'ram_usage_exceeded');
  assert.match(h.errorText(short), /needs 2996 bytes has 2995 bytes/);
  const info = await account('alice');
  assert.equal(info.ram_quota, 3000);
  assert.equal(info.ram_usage, 2996);
  assert.deepEqual(info.total_resources, { owner: 'alice', net_weight: '0.0000 SYS', cpu_weight: '0.0000 SYS', ram_bytes: 3000 });
});

test('buyrambytes debits the payer at 0.0001 SYS a byte and credits the receiver', async () => {
  const before = await h.balance(devnode, 'alice');
  const ram = await h.balance(devnode, 'eosio.ram');
  const reply = await pushToday([await buyram('alice', 'alice', 10000)], [alice]);
  assert.equal(reply.status, 202, reply.body.toString());
  assert.equal(units(before) - units(await h.balance(devnode, 'alice')), 10000n);
  assert.equal(units(await h.balance(devnode, 'eosio.ram')) - units(ram), 10000n);
  assert.equal((await account('alice')).ram_quota, 13000);
});

test('delegatebw debits from and credits the receiver weights', async () => {
  const before = await h.balance(devnode, 'alice');
  const reply = await pushToday([await delegate('alice', 'alice', '1.0000 SYS', '2.5000 SYS')], [alice]);
  assert.equal(reply.status, 202, reply.body.toString());
  assert.equal(units(before) - units(await h.balance(devnode, 'alice')), 35000n);
  const info = await account('alice');
  assert.equal(info.net_weight, 10000);
  assert.equal(info.cpu_weight, 25000);
  assert.equal(info.cpu_limit.max, 25000);
  assert.equal(info.total_resources.cpu_weight, '2.5000 SYS');
  assert.deepEqual(info.self_delegated_bandwidth, { from: 'alice', to: 'alice', net_weight: '1.0000 SYS', cpu_weight: '2.5000 SYS' });

  const gift = await pushToday([await delegate('alice', 'broke', '0.5000 SYS', '0.5000 SYS')], [alice]);
  assert.equal(gift.status, 202, gift.body.toString());
  const broker = await account('broke');
  assert.equal(broker.net_weight, 5000);
  assert.equal(broker.self_delegated_bandwidth, null);
  const info2 = (await devnode.rpc('/v1/chain/get_info')).json;
  assert.equal(info2.total_cpu_weight, '30000');
});

test('a short balance is refused by the token contract and changes nothing', async (t) => {
  const cases = [
    ['buyrambytes with no balance at all', () => buyram('broke', 'broke', 100), /^assertion failure with message: no balance object found$/],
    ['delegatebw over the balance', () => delegate('alice', 'alice', '1000.0000 SYS', '0.0000 SYS'), /^assertion failure with message: overdrawn balance$/],
    ['buyrambytes over the balance', () => buyram('alice', 'alice', 100000000), /^assertion failure with message: overdrawn balance$/],
    ['buyrambytes of no bytes', () => buyram('alice', 'alice', 0), /must purchase a positive amount/],
    ['delegatebw of nothing', () => delegate('alice', 'alice', '0.0000 SYS', '0.0000 SYS'), /must stake a positive amount/],
    ['delegatebw in another symbol', () => delegate('alice', 'alice', '1.00 SYS', '0.0000 SYS'), /different symbols/],
  ];
  for (const [label, make, text] of cases) {
    await t.test(label, async () => {
      const signer = label.includes('no balance') ? broke : alice;
      const before = await account(signer === broke ? 'broke' : 'alice');
      const reply = await pushToday([await make()], [signer]);
      assert.equal(reply.status, 500);
      assert.equal(reply.json.error.code, 3050003);
      assert.equal(h.errorName(reply), 'eosio_assert_message_exception');
      assert.match(h.errorText(reply), text);
      const after = await account(before.account_name);
      assert.equal(after.ram_quota, before.ram_quota);
      assert.equal(after.core_liquid_balance, before.core_liquid_balance);
      assert.equal(after.cpu_weight, before.cpu_weight);
    });
  }
});

test('get_account reports today\'s members', async () => {
  const info = await account('alice');
  for (const key of ['account_name', 'head_block_num', 'head_block_time', 'privileged', 'last_code_update', 'created',
    'core_liquid_balance', 'ram_quota', 'ram_usage', 'net_weight', 'cpu_weight', 'net_limit', 'cpu_limit', 'permissions',
    'total_resources', 'self_delegated_bandwidth', 'refund_request', 'voter_info', 'rex_info', 'subjective_cpu_bill_limit',
    'eosio_any_linked_actions']) {
    assert.ok(key in info, key);
  }
  assert.deepEqual(Object.keys(info.cpu_limit).sort(), ['available', 'current_used', 'last_usage_update_time', 'max', 'used']);
  assert.deepEqual(info.permissions[0].linked_actions, []);
  const eosio = await account('eosio');
  assert.equal(eosio.ram_quota, -1);
  assert.equal(eosio.cpu_limit.max, -1);
  assert.equal(eosio.total_resources, null);
});

test('get_currency_balance lists the balances as asset texts', async (t) => {
  const cases = [
    ['every symbol', { code: 'eosio.token', account: 'eosio.ram' }, (r) => assert.match(r[0], /^\d+\.\d{4} SYS$/)],
    ['one symbol', { code: 'eosio.token', account: 'eosio.ram', symbol: 'SYS' }, (r) => assert.equal(r.length, 1)],
    ['a symbol not held', { code: 'eosio.token', account: 'eosio.ram', symbol: 'EOS' }, (r) => assert.deepEqual(r, [])],
    ['an account never funded', { code: 'eosio.token', account: 'nosuch' }, (r) => assert.deepEqual(r, [])],
  ];
  for (const [label, body, check] of cases) {
    await t.test(label, async () => {
      const reply = await devnode.rpc('/v1/chain/get_currency_balance', body);
      assert.equal(reply.status, 200, reply.body.toString());
      check(reply.json);
    });
  }
  await t.test('the balance a transfer moved', async () => {
    const [text] = (await devnode.rpc('/v1/chain/get_currency_balance', { code: 'eosio.token', account: 'alice', symbol: 'SYS' })).json;
    assert.equal(text, await h.balance(devnode, 'alice'));
  });
});

test('get_accounts_by_authorizers finds permissions by key and by account', async () => {
  const key = alice.toPublic();
  const byKey = (await devnode.rpc('/v1/chain/get_accounts_by_authorizers', { keys: [key.toString()] })).json;
  assert.deepEqual(byKey.accounts, ['owner', 'active'].map((perm) => ({
    account_name: 'alice', permission_name: perm, authorizing_key: key.toLegacyString(), weight: 1, threshold: 1,
  })));
  const guarded = { threshold: 1, keys: [], accounts: [{ permission: { actor: 'alice', permission: 'active' }, weight: 1 }], waits: [] };
  const made = await pushToday([
    await act('eosio', 'newaccount', 'eosio', { creator: 'eosio', name: 'guarded', owner: h.authorityOf(broke), active: guarded }),
    await buyram('eosio', 'guarded', 2000),
  ]);
  assert.equal(made.status, 202, made.body.toString());
  const byName = (await devnode.rpc('/v1/chain/get_accounts_by_authorizers', { accounts: ['alice'] })).json;
  assert.deepEqual(byName.accounts, [{
    account_name: 'guarded', permission_name: 'active', authorizing_account: { actor: 'alice', permission: 'active' }, weight: 1, threshold: 1,
  }]);
  const byLevel = (await devnode.rpc('/v1/chain/get_accounts_by_authorizers', { accounts: [{ actor: 'alice', permission: 'owner' }] })).json;
  assert.deepEqual(byLevel.accounts, []);
  const bad = await devnode.rpc('/v1/chain/get_accounts_by_authorizers', { keys: ['EOS123'] });
  assert.equal(h.errorName(bad), 'public_key_type_exception');
});
