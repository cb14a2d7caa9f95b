'use strict';
// eosio's permission actions and the permissions transactions may declare:
// who may change a permission, links from actions to custom permissions,
// and the checks a node makes on each.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

let devnode;
const alice = h.newKey();
const transfers = h.newKey();
const greeter = h.newKey();

const action = (...args) => h.actionAs(devnode, ...args);
const run = async (actions, keys) => h.push(devnode, h.transaction(await h.header(devnode), actions), keys);
const compute = async (actions) => devnode.rpc('/v1/chain/compute_transaction', {
  transaction: h.packed(h.transaction(await h.header(devnode), actions), []),
});
const updateauth = (level, permission, parent, key) => action('eosio', 'updateauth', [level], {
  account: 'alice', permission, parent, auth: h.authorityOf(key),
});
const linkauth = (level, code, type, requirement) => action('eosio', 'linkauth', [level], { account: 'alice', code, type, requirement });
const unlinkauth = (level, code, type) => action('eosio', 'unlinkauth', [level], { account: 'alice', code, type });
const deleteauth = (level, permission) => action('eosio', 'deleteauth', [level], { account: 'alice', permission });
const greet = (level) => action('devtest', 'greet', [level], { user: 'alice', text: level });
const permissions = async () => (await devnode.rpc('/v1/chain/get_account', { account_name: 'alice' })).json.permissions;

function accepted(reply) {
  assert.equal(reply.status, 202, reply.body.toString());
}

before(async () => {
  devnode = await h.startDevnode(['--profile', 'today']);
  accepted(await run([
    await action('eosio', 'newaccount', ['eosio@active'], { creator: 'eosio', name: 'alice', owner: h.authorityOf(alice), active: h.authorityOf(alice) }),
    await action('eosio', 'buyrambytes', ['eosio@active'], { payer: 'eosio', receiver: 'alice', bytes: 20000 }),
    await action('eosio.token', 'transfer', ['eosio@active'], { from: 'eosio', to: 'alice', quantity: '10.0000 SYS', memo: '' }),
  ]));
  accepted(await run([await updateauth('alice@active', 'transfers', 'active', transfers)], [alice]));
  accepted(await run([await updateauth('alice@active', 'greeter', 'transfers', greeter)], [alice]));
  accepted(await run([await linkauth('alice@active', 'eosio.token', 'transfer', 'transfers')], [alice]));
});
after(() => devnode.stop());

test('a custom permission linked to an action authorizes it with its own key', async () => {
  const transfer = await action('eosio.token', 'transfer', ['alice@transfers'], { from: 'alice', to: 'eosio', quantity: '1.0000 SYS', memo: '' });
  accepted(await run([transfer], [transfers]));
  const perms = await permissions();
  assert.deepEqual(perms.map((p) => `${p.perm_name}<${p.parent}`), ['owner<', 'active<owner', 'transfers<active', 'greeter<transfers']);
  assert.deepEqual(perms.find((p) => p.perm_name === 'transfers').linked_actions, [{ account: 'eosio.token', action: 'transfer' }]);
});

test('a permission that is not the linked one or above it is irrelevant, signed or computed', async (t) => {
  const cases = [
    ['an unlinked action by a custom permission', () => greet('alice@transfers'),
      `action declares irrelevant authority '{"actor":"alice","permission":"transfers"}'; minimum authority is {"actor":"alice","permission":"active"}`],
    ['a linked action by a child of the linked permission', () => action('eosio.token', 'transfer', ['alice@greeter'],
      { from: 'alice', to: 'eosio', quantity: '1.0000 SYS', memo: '' }),
    `action declares irrelevant authority '{"actor":"alice","permission":"greeter"}'; minimum authority is {"actor":"alice","permission":"transfers"}`],
    ['updateauth of active by a child of active', () => updateauth('alice@transfers', 'active', 'owner', transfers),
      `updateauth action declares irrelevant authority '{"actor":"alice","permission":"transfers"}'; minimum authority is {"actor":"alice","permission":"active"}`],
    ['a new permission under active by a child of active', () => updateauth('alice@transfers', 'sibling', 'active', transfers),
      `updateauth action declares irrelevant authority '{"actor":"alice","permission":"transfers"}'; minimum authority is {"actor":"alice","permission":"active"}`],
    ['deleteauth by a child of the permission', () => deleteauth('alice@greeter', 'transfers'),
      `deleteauth action declares irrelevant authority '{"actor":"alice","permission":"greeter"}'; minimum authority is {"actor":"alice","permission":"transfers"}`],
    ['linkauth by less than the present minimum', () => linkauth('alice@greeter', 'eosio.token', 'transfer', 'greeter'),
      `link action declares irrelevant authority '{"actor":"alice","permission":"greeter"}'; minimum authority is {"actor":"alice","permission":"transfers"}`],
  ];
  for (const [label, make, text] of cases) {
    await t.test(label, async () => {
      for (const reply of [await run([await make()], [transfers, greeter]), await compute([await make()])]) {
        assert.equal(reply.status, 500);
        assert.equal(h.errorName(reply), 'irrelevant_auth_exception');
        assert.equal(reply.json.error.code, 3090005);
        assert.equal(h.errorText(reply), text);
      }
    });
  }
});

test('owner and the permission itself may change it', async (t) => {
  const cases = [
    ['active by owner', () => updateauth('alice@owner', 'active', 'owner', alice), [alice]],
    ['transfers by transfers', () => updateauth('alice@transfers', 'transfers', 'active', transfers), [transfers]],
    ['greeter by active, two levels up', () => updateauth('alice@active', 'greeter', 'transfers', greeter), [alice]],
  ];
  for (const [label, make, keys] of cases) {
    await t.test(label, async () => accepted(await run([await make()], keys)));
  }
});

test('the permission actions refuse what a node refuses (computed, so no keys are in the way)', async (t) => {
  const twoAuths = await action('eosio', 'updateauth', ['alice@active', 'alice@owner'], {
    account: 'alice', permission: 'extra', parent: 'active', auth: h.authorityOf(alice),
  });
  const cases = [
    ['two declared authorizations', async () => twoAuths, 'irrelevant_auth_exception', 'updateauth action should only have one declared authorization'],
    ['another account\'s permission', async () => action('eosio', 'updateauth', ['eosio@active'], {
      account: 'alice', permission: 'extra', parent: 'active', auth: h.authorityOf(alice),
    }), 'irrelevant_auth_exception', 'the owner of the affected permission needs to be the actor of the declared authorization'],
    ['active under another parent', () => updateauth('alice@owner', 'active', 'transfers', alice), 'action_validate_exception',
      "Cannot change active authority's parent from owner"],
    ['a permission as its own parent', () => updateauth('alice@active', 'selfish', 'selfish', alice), 'permission_query_exception', /selfish/],
    ['an existing permission under another parent', () => updateauth('alice@active', 'greeter', 'active', greeter), 'action_validate_exception',
      'Changing parent authority is not currently supported'],
    ['deleting active', () => deleteauth('alice@owner', 'active'), 'action_validate_exception', 'Cannot delete active authority'],
    ['deleting a linked permission', () => deleteauth('alice@active', 'transfers'), 'action_validate_exception',
      'Cannot delete a linked authority. Unlink the authority first. This authority is linked to eosio.token::transfer.'],
    ['deleting a permission with children', async () => {
      const [unlink, remove] = [await unlinkauth('alice@active', 'eosio.token', 'transfer'), await deleteauth('alice@active', 'transfers')];
      return [unlink, remove];
    }, 'action_validate_exception', 'Cannot remove a permission which has children. Remove the children first.'],
    ['linking updateauth', () => linkauth('alice@active', 'eosio', 'updateauth', 'transfers'), 'action_validate_exception',
      'Cannot link eosio::updateauth to a minimum permission'],
    ['linking to a permission that does not exist', () => linkauth('alice@active', 'devtest', 'greet', 'nosuch'), 'permission_query_exception',
      'Failed to retrieve permission: nosuch'],
    ['linking the same again', () => linkauth('alice@transfers', 'eosio.token', 'transfer', 'transfers'), 'action_validate_exception',
      'Attempting to update required authority, but new requirement is same as old'],
    ['unlinking what was never linked', () => unlinkauth('alice@active', 'devtest', 'calc'), 'transaction_exception',
      "cannot unlink non-existent permission link of account 'alice' for actions matching 'devtest::calc'"],
    ['a permission that does not exist', () => greet('alice@nosuch'), 'permission_query_exception', /nosuch/],
  ];
  for (const [label, make, name, text] of cases) {
    await t.test(label, async () => {
      const made = await make();
      const reply = await compute(Array.isArray(made) ? made : [made]);
      assert.equal(h.errorName(reply), name, reply.body.toString());
      if (typeof text === 'string') assert.equal(h.errorText(reply), text);
      else assert.match(h.errorText(reply), text);
    });
  }
});

test('a link for every action of a contract, then unlinked, then deleted', async () => {
  accepted(await run([await updateauth('alice@active', 'anydevtest', 'active', greeter)], [alice]));
  accepted(await run([await linkauth('alice@active', 'devtest', '', 'anydevtest')], [alice]));
  accepted(await run([await greet('alice@anydevtest')], [greeter]));
  assert.deepEqual((await permissions()).find((p) => p.perm_name === 'anydevtest').linked_actions, [{ account: 'devtest' }]);
  accepted(await run([await greet('alice@active')], [alice]));
  assert.equal(h.errorName(await run([await greet('alice@transfers')], [transfers])), 'irrelevant_auth_exception',
    'transfers is no ancestor of the linked permission');
  accepted(await run([await unlinkauth('alice@active', 'devtest', '')], [alice]));
  assert.equal(h.errorName(await run([await greet('alice@anydevtest')], [greeter])), 'irrelevant_auth_exception');
  accepted(await run([await deleteauth('alice@active', 'anydevtest')], [alice]));
  assert.ok(!(await permissions()).some((p) => p.perm_name === 'anydevtest'));
});

test('a link to eosio.any lets any permission authorize the action', async () => {
  accepted(await run([await linkauth('alice@active', 'devtest', 'calc', 'eosio.any')], [alice]));
  const calc = await action('devtest', 'calc', ['alice@greeter'], { user: 'alice', a: 1, b: 2 });
  accepted(await run([calc], [greeter]));
  const account = (await devnode.rpc('/v1/chain/get_account', { account_name: 'alice' })).json;
  assert.deepEqual(account.eosio_any_linked_actions, [{ account: 'devtest', action: 'calc' }]);
});

test('a link costs its account RAM', async () => {
  const before = (await devnode.rpc('/v1/chain/get_account', { account_name: 'alice' })).json.ram_usage;
  accepted(await run([await linkauth('alice@active', 'devtest', 'notify', 'transfers')], [alice]));
  const after = (await devnode.rpc('/v1/chain/get_account', { account_name: 'alice' })).json.ram_usage;
  assert.ok(after > before, `${before} -> ${after}`);
});
