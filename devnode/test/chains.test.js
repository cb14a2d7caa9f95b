'use strict';
// Two devnodes side by side as two chains: each its own port and chain id,
// each refusing a transaction signed for the other.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { Bytes, Checksum256 } = require('@wharfkit/antelope');
const h = require('./helpers');

test('two chains run side by side and refuse each other\'s signatures with 3090003', async () => {
  const ids = ['first chain', 'second chain'].map((text) => Checksum256.hash(Bytes.from(text, 'utf8')).hexString);
  const chains = await Promise.all(ids.map((id) => h.startDevnode(['--profile', 'today', '--chain-id', id])));
  try {
    assert.notEqual(chains[0].port, chains[1].port);
    for (const [i, chain] of chains.entries()) {
      assert.equal((await chain.rpc('/v1/chain/get_info')).json.chain_id, ids[i]);
    }
    for (const [i, chain] of chains.entries()) {
      const other = chains[1 - i];
      const action = await h.actionAs(chain, 'eosio.token', 'transfer', ['eosio@active'],
        { from: 'eosio', to: 'eosio.token', quantity: '1.0000 SYS', memo: `on ${i}` });
      const trx = h.transaction(await h.header(chain), [action]);
      const wrong = await chain.rpc('/v1/chain/push_transaction', h.packed(trx, h.signatures(trx, [h.DEV_KEY], other.chainId)));
      assert.equal(wrong.status, 401);
      assert.equal(wrong.json.error.code, 3090003);
      const right = await chain.rpc('/v1/chain/push_transaction', h.packed(trx, h.signatures(trx, [h.DEV_KEY], chain.chainId)));
      assert.equal(right.status, 202, right.body.toString());
    }
    assert.equal(await h.balance(chains[0], 'eosio.token'), '1.0000 SYS');
    assert.equal(await h.balance(chains[1], 'eosio.token'), '1.0000 SYS');
  } finally {
    await Promise.all(chains.map((c) => c.stop()));
  }
});
