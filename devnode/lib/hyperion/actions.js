'use strict';
// The history index's actions in Hyperion's two reply forms.
const { timeText } = require('../Chain');

function act(entry) {
  const { account, name, authorization, data } = entry.act;
  return { account, name, authorization, data };
}

function v2Action(entry) {
  const time = timeText(entry.timeMs);
  return {
    '@timestamp': time,
    timestamp: time,
    block_num: entry.blockNum,
    block_id: entry.included.block_id,
    trx_id: entry.included.id,
    act: act(entry),
    receipts: [entry.receipt],
    cpu_usage_us: entry.included.cpu_usage_us,
    net_usage_words: entry.included.net_usage_words,
    account_ram_deltas: [],
    global_sequence: entry.globalSequence,
    producer: 'eosio',
    parent: 0,
    action_ordinal: entry.actionOrdinal,
    creator_action_ordinal: entry.creatorActionOrdinal,
    signatures: entry.signatures,
  };
}

// account: the account whose sequence numbers the reply counts, or null.
function v1Action(entry, account, index) {
  const time = timeText(entry.timeMs);
  return {
    account_action_seq: account === null ? index : entry.accountSequence.get(account),
    global_action_seq: entry.globalSequence,
    block_num: entry.blockNum,
    block_time: time,
    action_trace: {
      action_ordinal: entry.actionOrdinal,
      creator_action_ordinal: entry.creatorActionOrdinal,
      receipt: entry.receipt,
      receiver: entry.act.account,
      act: act(entry),
      trx_id: entry.included.id,
      block_num: entry.blockNum,
      block_time: time,
    },
  };
}

module.exports = { v2Action, v1Action };
