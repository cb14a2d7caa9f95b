'use strict';
// Hyperion's v1 history routes (POST, members in a JSON body), the
// replacement for the node history plugin's.
const q = require('./params');
const { HyperionError } = require('./errors');
const { v1Action, v1Transaction } = require('./actions');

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

// An id the index does not hold is refused as the node history plugin
// refused it.
function getTransaction(node, body) {
  const id = q.text(body, WHERE, 'id', { required: true }).toLowerCase();
  const actions = node.history.ofTransaction(id);
  if (actions.length === 0) throw new TransactionNotFound(id);
  return v1Transaction(actions, node.chain.lastIrreversible().block_num);
}

class TransactionNotFound extends HyperionError {
  constructor(id) {
    super(500, `Transaction ${id} not found in history and no block hint was given`);
  }

  toReply() {
    return {
      status: 500,
      json: {
        code: 500,
        message: 'Internal Service Error',
        error: {
          code: 3040011,
          name: 'tx_not_found',
          what: 'The transaction can not be found',
          details: [{ message: this.message, file: 'http_plugin.cpp', line_number: 354, method: 'handle_exception' }],
        },
      },
    };
  }
}

module.exports = { getActions, getControlledAccounts, getTransaction };
