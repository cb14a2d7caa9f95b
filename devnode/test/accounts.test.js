'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

let devnode;
before(async () => { devnode = await h.startDevnode(); });
after(() => devnode.stop());

test('genesis accounts hold the genesis key and eosio holds SYS', async () => {
  for (const name of ['eosio', 'eosio.token']) {
    const account = (await devnode.rpc('/v1/chain/get_account', { account_name: name })).json;
    assert.deepEqual(account.permissions.map((p) => [p.perm_name, p.parent]), [['owner', ''], ['active', 'owner']]);
    for (const p of account.permissions) {
      assert.deepEqual(p.required_auth, {
        threshold: 1, keys: [{ key: h.DEV_KEY.toPublic().toLegacyString(), weight: 1 }], accounts: [], waits: [],
      });
    }
  }
  assert.match(await h.balance(devnode, 'eosio'), /^\d+\.\d{4} SYS$/);
});

test('newaccount creates an account that get_account, history and controllers know', async () => {
  const owner = h.newKey();
  const active = h.newKey();
  const reply = await h.newAccount(devnode, 'newbie', null, {
    owner: { threshold: 1, keys: [{ key: owner.toPublic().toLegacyString(), weight: 1 }], accounts: [], waits: [] },
    active: {
      threshold: 1,
      keys: [{ key: active.toPublic().toLegacyString(), weight: 1 }],
      accounts: [{ permission: { actor: 'eosio', permission: 'active' }, weight: 1 }],
      waits: [],
    },
  });
  assert.equal(reply.status, 200, reply.body.toString());

  const account = (await devnode.rpc('/v1/chain/get_account', { account_name: 'newbie' })).json;
  assert.equal(account.account_name, 'newbie');
  assert.match(account.created, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$/);
  assert.equal(typeof account.head_block_num, 'number');
  const [ownerPerm, activePerm] = account.permissions;
  assert.equal(ownerPerm.perm_name, 'owner');
  assert.deepEqual(ownerPerm.required_auth.keys, [{ key: owner.toPublic().toLegacyString(), weight: 1 }]);
  assert.equal(activePerm.parent, 'owner');
  assert.deepEqual(activePerm.required_auth.accounts, [{ permission: { actor: 'eosio', permission: 'active' }, weight: 1 }]);
  assert.equal(account.core_liquid_balance, undefined);

  const controlled = (await devnode.rpc('/v1/account_history/get_controlled_accounts', { controlling_account: 'eosio' })).json;
  assert.deepEqual(controlled, { controlled_accounts: ['newbie'] });
  const none = (await devnode.rpc('/v1/account_history/get_controlled_accounts', { controlling_account: 'newbie' })).json;
  assert.deepEqual(none, { controlled_accounts: [] });

  const history = (await devnode.rpc('/v1/account_history/get_transactions', { account_name: 'newbie' })).json;
  assert.equal(history.time_limit_exceeded_error, false);
  assert.equal(history.transactions.length, 1);
  const [entry] = history.transactions;
  assert.equal(entry.transaction_id, reply.json.transaction_id);
  assert.equal(entry.seq_num, 0);
  assert.equal(entry.transaction.actions[0].name, 'newaccount');
  assert.equal(entry.transaction.actions[0].data.name, 'newbie');
  assert.equal(entry.transaction.signatures.length, 1);
});

test('the active key of a new account signs for it', async () => {
  const key = h.newKey();
  assert.equal((await h.newAccount(devnode, 'signer', key)).status, 200);
  assert.equal((await h.transfer(devnode, 'eosio', 'signer', '3.0000 SYS')).status, 200);
  const reply = await h.transfer(devnode, 'signer', 'eosio', '1.0000 SYS', [key], 'back');
  assert.equal(reply.status, 200, reply.body.toString());
  assert.equal(await h.balance(devnode, 'signer'), '2.0000 SYS');
  const history = (await devnode.rpc('/v1/account_history/get_transactions', { account_name: 'signer' })).json;
  assert.deepEqual(history.transactions.map((t) => t.seq_num), [0, 1, 2]);
  assert.deepEqual(history.transactions.map((t) => t.transaction.actions[0].name), ['newaccount', 'transfer', 'transfer']);
});

test('newaccount refusals', async (t) => {
  const key = h.newKey();
  const cases = [
    ['a genesis name', 'eosio.token', 'account_name_exists_exception', /Cannot create account named eosio.token, as that name is already taken/],
    ['a name taken by a created account', 'signer', 'account_name_exists_exception', /as that name is already taken/],
    ['a thirteen-character name', 'abcdefghijkla', 'action_validate_exception', /account names can only be 12 chars long/],
  ];
  for (const [label, name, error, text] of cases) {
    await t.test(label, async () => {
      const reply = await h.newAccount(devnode, name, key);
      assert.equal(h.errorName(reply), error);
      assert.match(h.errorText(reply), text);
    });
  }
  await t.test('an authority whose threshold cannot be met', async () => {
    const unreachable = { ...h.authorityOf(key), threshold: 2 };
    const reply = await h.newAccount(devnode, 'unreach', key, { owner: unreachable });
    assert.equal(h.errorName(reply), 'action_validate_exception');
    assert.equal((await devnode.rpc('/v1/chain/get_account', { account_name: 'unreach' })).status, 500);
  });
});

test('updateauth replaces a permission and needs the permission or its parent', async () => {
  const first = h.newKey();
  const second = h.newKey();
  assert.equal((await h.newAccount(devnode, 'mover', first)).status, 200);
  const args = { account: 'mover', permission: 'active', parent: 'owner', auth: h.authorityOf(second) };
  const reply = await h.pushActions(devnode, [await h.act(devnode, 'eosio', 'updateauth', 'mover', args)], [first]);
  assert.equal(reply.status, 200, reply.body.toString());
  const perms = (await devnode.rpc('/v1/chain/get_account', { account_name: 'mover' })).json.permissions;
  assert.equal(perms[1].required_auth.keys[0].key, second.toPublic().toLegacyString());
  assert.equal(perms[0].required_auth.keys[0].key, first.toPublic().toLegacyString());

  const ownerArgs = { account: 'mover', permission: 'owner', parent: '', auth: h.authorityOf(second) };
  const refused = await h.pushActions(devnode, [await h.act(devnode, 'eosio', 'updateauth', 'mover', ownerArgs)], [second]);
  assert.equal(h.errorName(refused), 'irrelevant_auth_exception');
});

test('queries about unknown accounts', async () => {
  const account = await devnode.rpc('/v1/chain/get_account', { account_name: 'nosuch' });
  assert.equal(account.status, 500);
  assert.equal(h.errorName(account), 'account_query_exception');
  const history = (await devnode.rpc('/v1/account_history/get_transactions', { account_name: 'nosuch' })).json;
  assert.deepEqual(history, { transactions: [], time_limit_exceeded_error: false });
});
