'use strict';
const { CHAIN_ID } = require('../wireTransaction');

const SERVER_VERSION = 'f0e1d2c3';

function getInfo(node) {
  const head = node.chain.head();
  const irreversible = node.chain.lastIrreversible();
  return {
    server_version: SERVER_VERSION,
    chain_id: CHAIN_ID.hexString,
    head_block_num: head.block_num,
    last_irreversible_block_num: irreversible.block_num,
    last_irreversible_block_id: irreversible.id,
    head_block_id: head.id,
    head_block_time: head.timestamp,
    head_block_producer: 'eosio',
    server_version_string: 'ferrowick-devnode',
  };
}

module.exports = { getInfo };
