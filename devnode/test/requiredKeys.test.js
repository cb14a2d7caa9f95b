'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

let devnode;
const k1 = h.newKey();
const k2 = h.newKey();
const k3 = h.newKey();
const stranger = h.newKey();
const legacy = (k) => k.toPublic().toLegacyString();

before(async () => {
  devnode = await h.startDevnode();
  const [a, b, c] = [k1, k2, k3].map(legacy).sort();
  const multisig = {
    threshold: 2,
    keys: [{ key: a, weight: 1 }, { key: b, weight: 1 }, { key: c, weight: 1 }],
    accounts: [],
    waits: [],
  };
  assert.equal((await h.newAccount(devnode, 'multi', k1, { active: multisig })).status, 200);
  const delegated = { threshold: 1, keys: [], accounts: [{ permission: { actor: 'multi', permission: 'active' }, weight: 1 }], waits: [] };
  assert.equal((await h.newAccount(devnode, 'delegate', k1, { active: delegated })).status, 200);
});
after(() => devnode.stop());

// The transaction as Ferrowick writes it for this endpoint: the full block
// number, its own header member names, signatures and context-free data.
function ferrowickTransaction(actor) {
  return {
    expiration: '2026-12-21T10:00:30',
    ref_block_num: 100000,
    ref_block_prefix: 3569595041,
    max_net_usage_words: 0,
    max_kcpu_usage: 0,
    delay_sec: 0,
    context_free_actions: [],
    actions: [{ account: 'eosio.token', name: 'transfer', authorization: [{ actor, permission: 'active' }], data: '00' }],
    signatures: [],
    context_free_data: [],
  };
}

async function requiredKeys(available, actor) {
  return devnode.rpc('/v1/chain/get_required_keys', { available_keys: available, transaction: ferrowickTransaction(actor) });
}

test('the needed keys are picked from the offered ones', async (t) => {
  const cases = [
    ['one key among strangers', [legacy(stranger), legacy(h.DEV_KEY), legacy(k1)], 'eosio', [legacy(h.DEV_KEY)]],
    ['two of three for a threshold of two', [legacy(stranger), legacy(k1), legacy(k2), legacy(k3)], 'multi', 2],
    ['exactly the two offered', [legacy(k3), legacy(k1)], 'multi', [legacy(k3), legacy(k1)]],
    ['through another account\'s permission', [legacy(k2), legacy(k3)], 'delegate', [legacy(k2), legacy(k3)]],
    ['the key in the other text form, echoed as offered', [h.DEV_KEY.toPublic().toString()], 'eosio', [h.DEV_KEY.toPublic().toString()]],
  ];
  for (const [label, available, actor, expected] of cases) {
    await t.test(label, async () => {
      const reply = await requiredKeys(available, actor);
      assert.equal(reply.status, 200, reply.body.toString());
      const keys = reply.json.required_keys;
      if (typeof expected === 'number') {
        assert.equal(keys.length, expected);
        keys.forEach((k) => assert.ok([k1, k2, k3].map(legacy).includes(k)));
      } else {
        assert.deepEqual(keys, expected);
      }
    });
  }
});

test('keys that cannot meet the authority give the unsatisfied-authorization error', async (t) => {
  const cases = [
    ['no key offered', [], 'eosio'],
    ['one of the two needed', [legacy(k1), legacy(stranger)], 'multi'],
  ];
  for (const [label, available, actor] of cases) {
    await t.test(label, async () => {
      const reply = await requiredKeys(available, actor);
      assert.equal(reply.status, 500);
      assert.equal(h.errorName(reply), 'unsatisfied_authorization');
      assert.equal(h.errorText(reply), `transaction declares authority '{"actor":"${actor}","permission":"active"}', but does not have signatures for it.`);
      assert.equal(reply.json.required_keys, undefined);
    });
  }
});

test('malformed get_required_keys requests are refused', async (t) => {
  const good = { available_keys: [legacy(h.DEV_KEY)], transaction: ferrowickTransaction('eosio') };
  const cases = [
    ['an unknown account', { ...good, transaction: ferrowickTransaction('nosuch') }, 'permission_query_exception'],
    ['a key that is not one', { ...good, available_keys: ['EOS123'] }, 'public_key_type_exception'],
    ['keys not an array', { ...good, available_keys: 'EOS' }, 'bad_cast_exception'],
    ['no transaction', { available_keys: good.available_keys }, 'parse_error_exception'],
    ['an invalid actor', { ...good, transaction: ferrowickTransaction('Bad Name') }, 'transaction_type_exception'],
    ['actions not an array', { ...good, transaction: { actions: 5 } }, 'transaction_type_exception'],
  ];
  for (const [label, body, name] of cases) {
    await t.test(label, async () => {
      const reply = await devnode.rpc('/v1/chain/get_required_keys', body);
      assert.equal(reply.status, 500);
      assert.equal(h.errorName(reply), name);
    });
  }
});
