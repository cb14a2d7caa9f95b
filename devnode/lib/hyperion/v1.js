'use strict';
// Hyperion's v1 history routes (POST, members in a JSON body), the
// replacement for the node history plugin's.
const q = require('./params');
const { v1Action } = require('./actions');

const WHERE = 'body';
const DEFAULT_OFFSET = 20;

// pos skips that many of the newest actions; offset is how many follow.
function getActions(node, body) {
  const account = q.name(body, WHERE, 'account_name');
  const pos = Math.max(0, q.integer(body, WHERE, 'pos', 0, -Number.MAX_SAFE_INTEGER));
  const offset = Math.abs(q.integer(body, WHERE, 'offset', DEFAULT_OFFSET, -Number.MAX_SAFE_INTEGER));
  const found = node.history.indexed(account);
  const newestFirst = found.map((entry, index) => ({ entry, index })).reverse();
  return {
    actions: newestFirst.slice(pos, pos + offset).map(({ entry, index }) => v1Action(entry, account, index)),
    last_irreversible_block: node.chain.lastIrreversible().block_num,
  };
}

function getControlledAccounts(node, body) {
  const controller = q.name(body, WHERE, 'controlling_account', { required: true });
  return { controlled_accounts: node.controlledBy(controller, { created: true }) };
}

module.exports = { getActions, getControlledAccounts };
