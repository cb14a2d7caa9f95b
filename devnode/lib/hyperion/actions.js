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

// The transaction as the node history plugin's get_transaction gave it.
function v1Transaction(actions, lastIrreversible) {
  const [first] = actions;
  const { included } = first;
  const receipt = {
    status: 'executed',
    cpu_usage_us: included.cpu_usage_us,
    net_usage_words: included.net_usage_words,
    trx: [1, {
      signatures: included.signatures,
      compression: 'none',
      packed_context_free_data: included.packed_context_free_data,
      context_free_data: [],
      packed_trx: included.packed_trx,
      transaction: included.transaction,
    }],
  };
  return {
    id: included.id,
    trx: { receipt, trx: included.transaction },
    block_time: timeText(first.timeMs),
    block_num: first.blockNum,
    last_irreversible_block: lastIrreversible,
    traces: actions.map((entry) => v1Action(entry, null, 0).action_trace),
  };
}

module.exports = { v2Action, v1Action, v1Transaction };
