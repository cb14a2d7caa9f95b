'use strict';
const { lieInInfo } = require('../lies');
const { timeText } = require('../Chain');
const { totalWeight } = require('../contracts/resources');

const SERVER_VERSION = 'f0e1d2c3';
const TODAY_VERSION = 'v5.0.3';

// The members Leap 5 adds; the limits are those of a fresh local chain.
function todayMembers(node, head, irreversible) {
  return {
    virtual_block_cpu_limit: 200000000,
    virtual_block_net_limit: 1048576000,
    block_cpu_limit: 200000,
    block_net_limit: 1048576,
    server_version_string: TODAY_VERSION,
    fork_db_head_block_num: head.block_num,
    fork_db_head_block_id: head.id,
    server_full_version_string: `${TODAY_VERSION}-ferrowick-devnode`,
    total_cpu_weight: totalWeight(node.state, 'cpuUnits'),
    total_net_weight: totalWeight(node.state, 'netUnits'),
    earliest_available_block_num: node.chain.earliestKept().block_num,
    last_irreversible_block_time: timeText(irreversible.timeMs),
  };
}

function getInfo(node) {
  const head = node.chain.head();
  const irreversible = node.chain.lastIrreversible();
  const info = {
    server_version: SERVER_VERSION,
    chain_id: node.profile.chainId.hexString,
    head_block_num: head.block_num,
    last_irreversible_block_num: irreversible.block_num,
    last_irreversible_block_id: irreversible.id,
    head_block_id: head.id,
    head_block_time: head.timestamp,
    head_block_producer: 'eosio',
    server_version_string: 'ferrowick-devnode',
    ...(node.profile.name === 'today' ? todayMembers(node, head, irreversible) : {}),
  };
  node.infoCount += 1;
  return lieInInfo(node.lie, info, node.infoCount);
}

module.exports = { getInfo };
