'use strict';
// The JSON form of an accepted transaction, as history and blocks show it:
// the header, the actions with their data decoded where a contract ABI knows
// it (and always as hex_data), the signatures.
const { Serializer } = require('@wharfkit/antelope');

function plainAction(action) {
  return {
    account: action.account.toString(),
    name: action.name.toString(),
    authorization: action.authorization.map((l) => ({ actor: l.actor.toString(), permission: l.permission.toString() })),
    hex_data: action.data.hexString,
  };
}

function actionJson(action, data) {
  const { hex_data: hex, ...rest } = action;
  return { ...rest, data: data === null ? hex : data, hex_data: hex };
}

function transactionJson(trx, actions, decoded, signatures, contextFreeData) {
  const header = Serializer.objectify({
    expiration: trx.expiration,
    ref_block_num: trx.ref_block_num,
    ref_block_prefix: trx.ref_block_prefix,
    max_net_usage_words: trx.max_net_usage_words,
    ...(trx.max_cpu_usage_ms === undefined ? { max_kcpu_usage: trx.max_kcpu_usage } : { max_cpu_usage_ms: trx.max_cpu_usage_ms }),
    delay_sec: trx.delay_sec,
  });
  return {
    ...header,
    context_free_actions: trx.context_free_actions.map((a) => actionJson(plainAction(a), null)),
    actions: actions.map((a, i) => actionJson(a, decoded[i])),
    transaction_extensions: [],
    signatures,
    context_free_data: contextFreeData.map((d) => d.hexString),
  };
}

module.exports = { plainAction, actionJson, transactionJson };
