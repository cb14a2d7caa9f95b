'use strict';
// A transaction's traces in the reply of push_transaction and
// compute_transaction. Today's nodes list every action flat, the inline
// ones after those of the transaction, linked by ordinals, with return
// values; a 2018 node nested each action's inline actions in its
// inline_traces and had no return values.
const { timeText } = require('./Chain');
const { actionJson } = require('./transactionJson');
const { ACTION_CPU_US } = require('./Execution');

function returnValue(node, trace) {
  const json = { return_value_hex_data: trace.returnHex };
  if (trace.returnType && trace.returnHex !== '') {
    json.return_value_data = node.contract(trace.act.account).abi.decode(trace.returnType, trace.returnHex);
  }
  return json;
}

function common(trace, id, block) {
  return {
    receipt: trace.receipt,
    receiver: trace.act.account,
    act: actionJson(trace.act, trace.data),
    context_free: false,
    elapsed: ACTION_CPU_US,
    console: trace.console,
    trx_id: id,
    block_num: block.block_num,
    block_time: timeText(block.timeMs),
    producer_block_id: null,
    account_ram_deltas: [],
    except: null,
  };
}

function todayTrace(node, trace, id, block) {
  return {
    action_ordinal: trace.ordinal,
    creator_action_ordinal: trace.creator,
    closest_unnotified_ancestor_action_ordinal: trace.creator,
    ...common(trace, id, block),
    error_code: null,
    ...returnValue(node, trace),
  };
}

function nested2018(traces, trace, id, block) {
  return {
    ...common(trace, id, block),
    cpu_usage: 0,
    total_cpu_usage: 0,
    inline_traces: traces.filter((t) => t.creator === trace.ordinal).map((t) => nested2018(traces, t, id, block)),
  };
}

// block: { block_num, timeMs } of the block the transaction lands in.
function processed(node, { id, block, traces, cpuUsageUs, netWords }) {
  const actionTraces = node.profile.name === 'today'
    ? traces.map((t) => todayTrace(node, t, id, block))
    : traces.filter((t) => t.creator === 0).map((t) => nested2018(traces, t, id, block));
  return {
    id,
    block_num: block.block_num,
    block_time: timeText(block.timeMs),
    producer_block_id: null,
    receipt: { status: 'executed', cpu_usage_us: cpuUsageUs, net_usage_words: netWords },
    elapsed: cpuUsageUs,
    net_usage: netWords * 8,
    scheduled: false,
    action_traces: actionTraces,
    account_ram_delta: null,
    except: null,
    error_code: null,
  };
}

module.exports = { processed };
