'use strict';
const { fail } = require('../errors');
const p = require('../params');

const ZERO_ROOT = '0'.repeat(64);

function findBlock(node, value) {
  if (typeof value === 'number' && Number.isSafeInteger(value)) return node.chain.byNumber(value);
  if (typeof value !== 'string') fail('bad_cast_exception', "Field 'block_num_or_id' must be a number or a text");
  if (/^[0-9]{1,10}$/.test(value)) return node.chain.byNumber(Number(value));
  if (/^[0-9a-fA-F]{64}$/.test(value)) return node.chain.byId(value.toLowerCase());
  fail('block_id_type_exception', `Invalid block ID: ${value}`);
}

function getBlock(node, params) {
  const wanted = p.member(params, 'block_num_or_id');
  const block = findBlock(node, wanted);
  if (!block) fail('unknown_block_exception', `Could not find block: ${wanted}`);
  return {
    timestamp: block.timestamp,
    producer: 'eosio',
    confirmed: 0,
    previous: block.previous,
    transaction_mroot: ZERO_ROOT,
    action_mroot: ZERO_ROOT,
    schedule_version: 0,
    new_producers: null,
    transactions: block.transactions.map((t) => ({
      status: 'executed',
      cpu_usage_us: t.cpu_usage_us,
      net_usage_words: t.net_usage_words,
      trx: {
        id: t.id,
        signatures: t.signatures,
        compression: 'none',
        packed_context_free_data: t.packed_context_free_data,
        context_free_data: [],
        packed_trx: t.packed_trx,
        transaction: t.transaction,
      },
    })),
    block_extensions: [],
    id: block.id,
    block_num: block.block_num,
    ref_block_prefix: block.ref_block_prefix,
  };
}

module.exports = { getBlock };
