'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Bytes, Checksum256, Serializer } = require('@wharfkit/antelope');
const { WireTransaction } = require('../lib/wireTransaction');
const h = require('./helpers');

let devnode;
const alice = h.newKey();
const bob = h.newKey();
const carol = h.newKey();

before(async () => {
  devnode = await h.startDevnode();
  assert.equal((await h.newAccount(devnode, 'alice', alice)).status, 200);
  assert.equal((await h.newAccount(devnode, 'bob', bob)).status, 200);
  assert.equal((await h.newAccount(devnode, 'carol', carol)).status, 200);
});
after(() => devnode.stop());

test('a transfer signed by the library is accepted and moves the balance', async () => {
  const before = await h.balance(devnode, 'eosio');
  const reply = await h.transfer(devnode, 'eosio', 'alice', '12.5000 SYS');
  assert.equal(reply.status, 200, reply.body.toString());
  assert.match(reply.json.transaction_id, /^[0-9a-f]{64}$/);
  assert.equal(reply.json.code, undefined);
  assert.equal(reply.json.error, undefined);
  assert.equal(reply.json.processed.action_traces[0].act.data.quantity, '12.5000 SYS');
  assert.equal(await h.balance(devnode, 'alice'), '12.5000 SYS');
  const units = (text) => BigInt(text.split(' ')[0].replace('.', ''));
  assert.equal(units(before) - units(await h.balance(devnode, 'eosio')), 125000n);
  const account = (await devnode.rpc('/v1/chain/get_account', { account_name: 'alice' })).json;
  assert.equal(account.core_liquid_balance, '12.5000 SYS');
});

test('the transaction id is the SHA-256 of the packed bytes', async () => {
  const trx = h.transaction(await h.header(devnode), [await h.act(devnode, 'eosio.token', 'transfer', 'eosio',
    { from: 'eosio', to: 'bob', quantity: '0.0001 SYS', memo: 'id' })]);
  const reply = await h.push(devnode, trx);
  assert.equal(reply.json.transaction_id, trx.id.hexString);
});

test('a header whose kilo-CPU field needs two varint bytes is read in the pushed layout', async () => {
  const head = await h.header(devnode);
  const action = await h.act(devnode, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'bob', quantity: '1.0000 SYS', memo: '' });
  const trx = WireTransaction.from({
    ...head, max_net_usage_words: 0, max_kcpu_usage: 200, delay_sec: 0, context_free_actions: [], actions: [action], transaction_extensions: [],
  });
  const bytes = Serializer.encode({ object: trx });
  assert.equal(bytes.hexString.slice(20, 28), '00c80100', 'net words 0, kcpu 200 as c8 01, delay 0');
  const preimage = Bytes.from(h.CHAIN_ID.array).appending(bytes).appending(new Uint8Array(32));
  const signature = h.DEV_KEY.signDigest(Checksum256.hash(preimage)).toString();
  const reply = await devnode.rpc('/v1/chain/push_transaction', {
    compression: 'none', packed_context_free_data: '00', packed_trx: bytes.hexString, signatures: [signature],
  });
  assert.equal(reply.status, 200, reply.body.toString());
  assert.equal(reply.json.processed.id, reply.json.transaction_id);
});

// Each transaction made here is unique by its memo: two alike within one
// block would be refused as tx_duplicate before the check a test is after.
let transfersMade = 0;
async function transferTrx(head, from = 'eosio', quantity = '0.0001 SYS', memo = `transfer ${++transfersMade}`) {
  return h.transaction(head, [await h.act(devnode, 'eosio.token', 'transfer', from, { from, to: 'bob', quantity, memo })]);
}

test('refusals carry the names and texts of a real node', async (t) => {
  const cases = [
    ['expired', async () => h.push(devnode, await transferTrx(await h.header(devnode, { expiresInSec: -1 }))),
      'expired_tx_exception', /expired transaction [0-9a-f]{64}, expiration/],
    ['expiration over an hour ahead', async () => h.push(devnode, await transferTrx(await h.header(devnode, { expiresInSec: 3700 }))),
      'tx_exp_too_far_exception', /too far in the future/],
    ['reference block prefix that matches no block', async () => {
      const head = await h.header(devnode);
      return h.push(devnode, await transferTrx({ ...head, ref_block_prefix: (head.ref_block_prefix + 1) >>> 0 }));
    }, 'invalid_ref_block_exception', /reference block did not match/],
    ['reference block number not yet produced', async () => {
      const head = await h.header(devnode);
      return h.push(devnode, await transferTrx({ ...head, ref_block_num: (head.ref_block_num + 30000) & 0xffff }));
    }, 'invalid_ref_block_exception', /reference block/],
    ['signed by a key that is not the authority', async () => h.push(devnode, await transferTrx(await h.header(devnode)), [alice]),
      'unsatisfied_authorization', /transaction declares authority '\{"actor":"eosio","permission":"active"\}', but does not have signatures for it\./],
    ['no signature at all', async () => h.push(devnode, await transferTrx(await h.header(devnode)), []),
      'unsatisfied_authorization', /declares authority/],
    ['an extra signature nobody needs', async () => h.push(devnode, await transferTrx(await h.header(devnode)), [h.DEV_KEY, bob]),
      'tx_irrelevant_sig', new RegExp(bob.toPublic().toLegacyString())],
    ['the same key signing twice', async () => h.push(devnode, await transferTrx(await h.header(devnode)), [h.DEV_KEY, h.DEV_KEY]),
      'tx_duplicate_sig', /more than one signature/],
    ['more than the balance', async () => h.push(devnode, await transferTrx(await h.header(devnode), 'alice', '1000.0000 SYS'), [alice]),
      'eosio_assert_message_exception', /^assertion failure with message: overdrawn balance$/],
    ['a balance never held', async () => {
      const head = await h.header(devnode);
      const trx = h.transaction(head, [await h.act(devnode, 'eosio.token', 'transfer', 'carol', { from: 'carol', to: 'alice', quantity: '1.0000 SYS', memo: '' })]);
      return h.push(devnode, trx, [carol]);
    }, 'eosio_assert_message_exception', /no balance object found/],
    ['to an account that does not exist', async () => {
      const head = await h.header(devnode);
      const trx = h.transaction(head, [await h.act(devnode, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'nobody', quantity: '1.0000 SYS', memo: '' })]);
      return h.push(devnode, trx);
    }, 'eosio_assert_message_exception', /to account does not exist/],
    ['authorized by someone other than the sender', async () => {
      const head = await h.header(devnode);
      const action = await h.act(devnode, 'eosio.token', 'transfer', 'alice', { from: 'eosio', to: 'bob', quantity: '1.0000 SYS', memo: '' });
      return h.push(devnode, h.transaction(head, [action]), [alice]);
    }, 'missing_auth_exception', /missing authority of eosio/],
    ['wrong precision', async () => h.push(devnode, await transferTrx(await h.header(devnode), 'eosio', '1.00 SYS')),
      'eosio_assert_message_exception', /symbol precision mismatch/],
  ];
  for (const [label, run, name, text] of cases) {
    await t.test(label, async () => {
      const reply = await run();
      assert.equal(reply.status, 500);
      assert.equal(h.errorName(reply), name);
      assert.equal(reply.json.code, 500);
      assert.equal(typeof reply.json.error.code, 'number');
      assert.match(h.errorText(reply), text);
    });
  }
});

test('the same transaction pushed twice is a duplicate', async () => {
  const trx = await transferTrx(await h.header(devnode));
  assert.equal((await h.push(devnode, trx)).status, 200);
  const again = await h.push(devnode, trx);
  assert.equal(h.errorName(again), 'tx_duplicate');
  assert.match(h.errorText(again), new RegExp(`duplicate transaction ${trx.id.hexString}`));
});

test('a refused action undoes the actions before it', async () => {
  const before = await h.balance(devnode, 'bob');
  const head = await h.header(devnode);
  const give = await h.act(devnode, 'eosio.token', 'transfer', 'eosio', { from: 'eosio', to: 'bob', quantity: '5.0000 SYS', memo: '' });
  const overdraw = await h.act(devnode, 'eosio.token', 'transfer', 'bob', { from: 'bob', to: 'alice', quantity: '999999.0000 SYS', memo: '' });
  const reply = await h.push(devnode, h.transaction(head, [give, overdraw]), [h.DEV_KEY, bob]);
  assert.equal(h.errorName(reply), 'eosio_assert_message_exception');
  assert.equal(await h.balance(devnode, 'bob'), before);
});

test('bytes changed after signing no longer match the signature', async () => {
  const trx = await transferTrx(await h.header(devnode), 'eosio', '0.0002 SYS', 'a');
  const body = h.packed(trx, h.signatures(trx, [h.DEV_KEY]));
  body.packed_trx = body.packed_trx.slice(0, -4) + '62' + body.packed_trx.slice(-2);
  const reply = await devnode.rpc('/v1/chain/push_transaction', body);
  assert.equal(h.errorName(reply), 'unsatisfied_authorization');
});

test('malformed packed transactions are refused', async (t) => {
  const trx = await transferTrx(await h.header(devnode));
  const good = h.packed(trx, h.signatures(trx, [h.DEV_KEY]));
  const cases = [
    ['bytes after the transaction', { ...good, packed_trx: `${good.packed_trx}00` }, 'packed_transaction_type_exception'],
    ['cut short', { ...good, packed_trx: good.packed_trx.slice(0, 40) }, 'packed_transaction_type_exception'],
    ['not hexadecimal', { ...good, packed_trx: 'zz' }, 'packed_transaction_type_exception'],
    ['odd number of digits', { ...good, packed_trx: `${good.packed_trx}0` }, 'packed_transaction_type_exception'],
    ['compressed', { ...good, compression: 'zlib' }, 'unknown_transaction_compression'],
    ['a signature that is not one', { ...good, signatures: ['SIG_K1_nonsense'] }, 'packed_transaction_type_exception'],
    ['signatures not texts', { ...good, signatures: [5] }, 'bad_cast_exception'],
    ['no packed_trx', { compression: 'none', signatures: good.signatures }, 'parse_error_exception'],
  ];
  for (const [label, body, name] of cases) {
    await t.test(label, async () => {
      const reply = await devnode.rpc('/v1/chain/push_transaction', body);
      assert.equal(reply.status, 500);
      assert.equal(h.errorName(reply), name);
    });
  }
});

test('a transaction without actions is refused', async () => {
  const trx = h.transaction(await h.header(devnode), []);
  assert.equal(h.errorName(await h.push(devnode, trx)), 'tx_no_action');
});

test('push_transactions answers each transaction on its own', async () => {
  const ok = await transferTrx(await h.header(devnode), 'eosio', '0.0003 SYS');
  const bad = await transferTrx(await h.header(devnode), 'alice', '99999.0000 SYS');
  const reply = await devnode.rpc('/v1/chain/push_transactions', [
    h.packed(ok, h.signatures(ok, [h.DEV_KEY])), h.packed(bad, h.signatures(bad, [alice])),
  ]);
  assert.equal(reply.status, 200);
  assert.equal(reply.json[0].transaction_id, ok.id.hexString);
  assert.equal(reply.json[1].processed.except.name, 'eosio_assert_message_exception');
});

test('an accepted transaction lands in the next block', async () => {
  const trx = await transferTrx(await h.header(devnode), 'eosio', '0.0004 SYS');
  const reply = await h.push(devnode, trx);
  const blockNum = reply.json.processed.block_num;
  let block;
  for (let i = 0; i < 100 && !(block && block.status === 200); i += 1) {
    await new Promise((r) => setTimeout(r, 20));
    block = await devnode.rpc('/v1/chain/get_block', { block_num_or_id: blockNum });
  }
  const found = block.json.transactions.find((t) => t.trx.id === trx.id.hexString);
  assert.ok(found, 'the transaction is in the block it was promised to');
  assert.equal(found.trx.packed_trx, Serializer.encode({ object: trx }).hexString);
});
