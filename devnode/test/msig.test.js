'use strict';
// eosio.msig: proposals stored and approved in its tables, exec running the
// stored actions once the approvals satisfy them, and every refusal.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Checksum256, Bytes, Serializer } = require('@wharfkit/antelope');
const h = require('./helpers');

let devnode;
const keys = { alice: h.newKey(), bob: h.newKey(), carol: h.newKey() };
// treasury's active needs two of alice, bob and carol.
const twoOfThree = {
  threshold: 2,
  keys: [],
  accounts: ['alice', 'bob', 'carol'].map((actor) => ({ permission: { actor, permission: 'active' }, weight: 1 })),
  waits: [],
};

const action = (...args) => h.actionAs(devnode, ...args);
const run = async (actions, signers) => h.push(devnode, h.transaction(await h.header(devnode), actions), signers);
const level = (actor) => ({ actor, permission: 'active' });

function accepted(reply) {
  assert.equal(reply.status, 202, reply.body.toString());
}

async function makeAccount(name, active, key) {
  accepted(await run([
    await action('eosio', 'newaccount', ['eosio@active'], { creator: 'eosio', name, owner: h.authorityOf(key), active }),
    await action('eosio', 'buyrambytes', ['eosio@active'], { payer: 'eosio', receiver: name, bytes: 20000 }),
    await action('eosio.token', 'transfer', ['eosio@active'], { from: 'eosio', to: name, quantity: '100.0000 SYS', memo: '' }),
  ], [h.DEV_KEY]));
}

before(async () => {
  devnode = await h.startDevnode(['--profile', 'today']);
  for (const name of ['alice', 'bob', 'carol']) await makeAccount(name, h.authorityOf(keys[name]), keys[name]);
  await makeAccount('treasury', twoOfThree, h.newKey());
});
after(() => devnode.stop());

// The transaction to propose: a transfer out of treasury.
async function payout(memo, expiresInSec = 600) {
  const head = await h.header(devnode, { expiresInSec });
  const transfer = await action('eosio.token', 'transfer', ['treasury@active'], { from: 'treasury', to: 'carol', quantity: '1.0000 SYS', memo });
  return Serializer.objectify(h.transaction(head, [transfer]));
}

async function propose(name, trx, requested = [level('alice'), level('bob'), level('carol')], proposer = 'alice') {
  return run([await action('eosio.msig', 'propose', [`${proposer}@active`], { proposer, proposal_name: name, requested, trx })], [keys[proposer]]);
}
const approve = async (name, who, extra = {}, proposer = 'alice') => run([await action('eosio.msig', 'approve', [`${who}@active`],
  { proposer, proposal_name: name, level: level(who), ...extra })], [keys[who]]);
const unapprove = async (name, who) => run([await action('eosio.msig', 'unapprove', [`${who}@active`],
  { proposer: 'alice', proposal_name: name, level: level(who) })], [keys[who]]);
const exec = async (name, who = 'carol') => run([await action('eosio.msig', 'exec', [`${who}@active`],
  { proposer: 'alice', proposal_name: name, executer: who })], [keys[who]]);
const cancel = async (name, who) => run([await action('eosio.msig', 'cancel', [`${who}@active`],
  { proposer: 'alice', proposal_name: name, canceler: who })], [keys[who]]);

async function table(name) {
  return (await devnode.rpc('/v1/chain/get_table_rows', { code: 'eosio.msig', scope: 'alice', table: name, json: true, limit: 100 })).json.rows;
}

test('propose, approve by two of three, exec: the transfer runs inline and the tables empty', async () => {
  const trx = await payout('first');
  accepted(await propose('first', trx));
  const [proposal] = (await table('proposal')).filter((p) => p.proposal_name === 'first');
  const bytes = Serializer.encode({ object: h.transaction(trx, trx.actions) }).hexString;
  assert.equal(proposal.packed_transaction, bytes);
  assert.equal(proposal.earliest_exec_time, null);
  let [approvals] = (await table('approvals2')).filter((p) => p.proposal_name === 'first');
  assert.equal(approvals.version, 1);
  assert.deepEqual(approvals.requested_approvals.map((a) => a.level.actor), ['alice', 'bob', 'carol']);
  assert.deepEqual(approvals.provided_approvals, []);

  const hash = Checksum256.hash(Bytes.from(bytes, 'hex')).hexString;
  accepted(await approve('first', 'alice', { proposal_hash: hash }));
  assert.equal(h.errorName(await exec('first')), 'eosio_assert_message_exception', 'one approval of two is not enough');
  accepted(await approve('first', 'bob'));
  [approvals] = (await table('approvals2')).filter((p) => p.proposal_name === 'first');
  assert.deepEqual(approvals.provided_approvals.map((a) => a.level.actor), ['alice', 'bob']);
  assert.match(approvals.provided_approvals[0].time, /^\d{4}-\d\d-\d\dT/);
  assert.notEqual((await table('proposal')).find((p) => p.proposal_name === 'first').earliest_exec_time, null);

  const before = await h.balance(devnode, 'carol');
  const done = await exec('first');
  accepted(done);
  const traces = done.json.processed.action_traces;
  assert.deepEqual(traces.map((t) => [t.act.account, t.act.name, t.creator_action_ordinal]),
    [['eosio.msig', 'exec', 0], ['eosio.token', 'transfer', 1]]);
  assert.deepEqual(traces[1].act.authorization, [{ actor: 'treasury', permission: 'active' }]);
  const units = (text) => Number(text.split(' ')[0]);
  assert.equal(units(await h.balance(devnode, 'carol')) - units(before), 1);
  assert.equal((await table('proposal')).some((p) => p.proposal_name === 'first'), false);
  assert.equal((await table('approvals2')).some((p) => p.proposal_name === 'first'), false);
});

test('an approval taken back no longer counts', async () => {
  accepted(await propose('second', await payout('second')));
  accepted(await approve('second', 'alice'));
  accepted(await approve('second', 'carol'));
  accepted(await unapprove('second', 'carol'));
  const [approvals] = (await table('approvals2')).filter((p) => p.proposal_name === 'second');
  assert.deepEqual(approvals.requested_approvals.map((a) => a.level.actor), ['bob', 'carol']);
  assert.equal((await table('proposal')).find((p) => p.proposal_name === 'second').earliest_exec_time, null);
  const refused = await exec('second');
  assert.equal(h.errorText(refused), 'assertion failure with message: transaction authorization failed');
});

test('msig refuses what eosio.msig refuses', async (t) => {
  accepted(await propose('third', await payout('third'), [level('alice'), level('bob')]));
  accepted(await approve('third', 'alice'));
  const cases = [
    ['a proposal name taken', async () => propose('third', await payout('again')), 'proposal with the same name exists'],
    ['requested approvals that cannot satisfy it', async () => propose('fourth', await payout('fourth'), [level('alice')]),
      'transaction authorization failed'],
    ['an expired transaction', async () => propose('fifth', await payout('fifth', -5)), 'transaction expired'],
    ['an approver not requested', () => approve('third', 'carol'), 'approval is not on the list of requested approvals'],
    ['an approval twice', () => approve('third', 'alice'), 'approval is not on the list of requested approvals'],
    ['an unknown proposal', () => approve('nosuch', 'alice'), 'proposal not found'],
    ['unapproving what was not approved', () => unapprove('third', 'bob'), 'no approval previously granted'],
    ['exec without the approvals', () => exec('third'), 'transaction authorization failed'],
    ['cancel by another before expiration', () => cancel('third', 'bob'), 'cannot cancel until expiration'],
  ];
  for (const [label, send, text] of cases) {
    await t.test(label, async () => {
      const reply = await send();
      assert.equal(h.errorName(reply), 'eosio_assert_message_exception', reply.body.toString());
      assert.equal(h.errorText(reply), `assertion failure with message: ${text}`);
    });
  }
  await t.test('an approval with another hash', async () => {
    const reply = await approve('third', 'bob', { proposal_hash: '0'.repeat(64) });
    assert.equal(h.errorName(reply), 'crypto_api_exception');
    assert.equal(h.errorText(reply), 'hash mismatch');
  });
  await t.test('an approval declared by another permission', async () => {
    const reply = await run([await action('eosio.msig', 'approve', ['bob@owner'],
      { proposer: 'alice', proposal_name: 'third', level: level('bob') })], [keys.bob]);
    assert.equal(h.errorName(reply), 'missing_auth_exception');
  });
  await t.test('the proposer may cancel at any time', async () => {
    accepted(await cancel('third', 'alice'));
    assert.equal((await table('proposal')).some((p) => p.proposal_name === 'third'), false);
    assert.equal((await table('approvals2')).some((p) => p.proposal_name === 'third'), false);
  });
});

test('anyone may cancel an expired proposal', async () => {
  accepted(await propose('brief', await payout('brief', 2)));
  await new Promise((r) => setTimeout(r, 3000));
  accepted(await cancel('brief', 'bob'));
  assert.equal((await table('proposal')).some((p) => p.proposal_name === 'brief'), false);
});

test('invalidate voids the approvals given before it', async () => {
  accepted(await propose('sixth', await payout('sixth')));
  accepted(await approve('sixth', 'alice'));
  accepted(await approve('sixth', 'bob'));
  accepted(await run([await action('eosio.msig', 'invalidate', ['bob@active'], { account: 'bob' })], [keys.bob]));
  assert.equal(h.errorText(await exec('sixth')), 'assertion failure with message: transaction authorization failed');
});

test('proposals cost the proposer RAM', async () => {
  const ram = async () => (await devnode.rpc('/v1/chain/get_account', { account_name: 'alice' })).json.ram_usage;
  const before = await ram();
  accepted(await propose('seventh', await payout('seventh')));
  assert.ok(await ram() > before);
});

test('the 2018 node has no eosio.msig', async () => {
  const old = await h.startDevnode(['--profile', '2018']);
  try {
    assert.equal((await old.rpc('/v1/chain/get_account', { account_name: 'eosio.msig' })).json.error.name, 'account_query_exception');
  } finally {
    await old.stop();
  }
});
